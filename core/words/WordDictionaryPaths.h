// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace soldaon {

// The three files of the word dictionary, as full paths (device paths for the file layer).
struct WordDictionaryPaths {
    std::string table;  // WordDic.dat
    std::string index;  // WordDic.idx
    std::string memo;   // WordDic.mem

    // The installation directory followed by "\WordDic.dat", "\WordDic.idx" and
    // "\WordDic.mem". Without an installation directory the pages keep the empty paths of a
    // default-constructed value, with which every opening fails.
    static WordDictionaryPaths In(const std::u16string& installDir);

    // The rollback journal beside the table: its name with ".jnl" in place of ".dat"
    // (WordDic.jnl), or with ".jnl" added.
    std::string Journal() const;
};

}  // namespace soldaon
