// SPDX-License-Identifier: MIT
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The one temporary-folder helper of the tests and the benchmarks, and the file helpers they
// share. Header-only, so that every test and benchmark program uses it without a library.
namespace soldaon::test {

using Bytes = std::vector<uint8_t>;

// A folder made fresh (mkdtemp) inside base, by default the system's temporary folder, and
// removed with everything in it at destruction. path() is empty, and ok() false, when the
// folder could not be made.
class TempDir {
  public:
    explicit TempDir(std::string_view prefix = "soldaon-test", const std::string& base = {}) {
        std::error_code error;
        const std::filesystem::path parent = base.empty()
                                                 ? std::filesystem::temp_directory_path(error)
                                                 : std::filesystem::path(base);
        if (error) return;
        std::string pattern = (parent / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The path as an installation directory, the text the dictionaries' file names follow.
    std::u16string dir() const { return std::u16string(path_.begin(), path_.end()); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline void MakeDir(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
}

// Writes bytes to the file at path, replacing it.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}
// The whole file, or nothing when it cannot be read.
inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace soldaon::test
