// SPDX-License-Identifier: MIT
#pragma once

#include <QListView>

// The list of hits that opens under the search field. It is a window of its own, so that it
// may reach past the field's window, but one that never takes the keyboard: the field keeps
// the focus and with it the input method's composition (a Hangul syllable being typed), and
// hands the list the keys that move in it (MoveCurrent). A click on a row asks for it
// (chosen).
//
// The list is owned by the field it is made for (its Qt parent); it shows whatever model it is
// given.
namespace soldaon {

class SearchResultList : public QListView {
    Q_OBJECT

  public:
    explicit SearchResultList(QWidget* field);

    // Shows the list under the global rectangle below, as wide as it, with at most rows rows
    // visible.
    void ShowUnder(const QRect& below, int rows);
    // Moves the current row by steps (negative: up), stopping at either end; with no current
    // row the first step goes to the first or the last row.
    void MoveCurrent(int steps);
    int CurrentRow() const;

  signals:
    void chosen(int row);
};

}  // namespace soldaon
