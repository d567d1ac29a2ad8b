/*
 * Ties a scratch folder's life to an object; an empty path_ carries a failed creation to the
 * destructor, which then removes nothing.
 */
#include "bench/support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace soldaon::bench {

TempFolder::TempFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "soldaon-bench-XXXXXX");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp overwrites the XXXXXX in place and needs a zero-terminated, writable array.
    buffer.push_back(0);
    if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
}

TempFolder::~TempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace soldaon::bench
