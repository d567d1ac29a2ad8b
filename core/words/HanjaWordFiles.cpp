// SPDX-License-Identifier: MIT
#include "core/words/HanjaWordFiles.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/DevicePath.h"
#include "platform/DurableFile.h"
#include "platform/File.h"
#include "platform/SideFile.h"

namespace soldaon {

namespace {

constexpr char kPointer[] = "WordHanja.cur";
constexpr char kLock[] = "WordHanja.lock";
constexpr char kBuildLock[] = "WordHanja.build";
constexpr char kLog[] = "WordHanja.log";
constexpr char kGenerationPrefix[] = "WordHanja-";
constexpr char kPointerMagic[] = "SDWHCUR1";

std::atomic<uint64_t> nextGeneration{0};

// The host folder of the user's cache.
std::string CacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/') {
        return std::string(cache) + "/soldaon";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return std::string(home) + "/.cache/soldaon";
    }
    return {};
}

std::string FolderOf(const std::string& devicePath) {
    const size_t slash = devicePath.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : devicePath.substr(0, slash);
}

}  // namespace

HanjaWordFiles::HanjaWordFiles(const WordDictionaryPaths& words) {
    const std::string beside = FolderOf(words.table);
    const std::string host = DevicePathToHost(beside);
    // Beside the dictionaries when that folder can be written (or already holds the index).
    if (File::Exists(beside + "/" + kPointer) ||
        (!host.empty() && ::access(host.c_str(), W_OK) == 0)) {
        folder_ = beside;
        return;
    }
    folder_ = CacheFolder();
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
}

std::string HanjaWordFiles::PathOf(const std::string& generation, const char* extension) const {
    return folder_ + "/" + kGenerationPrefix + generation + extension;
}

bool HanjaWordFiles::Current(Generation& generation) const {
    File pointer;
    if (!pointer.OpenReadOnly(folder_ + "/" + kPointer)) return false;
    char text[128] = {};
    const int32_t got = pointer.Read(text, static_cast<int32_t>(sizeof text) - 1);
    std::istringstream in(std::string(text, got > 0 ? static_cast<size_t>(got) : 0));
    std::string magic;
    std::string name;
    int64_t stamp = 0;
    if (!(in >> magic >> name >> stamp) || magic != kPointerMagic || stamp == 0 ||
        name.find_first_of("/\\") != std::string::npos) {
        return false;
    }
    generation = {name, static_cast<int32_t>(stamp), PathOf(name, ".dat"), PathOf(name, ".idx"),
                  folder_ + "/" + kLog};
    return true;
}

HanjaWordFiles::Generation HanjaWordFiles::Fresh(int32_t stamp) const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string name = std::to_string(::getpid()) + "-" +
                             std::to_string(std::chrono::nanoseconds(now).count()) + "-" +
                             std::to_string(nextGeneration++);
    return {name, stamp, PathOf(name, ".dat"), PathOf(name, ".idx"), folder_ + "/" + kLog};
}

bool HanjaWordFiles::LockOn(const char* name, FileLock& lock, FileLock::Mode mode,
                            std::chrono::milliseconds wait) const {
    const std::string path = folder_ + "/" + name;
    File file;
    if (!DurableFile::WritableTarget(path)) return false;
    if (!file.OpenReadOnly(path) && !file.CreateNew(path) && !file.OpenReadOnly(path)) {
        return false;
    }
    return lock.Acquire(file, mode, wait) == FileLock::Result::kLocked;
}

bool HanjaWordFiles::Lock(FileLock& lock, FileLock::Mode mode,
                          std::chrono::milliseconds wait) const {
    return LockOn(kLock, lock, mode, wait);
}

bool HanjaWordFiles::LockBuild(FileLock& lock, std::chrono::milliseconds wait) const {
    return LockOn(kBuildLock, lock, FileLock::Mode::kExclusive, wait);
}

bool HanjaWordFiles::Publish(const Generation& generation) const {
    const std::string text = std::string(kPointerMagic) + " " + generation.name + " " +
                             std::to_string(generation.stamp) + "\n";
    if (!DurableFile::Write(folder_ + "/" + kPointer, text)) return false;
    // The log keeps only what the new index lacks: the changes made since its stamp (while it
    // was being made), as one step. A log that cannot be cut stays as it is; its older steps
    // are passed over by every reader.
    std::vector<WordChange> since;
    int32_t reached = 0;
    if (HanjaWordLog::ReadChain(generation.log, generation.stamp, since, reached)) {
        HanjaWordLog::Replace(generation.log, generation.stamp, reached, since);
    }
    // Every other generation is old now: a reader that opened one keeps its open files.
    const std::string host = DevicePathToHost(folder_);
    const std::string current = std::string(kGenerationPrefix) + generation.name + ".";
    std::error_code error;
    std::vector<std::string> old;
    for (std::filesystem::directory_iterator it(host, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool generationFile =
            name.rfind(kGenerationPrefix, 0) == 0 && name.rfind(current, 0) != 0 &&
            (name.ends_with(".dat") || name.ends_with(".idx") || name.ends_with(".log"));
        // The two files of the layout before generations.
        const bool older = name == "WordHanja.dat" || name == "WordHanja.idx";
        if ((generationFile || older) && !it->is_symlink()) old.push_back(name);
    }
    // Old generations nobody reads any more; one that stays is removed by the next sweep.
    for (const std::string& name : old) (void)File::Remove(folder_ + "/" + name);
    SideFile::RemoveLeftovers(TableStem());
    SideFile::RemoveLeftovers(IndexStem());
    return true;
}

void HanjaWordFiles::Follow(int32_t before, int32_t after,
                            const std::vector<WordChange>& changes) const {
    // No index and none being made: the first lookup makes it, with this change in it.
    FileLock probe;
    if (!File::Exists(folder_ + "/" + kPointer) &&
        (!File::Exists(folder_ + "/" + kBuildLock) ||
         LockOn(kBuildLock, probe, FileLock::Mode::kExclusive, std::chrono::milliseconds(0)))) {
        return;
    }
    probe.Release();
    FileLock lock;
    if (!Lock(lock, FileLock::Mode::kExclusive, kLockWait)) return;
    HanjaWordLog::Append(folder_ + "/" + kLog, before, after, changes);
}

}  // namespace soldaon
