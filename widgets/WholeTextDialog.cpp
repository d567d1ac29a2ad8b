// SPDX-License-Identifier: MIT
#include "widgets/WholeTextDialog.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace soldaon {

// Stacks a text view above a button row; the button's click reaches QDialog::accept through the
// box's accepted signal, which ends the dialog.
WholeTextDialog::WholeTextDialog(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent), view_(new QPlainTextEdit(text, this)) {
    setWindowTitle(title);
    view_->setReadOnly(true);
    view_->setTabChangesFocus(true);
    view_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    view_->setAccessibleName(title);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("닫기"), QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    // AcceptRole makes the box emit accepted; without this connection the button would close
    // nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addWidget(buttons);
    resize(320, 220);
}

// Reads back from the view, so a "\r\n" passed in returns as "\n".
QString WholeTextDialog::Text() const {
    return view_->toPlainText();
}

}  // namespace soldaon
