// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

#include "core/words/WordSchema.h"

// The check that the word pages make of a typed Korean word before they search or register
// it: 2 to 7 characters (UTF-16 code units), every one a Hangul syllable U+AC00 to U+D7A3.
namespace soldaon {

inline constexpr size_t kMinWordLength = WordSchema::kMinSyllables;
inline constexpr size_t kMaxWordLength = WordSchema::kMaxSyllables;

// The message for a word that fails the check, or null for one that passes. The length is
// looked at before any character: "2자 이상 7자 이하의 한글 단어를 입력하세요" for a word of
// the wrong length, else "한글만 입력하세요" for one with a character that is not a syllable.
const char16_t* WordCheckMessage(std::u16string_view word);

}  // namespace soldaon
