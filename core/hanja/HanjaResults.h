// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// The application-wide result list of the hanja searches: one line per found record, seven
// parts joined by U+007F (hanja, total strokes, reading, gloss, remaining strokes, radical
// index, explanation). Element i belongs to grid row i + 1. Constructed empty before the
// application starts, destroyed at exit; only the user-interface thread touches it.
namespace soldaon {

inline constexpr char16_t kResultSeparator = 0x7F;

std::vector<std::u16string>& HanjaResults();

// The parts of a result line split at U+007F; missing parts are empty, so the result always
// has at least seven elements.
std::vector<std::u16string> SplitResultLine(const std::u16string& line);

}  // namespace soldaon
