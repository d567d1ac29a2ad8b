#include "platform/ui/InputPanel.h"

namespace soldaon::ui {

namespace {

struct PanelState {
    bool shown = false;
    int shows = 0;
    int hides = 0;
};

PanelState& State() {
    static PanelState state;
    return state;
}

}  // namespace

void InputPanel::Show() {
    State().shown = true;
    ++State().shows;
}

void InputPanel::Hide() {
    State().shown = false;
    ++State().hides;
}

bool InputPanel::IsShown() {
    return State().shown;
}
int InputPanel::ShowCount() {
    return State().shows;
}
int InputPanel::HideCount() {
    return State().hides;
}
void InputPanel::Reset() {
    State() = PanelState{};
}

}  // namespace soldaon::ui
