// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/hanja/HanjaDictionary.h"
#include "widgets/SheetPage.h"

class QLineEdit;
class QPainter;

// What the three hanja lookup pages share: the search button, the GlyphPanel that shows the
// chosen character, the detail field with its explanation (ctl::lookup), and a result grid,
// all over the application-wide HanjaResults.
//
// Between a search and the next reset the grid, HanjaResults and the grid's selection are in
// step: grid row r shows result r − 1, and the panel draws the result of the selected row
// (nothing while no result row is selected). The panel is drawn by DrawHanjaDetail with the
// radical artwork of bitmap 111.
//
// Around that behaviour: the grid and the panel copy the chosen character (CopyActions,
// Ctrl+C and Ctrl+Shift+C, and their context menus); the panel is named for assistive
// technology by the character it shows and its reading; the detail field shows the whole
// explanation as its tooltip, and opens it whole in a window (its context menu, a double
// click, or Return while it has the focus).
namespace soldaon {

class CGridCtrl;
class GlyphPanel;

class HanjaLookupPage : public SheetPage {
    Q_OBJECT

  public:
    // The chosen character (unified), or with details "한자 훈 음 — 이름부 N획(총:M획)".
    QString CopyText(CopyDetail detail) const override;
    // The result line of the grid's selected row, split; empty when no result row is chosen.
    std::vector<std::u16string> ChosenResult() const;
    // Opens the chosen character's whole explanation in a window; false when none is chosen.
    bool ShowWholeExplanation();
    // Chooses the result row of that character (either code of it), as a tap on the row
    // does; false when the results hold no such row.
    bool ChooseHanja(const QString& hanja);

  protected:
    HanjaLookupPage(int templateId, int gridId, QWidget* parent);

    // Colours of the search button, blue on white for the detail field, the page as the
    // grid's click target and the panel's painter, and the empty hanja list in the grid.
    void InitializeResults();

    // Empties the detail field, the grid's data cells and HanjaResults, and clears the
    // selection (the first steps of every page's reset).
    void ResetResults();

    // Before a search: empties the detail field and the grid's data cells, clears the
    // selection, empties HanjaResults and repaints the panel, which is then white.
    void ClearDisplay();

    // After FindHanja: when nothing was found (or InstallDir could not be read) tells the user
    // that nothing was found (string 1) and empties the detail field and HanjaResults; when
    // something was found fills the grid, which selects its first row and so has the panel draw
    // it; after a failure empties HanjaResults of the lines the search may have left (the search
    // has said which file it could not use).
    void ShowFound(const HanjaLookup& search);

    CGridCtrl* Grid() const;
    GlyphPanel* Panel() const;
    QLineEdit* Detail() const;
    QWidget* SearchButton() const;

    // The grid, the panel and the detail field, in this order after the page's own fields
    // and the search button; then the page's pad buttons.
    void ChainResultsTabOrder(std::initializer_list<QWidget*> before,
                              std::initializer_list<QWidget*> after);

    // Return or a double click in the detail field opens the whole explanation.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The grid's click: repaints the panel when the row now selected holds a result.
    void OnGridClick(int message, int wParam, int lParam);
    void DrawPanel(QPainter* painter);
    // The names and tooltips that follow the chosen result.
    void FollowChoice();

    int gridId_;
};

}  // namespace soldaon
