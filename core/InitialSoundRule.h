#pragma once

#include <string>
#include <string_view>
#include <vector>

// The initial-sound rule (두음 법칙) both ways, for finding a word however its first syllable
// is written: a word-initial ㄹ is written ㄴ, and ㄴ or ㄹ before ㅣ and the y-vowels is
// written ㅇ (리론 → 이론, 로인 → 노인, 녀자 → 여자); older and northern spellings keep ㄹ
// or ㄴ (노인 → 로인). The dictionary holds each word under one of these spellings.
namespace soldaon {

// The spellings of word that differ from it only by the rule applied to its first syllable,
// word itself first. A word that does not begin with ㄴ, ㄹ or ㅇ has only itself.
std::vector<std::u16string> InitialSoundSpellings(std::u16string_view word);

// The syllables that a hanja read syllable can be written as at the start of a word (the
// syllable itself first): 락 → 락, 낙; 리 → 리, 이, 니.
std::vector<char16_t> InitialSoundSyllables(char16_t syllable);

}  // namespace soldaon
