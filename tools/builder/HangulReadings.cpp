// SPDX-License-Identifier: MIT
#include "tools/builder/HangulReadings.h"

#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// The three tables are indexed by a letter's position in Unicode's syllable order, so entries must
// not be moved. Two blanks are real entries: initial 11 is the silent ㅇ and final 0 means the
// syllable has no final.
constexpr std::string_view kInitials[19] = {"K",  "KK", "N",  "T",  "TT", "L", "M",
                                            "P",  "PP", "S",  "SS", "",   "C", "CC",
                                            "CH", "KH", "TH", "PH", "H"};
constexpr std::string_view kMedials[21] = {"A",   "AY",  "YA", "YAY", "E",  "EY", "YE",
                                           "YEY", "O",   "WA", "WAY", "OY", "YO", "WU",
                                           "WE",  "WEY", "WI", "YU",  "U",  "UY", "I"};
constexpr std::string_view kFinals[28] = {
    "",    "K",  "KK", "KS", "N",  "NC", "NH", "T",  "L", "LK", "LM", "LP", "LS", "LTH",
    "LPH", "LH", "M",  "P",  "PS", "S",  "SS", "NG", "C", "CH", "KH", "TH", "PH", "H"};

}  // namespace

std::vector<HangulReading> HangulReadings::Parse(std::string_view field) {
    std::vector<HangulReading> readings;
    for (std::string_view item : Split(field, ' ')) {
        size_t colon = item.find(':');
        if (colon == std::string_view::npos) continue;
        std::u32string syllable = DecodeUtf8(item.substr(0, colon));
        // The size test runs first because an item that begins with its colon has no character to
        // read at index 0.
        if (syllable.size() != 1 || !IsHangulSyllable(syllable[0])) continue;
        readings.push_back({syllable[0], std::string(item.substr(colon + 1))});
    }
    return readings;
}

std::vector<char32_t> HangulReadings::StandardSet(std::string_view field) {
    std::vector<char32_t> syllables;
    for (const HangulReading& r : Parse(field)) {
        if (r.InStandardSet()) syllables.push_back(r.syllable);
    }
    return syllables;
}

std::string HangulReadings::Romanized(char32_t syllable) {
    if (!IsHangulSyllable(syllable)) return {};
    // The offset counts 28 finals per medial and 21 medials per initial. For 퇴 (U+D1F4) it is
    // 9716: 9716 / 588 = 16 gives "TH", 9716 / 28 % 21 = 11 gives "OY" and 9716 % 28 = 0 adds
    // nothing, so the result is "THOY".
    const unsigned offset = static_cast<unsigned>(syllable - 0xAC00);
    return std::string(kInitials[offset / (21 * 28)]) + std::string(kMedials[offset / 28 % 21]) +
           std::string(kFinals[offset % 28]);
}

}  // namespace soldaon::builder
