// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Reads a whole bzip2-compressed file (the Unihan database ships as .txt.bz2) through
// libbz2. Concatenated streams, as some compressors write, are read one after another.
namespace soldaon::builder {

class Bzip2File {
  public:
    // The decompressed content of path; false with *error set when the file cannot be
    // opened or is not valid bzip2.
    static bool ReadAll(const std::string& path, std::string* out, std::string* error);
};

}  // namespace soldaon::builder
