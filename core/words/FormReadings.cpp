// SPDX-License-Identifier: MIT
#include "core/words/FormReadings.h"

#include <algorithm>
#include <vector>

#include "core/hanja/ReadingCandidates.h"
#include "core/hanja/UnifiedIdeograph.h"
#include "core/words/InitialSoundRule.h"

namespace soldaon {

// Tries, for each syllable, the readings it may be written for, and searches the dictionary for
// each until a candidate has the same unified code as the hanja. The first place without a match
// ends the check; two empty strings pass.
FormReadingResult CheckFormReadings(const std::u16string& installDir, std::u16string_view word,
                                    std::u16string_view form) {
    using Kind = FormReadingResult::Kind;
    // The place is where the shorter one ends: 3 syllables against 2 hanja give place 2.
    if (word.size() != form.size()) return {Kind::kMismatch, std::min(word.size(), form.size()), {}};
    for (size_t place = 0; place < word.size(); ++place) {
        const char16_t hanja = UnifiedIdeograph(form[place]);
        bool reads = false;
        for (char16_t reading : ReadingsWrittenAs(word[place])) {
            std::vector<HanjaCandidate> candidates;
            const HanjaLookup found =
                FindReadingCandidates(installDir, std::u16string_view(&reading, 1), candidates);
            // Returned at once, so that a failed search is not reported as a mismatch.
            if (found.Failed()) return {Kind::kLookupFailed, place, found};
            for (const HanjaCandidate& c : candidates) {
                if (c.hanja.size() == 1 && UnifiedIdeograph(c.hanja[0]) == hanja) reads = true;
            }
            if (reads) break;
        }
        if (!reads) return {Kind::kMismatch, place, {}};
    }
    return {Kind::kReads, 0, {}};
}

}  // namespace soldaon
