// SPDX-License-Identifier: MIT
#include "core/hanja/ReadingCandidates.h"

#include <utility>

namespace soldaon {

// Runs the by-reading search with an empty filter into local records, then moves each hanja and
// gloss out in the same order. Records found before a failure are kept, and the search's status is
// returned unchanged.
HanjaLookup FindReadingCandidates(const std::u16string& installDir, std::u16string_view syllable,
                                  std::vector<HanjaCandidate>& candidates) {
    candidates.clear();
    std::vector<FoundHanja> records;
    const HanjaLookup search =
        FindHanjaIn(installDir, kByReading, std::u16string(syllable), u"", records);
    for (FoundHanja& record : records) {
        candidates.push_back({std::move(record.hanja), std::move(record.gloss)});
    }
    return search;
}

}  // namespace soldaon
