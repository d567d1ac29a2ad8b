// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include "core/user/LookupHistory.h"
#include "shell/LookupData.h"

class QAction;
class QMenu;
class QToolButton;

// The bar above the sheet that finds any hanja: back and forward (Alt+Left, Alt+Right), the
// search field (Ctrl+F or Ctrl+L), the recent lookups and the favourites as menus. A chosen
// hanja opens the character card, a chosen word the word card (in the window's card pane, or
// in windows of their own); every lookup goes into the history, which with the favourites is kept
// across runs (LookupNavigator). Clicking the card's radical shows the radical page of the sheet
// with that radical chosen; a double click or Enter on a grid row of a hanja page opens the card of
// its hanja.
//
// The bar owns the dictionaries' data, the navigator, the field and the two card windows,
// which it makes the first time they are asked for. The sheet, when given, must outlive the
// bar.
namespace soldaon {

class CGridCtrl;
class CSheetMain;
class CardPane;
class MainWindow;
class CharacterCard;
class LookupNavigator;
class SearchField;
class WordCard;

class FindBar : public QWidget {
    Q_OBJECT

  public:
    explicit FindBar(CSheetMain* sheet, QWidget* parent = nullptr,
                     std::string historyPath = HistoryFilePath(),
                     std::string favouritesPath = FavouritesFilePath());
    ~FindBar() override;

    // Puts a bar above the sheet of window, its actions into the window's menus (편집: 찾기;
    // 보기: 뒤로, 앞으로, the recent lookups and the favourites; 파일: the exports), and returns
    // it; the window owns it. The card pane goes beside the sheet, and the window's
    // lookupRequested opens cards.
    static FindBar* Install(MainWindow& window);

    SearchField* Field() const { return field_; }
    CharacterCard* Card();
    WordCard* WordWindow();
    LookupNavigator* Navigator() const { return navigator_; }
    QMenu* RecentMenu() const { return recent_; }
    QMenu* FavouritesMenu() const { return favourites_; }
    QAction* FindAction() const { return find_; }
    QAction* BackAction() const { return backAction_; }
    QAction* ForwardAction() const { return forwardAction_; }
    QAction* ExportAction() const { return export_; }
    QAction* ExportWordsAction() const { return exportWords_; }

    // Focuses the field with its text selected.
    void FocusField();
    // Shows a lookup in its card (in the pane when there is one) and records it.
    void Open(const Lookup& lookup);
    // Shows a lookup in the pane without recording it: what the selection moved to.
    void Preview(const Lookup& lookup);
    // Shows the card of a lookup in a window of its own (새 창으로 열기).
    void ShowInWindow(const Lookup& lookup);
    // Cards go to pane from now on; the pane follows the rows chosen in the sheet's grids and
    // the row moved to in the search list.
    void AttachPane(CardPane* pane);
    CardPane* Pane() const { return pane_; }
    // Writes the favourites as flash cards (tab-separated, or as a text file that Anki imports)
    // to a file the user picks.
    void ExportFavourites();
    // Writes the user's own words (those the dictionary in a folder the user picks, the
    // shipped one, lacks) as flash cards to a file the user picks.
    void ExportOwnWords();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Show(const Lookup& lookup);
    void ShowRadical(int radical, int remaining);
    void FillMenus();
    // The lookup of the grid's chosen row: its hanja, or on the word page its form with the
    // word chosen in the list.
    bool LookupOfGrid(CGridCtrl* grid, Lookup& lookup) const;
    void FollowGrids();
    void OnGridSelection();
    // Alt+Left and Alt+Right in a card window go back and forward; Esc and Ctrl+W close it.
    void AddWindowKeys(QWidget* window);

    CSheetMain* sheet_;
    LookupData data_;
    LookupNavigator* navigator_;
    SearchField* field_;
    QToolButton* back_;
    QToolButton* forward_;
    QMenu* recent_;
    QMenu* favourites_;
    QAction* find_ = nullptr;
    QAction* backAction_ = nullptr;
    QAction* forwardAction_ = nullptr;
    QAction* export_ = nullptr;
    QAction* exportWords_ = nullptr;
    CharacterCard* card_ = nullptr;
    WordCard* wordCard_ = nullptr;
    CardPane* pane_ = nullptr;
};

}  // namespace soldaon
