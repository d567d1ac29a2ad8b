#include "hanja/CPageBusu.h"

#include "app/CGridCtrl.h"
#include "app/ColorButton.h"
#include "app/HanjaGrid.h"
#include "app/ShellControls.h"
#include "resources/ResourceIds.h"

namespace soldaon {

namespace {
constexpr int kSearchButton = 1006;
constexpr int kPadButtons[] = {2030, 2031};
constexpr int kDetail = 1002;
constexpr int kGrid = 1036;
}  // namespace

CPageBusu::CPageBusu(QWidget* parent) : SheetPage(res::kRadicalPage, parent) {}

void CPageBusu::Initialize() {
    if (auto* search = ItemAs<ColorButton>(kSearchButton)) SetSearchColors(*search);
    for (int id : kPadButtons) {
        if (auto* pad = ItemAs<ColorButton>(id)) SetPadColors(*pad);
    }
    if (QWidget* detail = Item(kDetail)) SetBlueOnWhite(*detail);
    if (auto* grid = ItemAs<CGridCtrl>(kGrid)) LayoutHanjaGrid(*grid, 1);
}

}  // namespace soldaon
