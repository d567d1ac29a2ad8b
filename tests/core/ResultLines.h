// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/hanja/HanjaResults.h"

namespace soldaon::test {

// A result line of its parts joined by U+007F.
inline std::u16string ResultLine(std::initializer_list<std::u16string_view> parts) {
    std::u16string line;
    bool first = true;
    for (std::u16string_view part : parts) {
        if (!first) line.push_back(kResultSeparator);
        line.append(part);
        first = false;
    }
    return line;
}

}  // namespace soldaon::test
