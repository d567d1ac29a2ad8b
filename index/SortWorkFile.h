// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/File.h"
#include "platform/SideFile.h"

namespace soldaon {

// The work file of one run-and-merge sort, placed in the folder of the index file being
// sorted and named "tmp.idx" with a suffix of this sort's own (SideFile.h), so that sorts in
// other programs or threads, in the same folder, never share it.
//
// Guarantees: Create() removes the work files that stopped sorts left behind (a regular file
// "tmp.idx" or "tmp.idx.*" that no sort holds locked), then makes this sort's own with an
// exclusive create that never follows a link; a link or a folder of any such name is left
// alone. Once created, the file is closed and removed when the object is destroyed, on every
// path out of the sort.
class SortWorkFile {
  public:
    static constexpr const char* kName = "tmp.idx";

    // The work file's stem for an index file: the index file's folder, then kName.
    static std::string PathFor(const std::string& indexFileName);

    explicit SortWorkFile(const std::string& indexFileName);

    bool Create() { return side_.Create(); }
    File& file() { return side_.file(); }
    const std::string& path() const { return side_.path(); }

  private:
    SideFile side_;
};

}  // namespace soldaon
