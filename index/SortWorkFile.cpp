// SPDX-License-Identifier: MIT
#include "index/SortWorkFile.h"

#include <sys/stat.h>

#include "platform/DevicePath.h"

namespace soldaon {

std::string SortWorkFile::PathFor(const std::string& indexFileName) {
    size_t slash = indexFileName.find_last_of("\\/");
    if (slash == std::string::npos) return kName;
    return indexFileName.substr(0, slash + 1) + kName;
}

SortWorkFile::SortWorkFile(const std::string& indexFileName) : path_(PathFor(indexFileName)) {}

SortWorkFile::~SortWorkFile() {
    if (!created_) return;
    file_.Close();
    File::Remove(path_);
}

bool SortWorkFile::Create() {
    // A work file left behind by an interrupted sort is removed; anything else of that name
    // (a link above all) is not touched, and the exclusive create below refuses it.
    struct stat st {};
    if (::lstat(DevicePathToHost(path_).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        File::Remove(path_);
    }
    created_ = file_.CreateNew(path_);
    return created_;
}

}  // namespace soldaon
