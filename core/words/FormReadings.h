// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "core/hanja/HanjaDictionary.h"

// Whether a hanja form reads a Korean word: the hanja at place i has a code in the hanja
// dictionary whose reading is syllable i, directly or by the initial-sound rule (李 has the
// codes read 리 and 이; 樂 is read 낙 at the start of 낙원). The characters of the form are
// compared as unified ideographs, so a form typed with either code of a character passes.
namespace soldaon {

struct FormReadingResult {
    enum class Kind {
        kReads,         // every hanja reads its syllable
        kMismatch,      // the hanja at place has no code read as its syllable
        kLookupFailed,  // the hanja dictionary could not be searched (lookup says why)
    };
    Kind kind = Kind::kReads;
    size_t place = 0;    // for kMismatch: the first place whose hanja does not read its syllable
    HanjaLookup lookup;  // for kLookupFailed: the failed search, for its message
};

// Checks form against word, which have the same length, with the hanja dictionary in the
// folder installDir (through FindReadingCandidates). Shows nothing.
FormReadingResult CheckFormReadings(const std::u16string& installDir, std::u16string_view word,
                                    std::u16string_view form);

}  // namespace soldaon
