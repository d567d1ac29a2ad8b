// SPDX-License-Identifier: MIT
#include "words/RepairOffer.h"

#include <QMessageBox>
#include <QPushButton>

#include "core/app/Notices.h"
#include "core/words/WordRepair.h"
#include "platform/ui/InformationBox.h"
#include "platform/ui/WaitCursor.h"

namespace soldaon {

// Blocks on the question, and on agreement runs the repair, reports its outcome and derives the
// return value from it.
bool RepairOffer::Ask(QWidget* parent, const WordDictionaryPaths& paths) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf16(ui::kInformationCaption),
                    QString::fromUtf16(kQuestion), QMessageBox::NoButton, parent);
    QPushButton* repair = box.addButton(QString::fromUtf16(kRepair), QMessageBox::AcceptRole);
    box.addButton(QString::fromUtf16(kCancel), QMessageBox::RejectRole);
    box.setDefaultButton(repair);
    box.exec();
    // Escape counts as the reject button, so it returns here too.
    if (box.clickedButton() != repair) return false;

    WordRepair::Outcome outcome;
    {
        // Destroyed before the notice appears, so it spans just the repair.
        ui::WaitCursor wait;
        outcome = WordRepair::Run(paths);
    }
    ShowNoticeText(WordRepair::Report(outcome));
    // False means declined or failed; a failure was already reported above.
    return outcome.status == WordStatus::kOk;
}

}  // namespace soldaon
