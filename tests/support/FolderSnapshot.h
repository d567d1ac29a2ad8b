// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "tests/support/DictionaryFixture.h"

namespace soldaon::test {

// Every file under a folder (path relative to it -> bytes; folders as "<folder>"), so that a
// test can tell that an action wrote, made or removed nothing there. A missing folder gives
// an empty snapshot.
inline std::map<std::string, std::string> SnapshotOf(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = std::filesystem::relative(it->path(), folder).string();
        if (it->is_directory()) {
            files[name] = "<folder>";
        } else {
            const Bytes bytes = ReadBytes(it->path().string());
            files[name] = std::string(bytes.begin(), bytes.end());
        }
    }
    return files;
}

}  // namespace soldaon::test
