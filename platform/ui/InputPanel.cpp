// SPDX-License-Identifier: MIT
#include "platform/ui/InputPanel.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace soldaon::ui {

namespace {

// Keeps the panel's flag and call counters in one process-wide record, which the static methods
// read and write. FollowFocus puts an event filter on a field, and that filter turns the field's
// focus events into Show and Hide calls.
struct PanelState {
    bool shown = false;
    int shows = 0;
    int hides = 0;
};

PanelState& State() {
    static PanelState state;
    return state;
}

// Shows the panel when its field gets the focus and hides it when the field loses it.
class FocusWatcher : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            InputPanel::Show();
        } else if (event->type() == QEvent::FocusOut) {
            InputPanel::Hide();
        }
        // The base class returns false, so the field still receives the focus event and handles it
        // as usual.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void InputPanel::Show() {
    State().shown = true;
    // Counts calls, not changes: two Show() calls in a row make the count 2.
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

void InputPanel::FollowFocus(QWidget& field) {
    field.installEventFilter(new FocusWatcher(&field));
}

}  // namespace soldaon::ui
