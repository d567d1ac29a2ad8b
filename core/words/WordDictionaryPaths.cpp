// SPDX-License-Identifier: MIT
#include "core/words/WordDictionaryPaths.h"

#include <string_view>

#include "core/app/Settings.h"

namespace soldaon {

WordDictionaryPaths WordDictionaryPaths::In(const std::u16string& installDir) {
    return {DictionaryPath(installDir, u"\\WordDic.dat"),
            DictionaryPath(installDir, u"\\WordDic.idx"),
            DictionaryPath(installDir, u"\\WordDic.mem")};
}

std::string WordDictionaryPaths::Journal() const {
    constexpr std::string_view kTableEnd = ".dat";
    if (table.empty()) return {};
    if (table.ends_with(kTableEnd))
        return table.substr(0, table.size() - kTableEnd.size()) + ".jnl";
    return table + ".jnl";
}

}  // namespace soldaon
