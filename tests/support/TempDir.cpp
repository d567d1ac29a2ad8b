/*
 * Makes a uniquely named folder that lives as long as its object, and offers helpers that create
 * folders and write whole files.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace soldaon::test {

TempDir::TempDir() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern = (base / "soldaon-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp needs a writable, terminated string, since it replaces the six X characters in
    // place.
    buffer.push_back(0);
    if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // path_ is empty when no folder was made, and then nothing is removed.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void MakeDir(const std::string& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace soldaon::test
