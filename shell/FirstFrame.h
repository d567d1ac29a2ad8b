// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;

// Work that a window's first frame does not show (the window icon, say) waits for that frame,
// so that it does not delay it.
namespace soldaon {

// Runs task once, from the event loop, right after the first paint of window's first
// exposure. window must have been shown (it has its native window); if it is destroyed
// before, task never runs.
void AfterFirstFrame(QWidget& window, std::function<void()> task);

}  // namespace soldaon
