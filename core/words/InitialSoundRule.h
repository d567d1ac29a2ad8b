// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The initial-sound rule of Korean spelling (두음법칙): a syllable read with ㄹ or ㄴ is
// written otherwise at the start of a word. ㄹ and ㄴ before ㅣ or a y-vowel (ㅑ ㅕ ㅖ ㅛ
// ㅠ) become ㅇ (리 → 이, 녀 → 여), ㄹ before any other vowel becomes ㄴ (락 → 낙, 로 → 노).
// One hanja code of code page 949 carries one reading; the rule relates a word's spelling to
// the readings of its hanja.
namespace soldaon {

// The syllable as the rule writes it at the start of a word; a syllable the rule does not
// touch (or any code unit that is no Hangul syllable) unchanged.
char16_t WithInitialSoundRule(char16_t syllable);

// The syllables that the rule writes as syllable, itself first: 이 gives 이, 리, 니; 노 gives
// 노, 로; 가 gives 가.
std::u16string ReadingsWrittenAs(char16_t syllable);

// Every syllable that stands for the same reading at the start of a word, itself first: the
// rule applied and undone, both ways (리 gives 리, 이, 니; 노 gives 노, 로). For finding a word
// however its first syllable is written: the dictionary holds each word under one spelling.
std::vector<char16_t> InitialSoundSyllables(char16_t syllable);

// The spellings of word that differ from it only by InitialSoundSyllables of its first
// syllable, word itself first (리론 gives 리론, 이론, 니론). Empty for an empty word.
std::vector<std::u16string> InitialSoundSpellings(std::u16string_view word);

}  // namespace soldaon
