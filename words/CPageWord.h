// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/words/WordDictionary.h"
#include "widgets/SheetPage.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QScrollBar;

// The page "단어" (dialog template 143): browse the word dictionary five words at a time in
// the word list with its scroll bar, look a word up (the word edit and "찾기"), see its hanja
// forms in the grid with the chosen one's explanation below, and delete a form ("삭제").
// The controls' ids are ctl::word.
//
// Invariants:
// - List page p shows the words at index positions 5p to 5p + 4; the scroll bar's range is
//   0 to ceil(word count / 5) - 1 for the word count read when the list was last filled (at
//   creation, at every fill, and when the tab is shown again), its position the page shown,
//   never a page past the last word.
// - Grid row j shows the hanja form of the j-th entry found by the last search (at most 20
//   rows); Found() holds every entry found, in the grid's order, and FirstHit() is the index
//   position of the first, or -1 when there is no search result to delete from.
// - Typing moves the list to the typed word's page and selects the word there, but never
//   searches; choosing a word in the list searches it.
// - The installation directory is read once, at creation; the dictionary files are open
//   only during one action. A deletion removes the entry shown in the grid's chosen row when
//   the word chosen in the list is the word searched; otherwise, or if another program
//   changed the dictionary since the search, nothing.
// - Losing the tab empties the word, the grid and the explanation; the list keeps its page.
//
// Around that behaviour: Return in the word field searches; in the list the arrow and page
// keys go on across the list's pages (Down on its last word shows the next page, PageDown
// the next page, Home and End the first and last); the grid's chosen form is copied with the
// word (CopyActions, Ctrl+C "낙원 樂園", Ctrl+Shift+C with the explanation); a deletion that
// succeeds reports the entry it removed (entryDeleted), so that it can be undone; Delete on
// the list or the grid asks, then deletes as "삭제" does.
namespace soldaon {

class CGridCtrl;
class ColorButton;

class CPageWord : public SheetPage {
    Q_OBJECT

  public:
    static constexpr int kWordsPerPage = 5;
    static constexpr int kGridRows = 20;

    explicit CPageWord(QWidget* parent = nullptr);

    int32_t FirstHit() const { return firstHit_; }
    int32_t WordCount() const { return wordCount_; }
    const std::vector<WordEntry>& Found() const { return found_; }

    // Looks the word up as choosing it does: the word in the field, the list at its page, the
    // search run (a miss is reported when asked).
    void LookUp(const QString& word, bool reportMiss = true);

    // "낙원 樂園" for the grid's chosen row (with its explanation for kWithDetails).
    QString CopyText(CopyDetail detail) const override;

  signals:
    // An entry was deleted from the dictionary (the word, its form and explanation as they
    // were stored).
    void entryDeleted(const QString& word, const QString& form, const QString& explanation);

  protected:
    void Initialize() override;
    void Deactivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    enum class ScrollCode {
        kLineUp,
        kLineDown,
        kPageUp,
        kPageDown,
        kThumbTrack,  // also the thumb's final position
        kTop,
        kBottom,
        kEndScroll,
    };

    void LayoutGrid();
    void FirstFill();
    void FillList(int32_t page);
    void SetScrollRange(int32_t wordCount);
    void OnScrollAction(int action);
    void Scroll(ScrollCode code, int carried);
    void FollowTyping();
    // Fills the list at the page of word (its nearest position) with the range read anew.
    void ShowListAt(const QString& word);
    void ChooseFromList();
    void Search(bool reportMiss);
    void ShowExplanation(int message, int wParam, int lParam);
    void Delete();
    // Delete on the list or the grid: asks before deleting the chosen form (Return answers
    // yes, Esc no), and deletes as "삭제" does.
    void AskAndDelete();
    void Reset(bool keepWord);
    void ClearGrid();
    void ShowExplanationText();
    bool HasListSelection() const;
    int32_t LastPage() const;
    // The list's keys that go on to another page; false for the keys the list handles.
    bool MoveAcrossPages(int key);
    void ShowPageAndChoose(int32_t page, int row);

    QLineEdit* wordEdit_ = nullptr;
    ColorButton* searchButton_ = nullptr;
    ColorButton* deleteButton_ = nullptr;
    QListWidget* list_ = nullptr;
    QScrollBar* scrollBar_ = nullptr;
    QPlainTextEdit* explanationEdit_ = nullptr;
    CGridCtrl* grid_ = nullptr;

    std::u16string wordText_;
    std::u16string explanationText_;
    std::vector<WordEntry> found_;
    std::u16string searchedWord_;  // the word whose entries found_ holds
    int32_t wordCount_ = 0;
    int32_t firstHit_ = -1;
    WordDictionaryPaths paths_;
    bool listMouseDown_ = false;
    bool initialFillDone_ = false;
};

}  // namespace soldaon
