// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

// The fields of a line of the program's text tables (tab-separated rows, comma- or
// space-separated lists): every part between separators, empty ones included, as views into
// text, which must outlive them.
namespace soldaon {

inline std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        fields.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return fields;
        start = at + 1;
    }
}

}  // namespace soldaon
