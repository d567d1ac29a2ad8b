// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <optional>

// The size of the screen a program is about to open on, known before any application object
// exists, so that the display scale can be chosen without making one just to ask.
namespace soldaon {

// The available area of the default X screen (its work area where the desktop names one, else
// the whole screen) in Qt's logical pixels: device pixels divided by the factor Qt derives
// from Xft.dpi. nullopt when Qt will not draw through X (QT_QPA_PLATFORM names another
// platform), or no X server answers.
std::optional<QSize> AvailableScreenSize();

}  // namespace soldaon
