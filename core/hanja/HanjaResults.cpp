// SPDX-License-Identifier: MIT
#include "core/hanja/HanjaResults.h"

#include <iterator>

namespace soldaon {

// Converts a found record to one separator-joined line and back, and holds the shared list of such
// lines. The order of parts here is the order in which SplitResultLine returns them.
std::u16string JoinResultLine(const FoundHanja& record) {
    const std::u16string* parts[] = {&record.hanja,      &record.totalStrokes, &record.reading,
                                     &record.gloss,      &record.remaining,    &record.radical,
                                     &record.explanation};
    // Seven parts need six separators; counting them lets the line be built with one reservation.
    size_t length = std::size(parts) - 1;
    for (const std::u16string* part : parts) length += part->size();
    std::u16string line;
    line.reserve(length);
    for (size_t i = 0; i < std::size(parts); ++i) {
        if (i > 0) line += kResultSeparator;
        line += *parts[i];
    }
    return line;
}

std::vector<std::u16string>& HanjaResults() {
    static std::vector<std::u16string> results;
    return results;
}

std::vector<std::u16string> SplitResultLine(const std::u16string& line) {
    std::vector<std::u16string> parts(1);
    for (char16_t c : line) {
        if (c == kResultSeparator) {
            parts.emplace_back();
        } else {
            parts.back().push_back(c);
        }
    }
    // Only short lines are padded: a separator inside a part yields more than seven elements, and
    // those are kept.
    if (parts.size() < 7) parts.resize(7);
    return parts;
}

}  // namespace soldaon
