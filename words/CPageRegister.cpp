#include "words/CPageRegister.h"

#include "app/ColorButton.h"
#include "resources/ResourceIds.h"

namespace soldaon {

namespace {
constexpr int kCommandButtons[] = {1045, 1005};
}  // namespace

CPageRegister::CPageRegister(QWidget* parent) : SheetPage(res::kRegisterPage, parent) {}

void CPageRegister::Initialize() {
    for (int id : kCommandButtons) {
        if (auto* button = ItemAs<ColorButton>(id)) SetSearchColors(*button);
    }
}

}  // namespace soldaon
