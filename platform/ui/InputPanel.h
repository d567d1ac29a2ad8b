#pragma once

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
};

}  // namespace soldaon::ui
