// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QPlainTextEdit;

// A small modal window that shows a long text whole (the explanation of a hanja, which the
// page's one-line field cuts): read-only, wrapped, scrollable, selectable and copyable, with
// the button "닫기". It owns its controls.
namespace soldaon {

class WholeTextDialog : public QDialog {
    Q_OBJECT

  public:
    WholeTextDialog(const QString& title, const QString& text, QWidget* parent = nullptr);

    QString Text() const;

  private:
    QPlainTextEdit* view_;
};

}  // namespace soldaon
