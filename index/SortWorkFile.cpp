// SPDX-License-Identifier: MIT
#include "index/SortWorkFile.h"

namespace soldaon {

std::string SortWorkFile::PathFor(const std::string& indexFileName) {
    size_t slash = indexFileName.find_last_of("\\/");
    if (slash == std::string::npos) return kName;
    // The + 1 keeps the separator: for "db/a.idx" slash is 2, so "db/" plus kName gives
    // "db/tmp.idx".
    return indexFileName.substr(0, slash + 1) + kName;
}

SortWorkFile::SortWorkFile(const std::string& indexFileName) : side_(PathFor(indexFileName)) {}

}  // namespace soldaon
