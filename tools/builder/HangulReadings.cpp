// SPDX-License-Identifier: MIT
#include "tools/builder/HangulReadings.h"

#include "tools/builder/Text.h"

namespace soldaon::builder {

// Splits the field at spaces and each item at its first colon, keeping items whose left side is
// exactly one Hangul syllable; StandardSet then filters that list by mark.
std::vector<HangulReading> HangulReadings::Parse(std::string_view field) {
    std::vector<HangulReading> readings;
    for (std::string_view item : Split(field, ' ')) {
        size_t colon = item.find(':');
        if (colon == std::string_view::npos) continue;
        std::u32string syllable = DecodeUtf8(item.substr(0, colon));
        if (syllable.size() != 1 || !IsHangulSyllable(syllable[0])) continue;
        readings.push_back({syllable[0], std::string(item.substr(colon + 1))});
    }
    return readings;
}

// An empty field gives an empty list. For "낙:0 락:0E 악:0" all three syllables are returned.
std::vector<char32_t> HangulReadings::StandardSet(std::string_view field) {
    std::vector<char32_t> syllables;
    for (const HangulReading& r : Parse(field)) {
        if (r.InStandardSet()) syllables.push_back(r.syllable);
    }
    return syllables;
}

}  // namespace soldaon::builder
