// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QAction;
class QWidget;

// The two copy actions of a page's result widgets (a result grid, the big glyph): "복사"
// (Ctrl+C), which copies what is chosen, and a second one (Ctrl+Shift+C) that copies it with
// its details. Each widget given shows both in its context menu, and while one of them has
// the keyboard focus the two keys trigger them (ahead of the window's shortcuts). The texts
// come from the page at the moment of copying (SheetPage::Copy).
//
// The actions belong to the page (Qt children).
namespace soldaon {

enum class CopyDetail { kChosen, kWithDetails };

class SheetPage;

class CopyActions : public QObject {
    Q_OBJECT

  public:
    CopyActions(SheetPage* page, const QString& chosenCaption, const QString& detailsCaption);

    // Puts the actions on widget: its context menu and its keys.
    void Attach(QWidget* widget);

    QAction* Chosen() const { return chosen_; }
    QAction* Details() const { return details_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAction* chosen_;
    QAction* details_;
    SheetPage* page_;
};

}  // namespace soldaon
