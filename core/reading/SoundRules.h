// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The spelling rules that change a hanja's reading by its place, beside the initial-sound rule
// of core/words/InitialSoundRule.h (두음 법칙, at the start of a word):
// - 렬 and 률 are written 열 and 율 after a syllable that ends in a vowel or in ㄴ (나열, 비율;
//   but 행렬, 법률), as the standard spelling rules give for these two syllables.
// - 不 is read 부 before a syllable beginning with ㄷ or ㅈ (부동, 부족; but 불가, 불편).
// - Six two-syllable hanja words are written with a ㅅ between their syllables (곳간, 셋방,
//   숫자, 찻간, 툇간, 횟수), the only hanja words the spelling rules give it.
// - A common surname at the start of a name takes its reading as a surname (金 김, and 李 이,
//   柳 유, 羅 나, 林 임, 盧 노 as the initial-sound rule writes them).
namespace soldaon {

// Whether the syllable has no final consonant or ends in ㄴ.
bool EndsInVowelOrN(char16_t syllable);
// Whether the syllable begins with ㄷ or ㅈ.
bool BeginsWithDOrJ(char16_t syllable);

// 렬 → 열 and 률 → 율 after previous when previous ends in a vowel or ㄴ; any other syllable,
// or after any other previous, unchanged.
char16_t WithRyeolYulRule(char16_t syllable, char16_t previous);
// Whether the syllable is one that WithRyeolYulRule changes (렬, 률) or gives (열, 율).
bool IsRyeolYul(char16_t syllable);

// 不 is 부 before next when next begins with ㄷ or ㅈ, else 불.
char16_t BuReading(char16_t next);
constexpr char32_t kBu = U'不';

// The spelling of one of the six words written with ㅅ (form in unified ideographs), or none.
std::optional<std::u16string> WithSaisiot(std::u16string_view form);

// The reading of c as a surname at the start of a name, for the common surnames whose
// reading there differs from the character's common one.
std::optional<char16_t> SurnameReading(char32_t c);

}  // namespace soldaon
