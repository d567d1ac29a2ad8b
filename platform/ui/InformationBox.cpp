// SPDX-License-Identifier: MIT
#include "platform/ui/InformationBox.h"

#include <QMessageBox>
#include <QString>

namespace soldaon::ui {

// Runs a box without a parent on the stack; application modality stands in for the missing owner,
// blocking the other windows until exec() returns.
void ShowInformationBox(const std::u16string& text) {
    QMessageBox box(QMessageBox::Information, QString::fromStdU16String(kInformationCaption),
                    QString::fromStdU16String(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace soldaon::ui
