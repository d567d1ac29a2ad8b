// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

// The device's fonts on the desktop. The pages name "Tahoma" and "System"; both are mapped
// to an installed Korean font that has Hangul and hanja (NanumGothic, else Noto Sans CJK KR).
// The hanja font file "\Velmot.ttf" at the device root, when present and at least
// kHanjaFontMinLength bytes long, is loaded and drawn first for hanja, with the Korean font
// behind it for every glyph it lacks, so no text shows missing-glyph boxes. A shorter file
// counts as a font without the hanja glyphs (the start-up warns of it) and is not used: the
// hanja are drawn in the Korean font.
namespace soldaon {

inline constexpr char kHanjaFontFile[] = "\\Velmot.ttf";
// The length below which "\Velmot.ttf" counts as a font without the hanja glyphs.
inline constexpr long long kHanjaFontMinLength = 2668276;

// Maps the device's font names and loads the hanja font file. Call once, after the
// application object exists. Returns the family of the hanja font file, or the empty text
// when there is none or it is too short to hold the hanja.
QString InstallDeviceFonts();

// The Korean font the device's names map to.
QString KoreanFontFamily();
// True when an installed Korean font (NanumGothic, Noto Sans CJK KR, …, found through
// fontconfig) has the hanja glyphs, so that the hanja are drawn without the font file.
bool InstalledFontHasHanja();
// The family loaded from "\Velmot.ttf" by InstallDeviceFonts, or the empty text.
QString HanjaFontFamily();

// A font of the device described as the device describes it: face name, and height as the
// height of a character cell in pixels (ascent plus descent), weight 400 normal, 700 bold.
QFont DeviceFont(const QString& face, int cellHeight, int weight = 400);
// The font for drawing hanja at that cell height: the hanja font file's family first, then
// the Korean font.
QFont HanjaFont(int cellHeight);

}  // namespace soldaon
