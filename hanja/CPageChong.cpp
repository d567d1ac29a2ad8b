#include "hanja/CPageChong.h"

#include "app/CGridCtrl.h"
#include "app/ColorButton.h"
#include "app/HanjaGrid.h"
#include "app/ShellControls.h"
#include "resources/ResourceIds.h"

namespace soldaon {

namespace {
constexpr int kSearchButton = 1006;
constexpr int kPadButtons[] = {1007, 1009, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 2029};
constexpr int kDetail = 1002;
constexpr int kGrid = 1035;
}  // namespace

CPageChong::CPageChong(QWidget* parent) : SheetPage(res::kStrokesPage, parent) {}

void CPageChong::Initialize() {
    if (auto* search = ItemAs<ColorButton>(kSearchButton)) SetSearchColors(*search);
    for (int id : kPadButtons) {
        if (auto* pad = ItemAs<ColorButton>(id)) SetPadColors(*pad);
    }
    if (QWidget* detail = Item(kDetail)) SetBlueOnWhite(*detail);
    if (auto* grid = ItemAs<CGridCtrl>(kGrid)) LayoutHanjaGrid(*grid, 1);
}

}  // namespace soldaon
