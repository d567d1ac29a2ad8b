// SPDX-License-Identifier: MIT
#include "core/words/WordDictionaryPaths.h"

#include <string_view>

#include "core/app/DictionaryFiles.h"
#include "core/app/Settings.h"

namespace soldaon {

// Derives every file name of the dictionary from strings alone, opening nothing: In joins the
// folder with three fixed entries, and Journal works from the table path only.
WordDictionaryPaths WordDictionaryPaths::In(const std::u16string& installDir) {
    return {DictionaryPath(installDir, dictionary_files::kWordTable.entry),
            DictionaryPath(installDir, dictionary_files::kWordIndex.entry),
            DictionaryPath(installDir, dictionary_files::kWordMemo.entry)};
}

std::string WordDictionaryPaths::Journal() const {
    constexpr std::string_view kTableEnd = ".dat";
    if (table.empty()) return {};
    // Case matters here: a table ending in ".DAT" keeps it and becomes ".DAT.jnl".
    if (table.ends_with(kTableEnd))
        return table.substr(0, table.size() - kTableEnd.size()) + ".jnl";
    return table + ".jnl";
}

}  // namespace soldaon
