// SPDX-License-Identifier: MIT
#include "platform/SideFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/DevicePath.h"

namespace soldaon {

namespace {

std::atomic<uint64_t> nextSerial{0};

// The stem's folder and file name as host paths.
void Split(const std::string& hostStem, std::string& folder, std::string& name) {
    const size_t slash = hostStem.rfind('/');
    folder = slash == std::string::npos ? "." : hostStem.substr(0, slash == 0 ? 1 : slash);
    name = slash == std::string::npos ? hostStem : hostStem.substr(slash + 1);
}

}  // namespace

SideFile::SideFile(std::string stem) : stem_(std::move(stem)) {}

SideFile::~SideFile() {
    if (!created_) return;
    // A side file not published is scratch; one left behind is removed by RemoveLeftovers.
    (void)file_.Close();
    (void)File::Remove(path_);
}

int SideFile::RemoveLeftovers(const std::string& stem) {
    std::string folder;
    std::string name;
    Split(DevicePathToHost(stem), folder, name);
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    int removed = 0;
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (entry != name && entry.compare(0, name.size() + 1, name + ".") != 0) continue;
        const std::string path = folder + "/" + entry;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A file whose owner still runs is locked; the lock of a stopped one went with it.
        FileLock probe;
        if (probe.Acquire(path, FileLock::Mode::kExclusive, std::chrono::milliseconds(0)) !=
            FileLock::Result::kLocked) {
            continue;
        }
        if (File::Remove(path)) ++removed;
    }
    return removed;
}

bool SideFile::Create() {
    if (created_) return true;
    RemoveLeftovers(stem_);
    path_ = stem_ + "." + std::to_string(::getpid()) + "-" + std::to_string(nextSerial++);
    if (!file_.CreateNew(path_)) return false;
    created_ = true;
    // Where the file system has no locks the file is still this object's own by its name.
    (void)lock_.Acquire(file_, FileLock::Mode::kExclusive, std::chrono::milliseconds(0));
    return true;
}

}  // namespace soldaon
