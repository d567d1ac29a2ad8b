// SPDX-License-Identifier: MIT
#include "platform/DurableFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "platform/DevicePath.h"

namespace soldaon {

DurableFile::DurableFile(std::string devicePath)
    : path_(std::move(devicePath)), side_(path_ + ".new") {}

bool DurableFile::WritableTarget(const std::string& devicePath) {
    struct stat st {};
    if (::lstat(DevicePathToHost(devicePath).c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

bool DurableFile::Begin() {
    return WritableTarget(path_) && side_.Create();
}

bool DurableFile::Commit() {
    File& file = side_.file();
    if (!file.IsOpen()) return false;
    bool ok = file.Sync().ok();
    ok = file.Close() && ok;
    // Checked again: a link put in the target's place meanwhile is not replaced either.
    if (!ok || !WritableTarget(path_)) return false;
    if (!File::Rename(side_.path(), path_)) {
        // A rename that happened but whose folder sync failed leaves the side name gone.
        if (!File::Exists(side_.path())) side_.Published();
        return false;
    }
    side_.Published();
    return true;
}

bool DurableFile::Write(const std::string& devicePath, std::string_view bytes) {
    DurableFile out(devicePath);
    if (!out.Begin()) return false;
    while (!bytes.empty()) {
        const size_t piece = std::min<size_t>(bytes.size(), std::numeric_limits<int32_t>::max());
        const int32_t count = static_cast<int32_t>(piece);
        if (out.file().Write(bytes.data(), count) != count) return false;
        bytes.remove_prefix(piece);
    }
    return out.Commit();
}

}  // namespace soldaon
