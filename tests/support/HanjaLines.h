// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"

namespace soldaon::test {

// FindHanjaIn, with the records it finds as result lines in lines.
inline HanjaLookup FindHanjaLines(const std::u16string& installDir, int mode,
                                  const std::u16string& key, const std::u16string& filter,
                                  std::vector<std::u16string>& lines) {
    std::vector<FoundHanja> records;
    const HanjaLookup search = FindHanjaIn(installDir, mode, key, filter, records);
    lines.clear();
    for (const FoundHanja& record : records) lines.push_back(JoinResultLine(record));
    return search;
}

}  // namespace soldaon::test
