// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/reading/TextReading.h"

// A text written again with the readings of its hanja words (TextReader::Read, possibly with
// readings the user chose since): every word's place in words must lie inside text, in
// order. A word without a reading (a character the dictionary does not hold) stays as it is.
namespace soldaon {

// 한글: each hanja word replaced by its reading.
std::u16string AsHangul(std::u16string_view text, const std::vector<ReadWord>& words);
// 한글(漢字): each reading followed by the form in brackets.
std::u16string AsHangulWithHanja(std::u16string_view text, const std::vector<ReadWord>& words);
// 漢字(한글): each form followed by its reading in brackets.
std::u16string AsHanjaWithHangul(std::u16string_view text, const std::vector<ReadWord>& words);
// A web page that shows the text with each reading above its word (<ruby>), line breaks kept.
std::u16string AsRubyPage(std::u16string_view text, const std::vector<ReadWord>& words);
// The name of how a reading was decided, for listings: 단어, 글자, 규칙.
std::u16string DecidedName(ReadWord::Decided decided);

}  // namespace soldaon
