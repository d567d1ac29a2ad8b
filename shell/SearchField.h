// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <memory>

#include "core/user/LookupHistory.h"

class QCompleter;

// The search field of the main window: it takes whatever the user has (hanja, a reading, a
// word, a 훈 or an English meaning; see core/search/HanjaSearch.h) and lists the hits under itself
// as the user types, in one list, best first. The arrows move in the list and Enter chooses the row
// (Enter with no row chosen takes the first); choosing asks for the lookup with the chosen signal.
// Escape closes the list.
//
// The field owns its search, its model and the completer that shows the list; it reads the
// dictionaries through the LookupData given, which must outlive it.
namespace soldaon {

class LookupData;
class SearchResultModel;
class HanjaSearch;

class SearchField : public QLineEdit {
    Q_OBJECT

  public:
    explicit SearchField(LookupData& data, QWidget* parent = nullptr);
    ~SearchField() override;

    // Runs the search for the text now in the field and shows the list.
    void Search();
    SearchResultModel* Results() const { return model_; }
    QCompleter* Completer() const { return completer_; }

  signals:
    void chosen(const soldaon::Lookup& lookup);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Choose(int row);

    LookupData& data_;
    std::unique_ptr<HanjaSearch> search_;
    std::u16string searchFolder_;
    SearchResultModel* model_;
    QCompleter* completer_;
};

}  // namespace soldaon
