// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/support/TempDir.h"

// The folder a fuzz target keeps its files in: made once per process in the system's
// temporary folder ($TMPDIR when set) and removed with everything in it when the process
// ends. Each input starts from an empty folder.
namespace soldaon::fuzz {

class FuzzFolder {
  public:
    // The process's folder, emptied.
    static FuzzFolder& Fresh();

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes bytes as the whole content of the named file.
    void Put(const std::string& name, std::string_view bytes) const;
    // The named file's whole content (empty when it is missing).
    std::string Get(const std::string& name) const;

    ~FuzzFolder();
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

  private:
    FuzzFolder();
    void Empty() const;

    test::TempDir folder_;
    std::string path_;
};

}  // namespace soldaon::fuzz
