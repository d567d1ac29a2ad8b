// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>
#include <string>

#include "core/words/HanjaWordIndex.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryBuild.h"

namespace soldaon::bench {

// The shipped dictionaries with their words-with index, built once per program into a
// temporary folder named after name (the name of the first call counts), under
// SOLDAON_BENCH_DIR when it is set, else the system's temporary folder; removed at exit.
// Aborts when they cannot be built: no figure is worth anything without them.
inline const std::u16string& ShippedDictionaries(const char* name) {
    static const char* base = std::getenv("SOLDAON_BENCH_DIR");
    static const test::TempDir temp(name, base != nullptr ? base : "");
    static const std::u16string folder = [] {
        if (!temp.ok()) std::abort();
        if (builder::BuildDictionaries(temp.path(), {}) != 0) std::abort();
        if (HanjaWordIndex(temp.dir()).Rebuild() != HanjaWordIndex::Status::kOk) std::abort();
        return temp.dir();
    }();
    return folder;
}

}  // namespace soldaon::bench
