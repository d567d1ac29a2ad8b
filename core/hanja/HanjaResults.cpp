// SPDX-License-Identifier: MIT
#include "core/hanja/HanjaResults.h"

namespace soldaon {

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
    if (parts.size() < 7) parts.resize(7);
    return parts;
}

}  // namespace soldaon
