#pragma once

#include "core/HanjaDictionary.h"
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
namespace soldaon {

class CGridCtrl;
class GlyphPanel;

class HanjaLookupPage : public SheetPage {
    Q_OBJECT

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
    void ShowFound(const HanjaSearch& search);

    CGridCtrl* Grid() const;
    GlyphPanel* Panel() const;
    QLineEdit* Detail() const;

  private:
    // The grid's click: repaints the panel when the row now selected holds a result.
    void OnGridClick(int message, int wParam, int lParam);
    void DrawPanel(QPainter* painter);

    int gridId_;
};

}  // namespace soldaon
