// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/File.h"

namespace soldaon {

// The work file "tmp.idx" of one run-and-merge sort, placed in the folder of the index file
// being sorted.
//
// Guarantees: Create() removes a stale regular file of that name, then makes the work file
// with an exclusive create that never follows a link (a link, a folder or a file that
// reappears in between makes Create() fail and is left alone). Once created, the file is
// closed and removed when the object is destroyed, on every path out of the sort.
class SortWorkFile {
  public:
    static constexpr const char* kName = "tmp.idx";

    // The work file's path for an index file: the index file's folder, then kName.
    static std::string PathFor(const std::string& indexFileName);

    explicit SortWorkFile(const std::string& indexFileName);
    ~SortWorkFile();
    SortWorkFile(const SortWorkFile&) = delete;
    SortWorkFile& operator=(const SortWorkFile&) = delete;

    bool Create();
    File& file() { return file_; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    File file_;
    bool created_ = false;
};

}  // namespace soldaon
