// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The checks the tool makes on a word entry's input before anything is written. Each returns
// the empty text when the input is acceptable, otherwise the Korean message that says why not.
namespace soldaon::dict {

// 2 to 7 Hangul syllables (U+AC00 to U+D7A3), as the registration page accepts.
std::u16string CheckWord(const std::u16string& word);

// One hanja of code page 949 (a two-byte code with lead byte 0xCA to 0xFD) for each syllable
// of word.
std::u16string CheckForm(const std::u16string& word, const std::u16string& form);

// The explanation as the dictionary stores it: every character in code page 949, and the
// text form + "@" + explanation within 511 bytes. Refused, never cut.
std::u16string CheckExplanation(const std::u16string& form, const std::u16string& explanation);

// The explanation typed on the command line as the dictionary holds it: a line break (LF,
// CR LF, or the two characters "\n") becomes "\r\n", "\t" a tab and "\\" a backslash; other
// text is kept as it is. The inverse of EscapeField for the texts it writes.
std::u16string UnescapeExplanation(const std::u16string& typed);

// A stored text for one tab-separated output field: a line break ("\r\n", "\n" or "\r") is
// written "\n", a tab "\t" and a backslash "\\".
std::u16string EscapeField(const std::u16string& text);

}  // namespace soldaon::dict
