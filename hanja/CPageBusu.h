// SPDX-License-Identifier: MIT
#pragma once

#include "hanja/HanjaLookupPage.h"
#include "hanja/RadicalPicker.h"

class QComboBox;

// The page "부수": the hanja of one radical and remaining-stroke count. Built from dialog
// template 105, with the radical strip (hanja/RadicalStrip.h) painted by the page itself.
//
// The user picks the radical's stroke count in the group list, turns the group's pages of ten
// with "◀" and "▶" (each shown only where there is a page to turn to), taps a radical in the
// strip, and picks a remaining-stroke count in the remaining list, which always holds the counts
// under which the dictionary has characters of the chosen radical (string 5 when it has
// none). Only "찾기" searches. The chosen cell is shown inverted at every paint of the strip
// but the page's very first one. Every deactivation resets the page to group "1", page 0,
// entry 0, with an empty grid, panel and detail field.
namespace soldaon {

class CPageBusu : public HanjaLookupPage {
    Q_OBJECT

  public:
    explicit CPageBusu(QWidget* parent = nullptr);

    // The chosen radical entry: its group's first index + 10 · page + cell.
    int RadicalIndex() const { return picker_.RadicalIndex(); }

    // Chooses radical index r as the user would (its group, page and cell), then the
    // remaining-stroke count remaining when the list holds it, and searches. For the pages
    // and windows that open this page on a radical; the page must have been created.
    void ShowRadical(int r, int remaining);

  protected:
    void Initialize() override;
    void Deactivate() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A cell of the strip names its radical on hover (its tooltip).
    bool event(QEvent* event) override;

  private:
    void Reset();
    void ChooseGroup(int group);
    void TurnPage(bool forward);
    void Search();

    // After the strip's page or cell changed: the page buttons, the strip repainted and
    // the remaining-stroke counts of the chosen radical.
    void StripChanged();
    void ShowPageButtons();
    void RefillRemainingStrokes();

    QComboBox* Groups() const;
    QComboBox* Remaining() const;

    RadicalPicker picker_;
    bool firstPaint_ = false;
};

}  // namespace soldaon
