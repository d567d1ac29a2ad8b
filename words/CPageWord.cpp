#include "words/CPageWord.h"

#include "app/ColorButton.h"
#include "app/ShellControls.h"
#include "resources/ResourceIds.h"

namespace soldaon {

namespace {
constexpr int kCommandButtons[] = {1006, 1008};
constexpr int kExplanation = 1002;
}  // namespace

CPageWord::CPageWord(QWidget* parent) : SheetPage(res::kWordPage, parent) {}

void CPageWord::Initialize() {
    for (int id : kCommandButtons) {
        if (auto* button = ItemAs<ColorButton>(id)) SetSearchColors(*button);
    }
    if (QWidget* explanation = Item(kExplanation)) SetBlueOnWhite(*explanation);
}

}  // namespace soldaon
