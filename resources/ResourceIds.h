// SPDX-License-Identifier: MIT
#pragma once

// The numbers of the program's resources.
namespace soldaon::res {

// Dialog templates.
inline constexpr int kAboutPage = 104;
inline constexpr int kRadicalPage = 105;
inline constexpr int kStrokesPage = 106;
inline constexpr int kReadingPage = 107;
inline constexpr int kWordPage = 143;
inline constexpr int kRegisterPage = 144;
inline constexpr int kConvertDialog = 145;

// The application icon and the radical glyph strip.
inline constexpr int kAppIcon = 102;
inline constexpr int kRadicalStrip = 111;

}  // namespace soldaon::res
