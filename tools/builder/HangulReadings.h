// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The Korean readings of a character as Unihan's kHangul gives them: "낙:0 락:0E 악:0N".
// Each reading is one Hangul syllable followed by its source marks; mark "0" names the Korean
// standard set KS X 1001, the set of code page 949.
namespace soldaon::builder {

struct HangulReading {
    char32_t syllable = 0;
    std::string marks;

    bool InStandardSet() const { return marks.find('0') != std::string::npos; }
};

class HangulReadings {
  public:
    // Readings in the order the field lists them; items that are not one syllable and a mark
    // list are skipped.
    static std::vector<HangulReading> Parse(std::string_view field);

    // Only the syllables that carry mark "0", in field order.
    static std::vector<char32_t> StandardSet(std::string_view field);

    // The syllable in the romanization of Unihan's kKorean (Yale: 퇴 "THOY", 비 "PI", 착
    // "CHAK"); empty for a character that is not a Hangul syllable.
    static std::string Romanized(char32_t syllable);
};

}  // namespace soldaon::builder
