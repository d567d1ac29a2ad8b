#include "hanja/CPageSound.h"

#include "app/CGridCtrl.h"
#include "app/ColorButton.h"
#include "app/HanjaGrid.h"
#include "app/ShellControls.h"
#include "resources/ResourceIds.h"

namespace soldaon {

namespace {
constexpr int kSearchButton = 1006;
constexpr int kPadButtons[] = {1019, 1020, 1021, 1022, 2024, 2025, 2026,
                               2027, 1028, 1029, 1030, 1031, 1032, 1033};
constexpr int kDetail = 1002;
constexpr int kGrid = 1034;
}  // namespace

CPageSound::CPageSound(QWidget* parent) : SheetPage(res::kReadingPage, parent) {}

void CPageSound::Initialize() {
    if (auto* search = ItemAs<ColorButton>(kSearchButton)) SetSearchColors(*search);
    for (int id : kPadButtons) {
        if (auto* pad = ItemAs<ColorButton>(id)) SetPadColors(*pad);
    }
    if (QWidget* detail = Item(kDetail)) SetBlueOnWhite(*detail);
    if (auto* grid = ItemAs<CGridCtrl>(kGrid)) LayoutHanjaGrid(*grid, 1);
}

}  // namespace soldaon
