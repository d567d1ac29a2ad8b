// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;

// The main sheet "솔다온 2.0": a widget whose tab bar holds the six
// pages in the order "독음", "부수", "총획", "단어", "단어등록", "About...", opening on
// "독음". A page's controls are made and its Initialize runs the first time its tab is shown
// (for the first tab, when the sheet is first shown); a page that loses the active tab is
// told (Deactivate) before the next is shown. The six captions fit the bar without scroll
// arrows. The sheet owns its pages (Qt children). It is made without parent and shown inside
// the main window (MainWindow), which ends the program when it is closed; the sheet closes
// on nothing of its own (Esc does not close it).
//
// This class and DictionaryApp are the program's composition: the one place of the shell
// that knows the pages of hanja/, words/ and about/.
namespace soldaon {

class CPageAbout;
class CPageBusu;
class CPageChong;
class CPageRegister;
class CPageSound;
class CPageWord;
class SheetPage;

class CSheetMain : public QWidget {
    Q_OBJECT

  public:
    explicit CSheetMain(QWidget* parent = nullptr);

    QTabBar* Tabs() const { return tabs_; }
    int PageCount() const { return 6; }
    // The page of tab index (0 to 5), or null.
    SheetPage* Page(int index) const;
    SheetPage* CurrentPage() const;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void OnTabChanged(int index);

    // The pages, in the order the sheet declares them; they appear in the tab order above.
    CPageAbout* about_;
    CPageBusu* busu_;
    CPageChong* chong_;
    CPageSound* sound_;
    CPageWord* word_;
    CPageRegister* register_;

    QStackedWidget* stack_;
    QTabBar* tabs_;
    int activeTab_ = -1;
};

}  // namespace soldaon
