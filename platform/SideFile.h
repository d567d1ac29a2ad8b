// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/File.h"
#include "platform/FileLock.h"

namespace soldaon {

// A work or build file of one program's own, beside the file it serves: named after a stem
// (a path) with a suffix no other live opening uses, "STEM.PID-N", so that two programs (or
// two threads) building or sorting at once never write into each other's file.
//
// Guarantees:
// - Create() makes the file with an exclusive create that never follows a link, and holds an
//   exclusive lock (FileLock) on it for as long as this object lives. Before it does, it
//   removes every leftover of the same stem ("STEM" itself and "STEM.*") that is a regular
//   file no one holds locked: what a stopped program left behind is gone by the next use,
//   and a file in use by another program is never touched. A link or a folder of such a name
//   is left alone.
// - The file is closed and removed when the object is destroyed, on every path, unless
//   Published() says it has been renamed into place.
class SideFile {
  public:
    explicit SideFile(std::string stem);
    ~SideFile();
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    bool Create();
    File& file() { return file_; }
    const std::string& path() const { return path_; }
    // The file now has another name: nothing is removed at the end.
    void Published() { created_ = false; }

    // Removes the leftovers of stem as Create() does; the number removed.
    static int RemoveLeftovers(const std::string& stem);

  private:
    std::string stem_;
    std::string path_;
    File file_;
    FileLock lock_;
    bool created_ = false;
};

}  // namespace soldaon
