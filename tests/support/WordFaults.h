// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "tests/support/DictionaryFixture.h"
#include "tools/soldaon-dict/DictionaryChecker.h"

namespace soldaon::test {

// The checker's fault lines for the word dictionary files in folder (empty when sound).
inline std::vector<std::string> WordFaults(const TempDir& folder) {
    std::vector<std::string> lines;
    DictionaryChecker checker([&](const std::string& line) { lines.push_back(line); });
    const Bytes table = ReadBytes(folder.File("WordDic.dat"));
    const Bytes index = ReadBytes(folder.File("WordDic.idx"));
    const Bytes memo = ReadBytes(folder.File("WordDic.mem"));
    checker.CheckWords({true, table.data(), table.size()}, {true, index.data(), index.size()},
                       {true, memo.data(), memo.size()});
    return lines;
}

}  // namespace soldaon::test
