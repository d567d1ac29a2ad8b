// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a character is, for the search that takes anything: hanja or Hangul, and the codes
// that stand for the same hanja.
//
// Code page 949 writes a character with several readings once as a unified ideograph and
// once more per further reading as a CJK compatibility ideograph (U+F900 to U+FA0B): 樂 is
// U+6A02 and U+F914 read 낙. Unified() gives the one character behind every code
// (core/hanja/UnifiedIdeograph.h), so that the codes of a character can be gathered. VariantsOf()
// gives the code page 949 hanja that Unihan names as the traditional, semantic or Z variants
// of a character outside the code page (学 → 學, 乐 → 樂), so that a pasted simplified form
// finds the dictionary's hanja; its table is compiled in from data/hanja-variants.tsv and is
// static for the whole program.
namespace soldaon {

// A hanja code: CJK unified ideographs (with extension A) or compatibility ideographs.
bool IsHanjaCode(char32_t c);
// One of the 11,172 precomposed Hangul syllables.
bool IsHangulSyllable(char32_t c);

// The unified ideograph a compatibility ideograph stands for; every other character itself.
char32_t Unified(char32_t c);
// Unified() applied to every character of text.
std::u16string UnifiedText(std::u16string_view text);

// The code page 949 hanja given as variants of c, in Unihan's order; empty for a character of
// the code page and for one without such variants.
std::vector<char32_t> VariantsOf(char32_t c);

// The code points of a UTF-16 text (an unpaired surrogate stands for itself).
std::u32string CodePoints(std::u16string_view text);
// One code point as UTF-16.
std::u16string ToUtf16(char32_t c);

}  // namespace soldaon
