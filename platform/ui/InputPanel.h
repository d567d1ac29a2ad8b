// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// The on-screen input panel of the handheld. A desktop has a keyboard, so showing and hiding
// the panel changes nothing on the screen; the service keeps the state, which tests read.
// User-interface thread only.
namespace soldaon::ui {

class InputPanel {
  public:
    static void Show();
    static void Hide();
    static bool IsShown();
    // How many times Show() and Hide() were called since the last Reset() (tests).
    static int ShowCount();
    static int HideCount();
    static void Reset();

    // The panel follows field's keyboard focus: Show when the field gets it, Hide when it
    // loses it. The watcher is a child of field and goes with it.
    static void FollowFocus(QWidget& field);
};

}  // namespace soldaon::ui
