// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <memory>

#include "core/user/LookupHistory.h"

// The search field of the main window: it takes whatever the user has (hanja, a reading, a
// word, a 훈 or an English meaning; see core/search/HanjaSearch.h) and lists the hits under itself
// as the user types, in one list, best first. The arrows and the page keys move in the list and
// Enter chooses the row (Enter with no row chosen takes the first); choosing asks for the lookup
// with the chosen signal. Escape closes the list.
//
// The field composes with an input method as any line edit does: the syllable being composed
// (the preedit) is searched with the text, so that the hits follow 하 → 학 → 학교 as the keys
// are typed, and nothing the field does while composing takes the composition away (the list
// never takes the focus, and the text is never set). The arrows, Enter and Escape go to the
// input method first while it composes.
//
// The field owns its search, its model and the list that shows it; it reads the dictionaries
// through the LookupData given, which must outlive it.
namespace soldaon {

class LookupData;
class SearchResultList;
class SearchResultModel;
class HanjaSearch;

class SearchField : public QLineEdit {
    Q_OBJECT

  public:
    explicit SearchField(LookupData& data, QWidget* parent = nullptr);
    ~SearchField() override;

    // Runs the search for the text now in the field (with the syllable being composed) and
    // shows the list.
    void Search();
    // The text searched: the field's text with the syllable being composed at the cursor.
    QString Query() const;
    SearchResultModel* Results() const { return model_; }
    SearchResultList* List() const { return list_; }
    bool ListShown() const;
    void HideList();

  signals:
    void chosen(const soldaon::Lookup& lookup);
    // "글 읽기로 열기" was chosen for text.
    void readAsked(const QString& text);
    // The current row of the open list moved to a hit (the card pane shows it as it moves).
    void highlighted(const soldaon::Lookup& lookup);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Choose(int row);
    bool LookupAt(int row, Lookup& lookup) const;

    LookupData& data_;
    std::unique_ptr<HanjaSearch> search_;
    std::u16string searchFolder_;
    SearchResultModel* model_;
    SearchResultList* list_;
    QString preedit_;
    bool composing_ = false;  // inside an input method event: its own search follows
    QWidget* watchedWindow_ = nullptr;
};

}  // namespace soldaon
