// SPDX-License-Identifier: MIT
#include "FuzzFolder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace soldaon::fuzz {

// folder_ is declared before path_ in the class, so it is already built when path_ copies its
// path.
FuzzFolder::FuzzFolder() : folder_("soldaon-fuzz"), path_(folder_.path()) {
    if (!folder_.ok()) {
        std::perror("the fuzz folder");
        std::abort();
    }
}

FuzzFolder::~FuzzFolder() = default;

FuzzFolder& FuzzFolder::Fresh() {
    static FuzzFolder folder;
    // Runs on every call, the first included, and all callers share the one object, so a new call
    // also clears the files of an earlier one.
    folder.Empty();
    return folder;
}

void FuzzFolder::Empty() const {
    // With an error code, a folder that can't be opened yields an end iterator and the loop is
    // skipped.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

void FuzzFolder::Put(const std::string& name, std::string_view bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FuzzFolder::Get(const std::string& name) const {
    // Opening at the end makes tellg() give the file's size, hence the seek back before reading.
    std::ifstream in(File(name), std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::string bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

}  // namespace soldaon::fuzz
