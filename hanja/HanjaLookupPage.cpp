#include "hanja/HanjaLookupPage.h"

#include <QLineEdit>
#include <QPainter>

#include "core/HanjaResults.h"
#include "core/Notices.h"
#include "hanja/RadicalArtwork.h"
#include "resources/ControlIds.h"
#include "widgets/CGridCtrl.h"
#include "widgets/ColorButton.h"
#include "widgets/GlyphPanel.h"
#include "widgets/HanjaDetail.h"
#include "widgets/HanjaGrid.h"
#include "widgets/ShellControls.h"

namespace soldaon {

namespace {
using namespace ctl::lookup;
constexpr int kNothingFound = 1;  // "찾는 한자가 없습니다."
}  // namespace

HanjaLookupPage::HanjaLookupPage(int templateId, int gridId, QWidget* parent)
    : SheetPage(templateId, parent), gridId_(gridId) {}

CGridCtrl* HanjaLookupPage::Grid() const {
    return ItemAs<CGridCtrl>(gridId_);
}
GlyphPanel* HanjaLookupPage::Panel() const {
    return ItemAs<GlyphPanel>(kPanel);
}
QLineEdit* HanjaLookupPage::Detail() const {
    return ItemAs<QLineEdit>(kDetail);
}

void HanjaLookupPage::InitializeResults() {
    if (auto* search = ItemAs<ColorButton>(kSearchButton)) SetSearchColors(*search);
    if (QLineEdit* detail = Detail()) SetBlueOnWhite(*detail);
    if (CGridCtrl* grid = Grid()) {
        connect(grid, &CGridCtrl::gridClick, this, &HanjaLookupPage::OnGridClick);
        LayoutHanjaGrid(*grid, 1);
    }
    if (GlyphPanel* panel = Panel()) {
        connect(panel, &GlyphPanel::drawItem, this, &HanjaLookupPage::DrawPanel);
    }
}

void HanjaLookupPage::ResetResults() {
    if (QLineEdit* detail = Detail()) detail->clear();
    if (CGridCtrl* grid = Grid()) ClearHanjaGrid(*grid);
    HanjaResults().clear();
    if (CGridCtrl* grid = Grid()) grid->SetSelectedRange(-1, -1, -1, -1);
}

void HanjaLookupPage::ClearDisplay() {
    if (QLineEdit* detail = Detail()) detail->clear();
    if (CGridCtrl* grid = Grid()) {
        ClearHanjaGrid(*grid);
        grid->SetSelectedRange(-1, -1, -1, -1);
    }
    // The grid no longer shows the previous results, so the list no longer holds them: a
    // tap on an empty row must not bring one of them back into the panel.
    HanjaResults().clear();
    if (GlyphPanel* panel = Panel()) panel->update();
}

void HanjaLookupPage::ShowFound(const HanjaSearch& search) {
    switch (search.status) {
        case HanjaStatus::kFound:
            if (CGridCtrl* grid = Grid()) FillHanjaGrid(*grid);
            break;
        case HanjaStatus::kNothingFound:
        case HanjaStatus::kNoInstallDir:  // its message is shown; then nothing is found
            ShowNotice(kNothingFound);
            if (QLineEdit* detail = Detail()) detail->clear();
            HanjaResults().clear();
            break;
        default:
            // The search has said which file it could not use. One that failed part way keeps
            // the lines it made; the grid shows none of them.
            HanjaResults().clear();
            break;
    }
}

void HanjaLookupPage::OnGridClick(int, int wParam, int) {
    if (wParam != CGridCtrl::kLeftButtonDown || HanjaResults().empty()) return;
    CGridCtrl* grid = Grid();
    GlyphPanel* panel = Panel();
    if (grid == nullptr || panel == nullptr) return;
    const int row = grid->FirstSelectedRow();
    if (row > 0 && row <= static_cast<int>(HanjaResults().size())) panel->update();
}

void HanjaLookupPage::DrawPanel(QPainter* painter) {
    CGridCtrl* grid = Grid();
    GlyphPanel* panel = Panel();
    QLineEdit* detail = Detail();
    if (painter == nullptr || grid == nullptr || panel == nullptr || detail == nullptr) return;
    DrawHanjaDetail(*painter, *grid, *panel, *detail, TheRadicalArtwork());
}

}  // namespace soldaon
