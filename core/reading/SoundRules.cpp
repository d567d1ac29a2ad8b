// SPDX-License-Identifier: MIT
#include "core/reading/SoundRules.h"

namespace soldaon {

namespace {

// Spelling rules for single syllables and a few fixed words, as functions without state. The tests
// on a syllable's parts use the layout of the Unicode Hangul block, where a code is 0xAC00 +
// (initial × 21 + vowel) × 28 + final.
constexpr char16_t kFirstSyllable = 0xAC00;
constexpr char16_t kLastSyllable = 0xD7A3;
constexpr int kFinals = 28;
constexpr int kVowelsTimesFinals = 21 * kFinals;
constexpr int kFinalN = 4;     // ㄴ
constexpr int kInitialD = 3;   // ㄷ
constexpr int kInitialJ = 12;  // ㅈ

bool IsSyllable(char16_t c) {
    return c >= kFirstSyllable && c <= kLastSyllable;
}

}  // namespace

bool EndsInVowelOrN(char16_t syllable) {
    if (!IsSyllable(syllable)) return false;
    // 비 is 4676 past the first syllable, and 4676 % 28 is 0, no final; 진 is 7620 past it and
    // leaves 4, ㄴ.
    const int final = (syllable - kFirstSyllable) % kFinals;
    return final == 0 || final == kFinalN;
}

bool BeginsWithDOrJ(char16_t syllable) {
    if (!IsSyllable(syllable)) return false;
    // 동 is 2009 past the first syllable, and 2009 / 588 is 3, ㄷ.
    const int initial = (syllable - kFirstSyllable) / kVowelsTimesFinals;
    return initial == kInitialD || initial == kInitialJ;
}

char16_t WithRyeolYulRule(char16_t syllable, char16_t previous) {
    // A previous that is no Hangul syllable, such as 0, fails this test and leaves the syllable
    // unchanged.
    if (!EndsInVowelOrN(previous)) return syllable;
    if (syllable == u'렬') return u'열';
    if (syllable == u'률') return u'율';
    return syllable;
}

bool IsRyeolYul(char16_t syllable) {
    return syllable == u'렬' || syllable == u'률' || syllable == u'열' || syllable == u'율';
}

char16_t BuReading(char16_t next) {
    return BeginsWithDOrJ(next) ? u'부' : u'불';
}

std::optional<std::u16string> WithSaisiot(std::u16string_view form) {
    static constexpr std::u16string_view kWords[][2] = {
        {u"庫間", u"곳간"}, {u"貰房", u"셋방"}, {u"數字", u"숫자"},
        {u"車間", u"찻간"}, {u"退間", u"툇간"}, {u"回數", u"횟수"},
    };
    for (const auto& [hanja, hangul] : kWords) {
        // Only the whole form matches, so a longer word that contains 數字 is not changed here.
        if (form == hanja) return std::u16string(hangul);
    }
    return std::nullopt;
}

std::optional<char16_t> SurnameReading(char32_t c) {
    switch (c) {
        case U'金':
            return u'김';
        case U'李':
            return u'이';
        case U'柳':
            return u'유';
        case U'羅':
            return u'나';
        case U'林':
            return u'임';
        case U'盧':
            return u'노';
        default:
            return std::nullopt;
    }
}

}  // namespace soldaon
