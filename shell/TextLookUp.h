// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// Looks up a text given to the program (`soldaon TEXT`, or a second start's argument) on the
// page that finds it: one Hangul syllable on "독음" as a reading; one hanja (either code of
// it) on "독음" under its reading, with its row chosen; a word of 2 to 7 Hangul syllables on
// "단어". Anything else is left alone. The pages search as their own buttons do, so their
// messages are the usual ones.
namespace soldaon {

class CSheetMain;

enum class LookUpKind { kNone, kReading, kHanja, kWord };

LookUpKind KindOfLookUp(const QString& text);

// Returns what it looked the text up as.
LookUpKind LookUpText(CSheetMain& sheet, const QString& text);

}  // namespace soldaon
