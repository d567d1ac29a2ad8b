// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <optional>

// The one factor by which the whole interface is scaled (Qt's device-pixel ratio, through
// QT_SCALE_FACTOR), so that the handheld's 243-pixel pages are comfortable on a desktop.
// In order: the command line's "--scale F" (or "--scale=F"), then an environment variable
// QT_SCALE_FACTOR (set for a run, it beats what is stored), then the setting "Scale"
// (QSettings "Norvik"/"Taviresk", the file that also holds InstallDir), else a default chosen
// from the screen's size, which is read from the X server directly (ScreenProbe.h).
// Accepted factors lie from 0.5 to 8; others are ignored.
namespace soldaon {

inline constexpr double kMinScale = 0.5;
inline constexpr double kMaxScale = 8.0;

// The factor given on the command line, if a valid one is.
std::optional<double> ScaleFromArguments(int argc, const char* const* argv);
// The factor of the setting, if a valid one is set.
std::optional<double> ScaleFromSetting();
// The default for a screen whose available area is that many logical pixels: the sheet
// about two thirds of the screen's height, in steps of 0.5, at least 1.
double DefaultScale(QSize available);

// Chooses the factor in the order above, sets it for the application object about to be
// made and returns it. Leaves a QT_SCALE_FACTOR of the environment alone unless the command
// line gives one. Call it before
// the application object exists, which reads QT_SCALE_FACTOR when it is made. Where the
// screen cannot be asked (a platform other than X) the default is 1.
double ApplyDisplayScale(int argc, char** argv);

}  // namespace soldaon
