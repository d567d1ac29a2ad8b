// SPDX-License-Identifier: MIT
#include "core/words/InitialSoundRule.h"

#include <algorithm>

namespace soldaon {

namespace {

// Works by arithmetic on a syllable's offset from U+AC00, which splits into initial, vowel and
// final, and swaps just the initial. The rule itself is coded once, forwards; the reverse lookup
// tries ㄹ and ㄴ and keeps what the forward rule maps back.
constexpr char16_t kFirstSyllable = 0xAC00;
constexpr char16_t kLastSyllable = 0xD7A3;
constexpr int kVowelsTimesFinals = 21 * 28;
constexpr int kFinals = 28;

// Initial consonants and vowels by their place in the syllable block's order.
constexpr int kInitialN = 2;      // ㄴ
constexpr int kInitialR = 5;      // ㄹ
constexpr int kInitialNone = 11;  // ㅇ

bool IsSyllable(char16_t c) {
    return c >= kFirstSyllable && c <= kLastSyllable;
}

int InitialOf(char16_t s) {
    return (s - kFirstSyllable) / kVowelsTimesFinals;
}

// Expects a syllable. The remainder drops the initial before the division drops the final: 리
// (U+B9AC) has offset 3500, 3500 % 588 = 560, and 560 / 28 = 20, ㅣ.
int VowelOf(char16_t s) {
    return (s - kFirstSyllable) % kVowelsTimesFinals / kFinals;
}

char16_t WithInitial(char16_t s, int initial) {
    return static_cast<char16_t>(kFirstSyllable + initial * kVowelsTimesFinals +
                                 (s - kFirstSyllable) % kVowelsTimesFinals);
}

// ㅑ ㅕ ㅖ ㅛ ㅠ ㅣ: the vowels before which ㄹ and ㄴ fall silent.
bool IsIOrYVowel(int vowel) {
    return vowel == 2 || vowel == 6 || vowel == 7 || vowel == 12 || vowel == 17 || vowel == 20;
}

}  // namespace

char16_t WithInitialSoundRule(char16_t syllable) {
    if (!IsSyllable(syllable)) return syllable;
    const int initial = InitialOf(syllable);
    const bool silent = IsIOrYVowel(VowelOf(syllable));
    if (initial == kInitialR) return WithInitial(syllable, silent ? kInitialNone : kInitialN);
    if (initial == kInitialN && silent) return WithInitial(syllable, kInitialNone);
    return syllable;
}

std::u16string ReadingsWrittenAs(char16_t syllable) {
    std::u16string readings(1, syllable);
    if (!IsSyllable(syllable)) return readings;
    for (int initial : {kInitialR, kInitialN}) {
        const char16_t reading = WithInitial(syllable, initial);
        // A candidate equal to the syllable is skipped because it already stands first. For 이,
        // both 리 and 니 map back and are added; for 가, 라 and 나 both give 나, so neither is.
        if (reading != syllable && WithInitialSoundRule(reading) == syllable) {
            readings += reading;
        }
    }
    return readings;
}

std::vector<char16_t> InitialSoundSyllables(char16_t syllable) {
    std::vector<char16_t> out{syllable};
    // ReadingsWrittenAs gives the written syllable itself first.
    for (char16_t s : ReadingsWrittenAs(WithInitialSoundRule(syllable))) {
        // For 리 the loop yields 이, 리, 니; the search keeps 리, already in front, from appearing
        // twice.
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
    return out;
}

std::vector<std::u16string> InitialSoundSpellings(std::u16string_view word) {
    std::vector<std::u16string> out;
    // Reading word[0] below needs at least one code unit.
    if (word.empty()) return out;
    for (char16_t first : InitialSoundSyllables(word[0])) {
        std::u16string spelling(word);
        spelling[0] = first;
        out.push_back(std::move(spelling));
    }
    return out;
}

}  // namespace soldaon
