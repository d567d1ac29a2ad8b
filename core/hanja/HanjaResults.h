// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// What a hanja search finds, and the pages' list of it.
namespace soldaon {

// One record of the hanja dictionary as a search gives it, each text decoded to UTF-16.
struct FoundHanja {
    std::u16string hanja;
    std::u16string totalStrokes;
    std::u16string reading;
    std::u16string gloss;        // the meaning text before its first "@"
    std::u16string remaining;    // remaining strokes
    std::u16string radical;      // radical index in decimal
    std::u16string explanation;  // the meaning text after its first "@"
};

inline constexpr char16_t kResultSeparator = 0x7F;

// The record as a result line: its seven parts joined by U+007F, in the order hanja, total
// strokes, reading, gloss, remaining strokes, radical index, explanation.
std::u16string JoinResultLine(const FoundHanja& record);

// The hanja pages' result list: one result line per found record of the pages' last search
// (FindHanja, core/hanja/HanjaDictionary.h). Element i belongs to grid row i + 1. Constructed
// empty before the application starts, destroyed at exit; only the user-interface thread
// touches it. Everything else searches into records of its own (FindHanjaIn).
std::vector<std::u16string>& HanjaResults();

// The parts of a result line split at U+007F; missing parts are empty, so the result always
// has at least seven elements.
std::vector<std::u16string> SplitResultLine(const std::u16string& line);

}  // namespace soldaon
