// SPDX-License-Identifier: MIT
#include "core/app/UserDictionaryFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <utility>

#include "core/app/DictionaryFiles.h"
#include "core/app/UserDataFile.h"
#include "platform/DurableFile.h"
#include "platform/File.h"
#include "platform/FileLock.h"

namespace soldaon {

namespace {

namespace files = dictionary_files;
// Keeps a writable copy of the installed dictionaries in the user's folder. Prepare first compares
// a few files and returns at once when they agree; otherwise it makes the folder, takes a lock and
// checks again before copying. The word files are copied only while the word table is absent, the
// hanja files whenever the table or memo differs. Each copy is given its source's modification
// time, and the later comparisons depend on that.
constexpr std::array<const char*, 2> kWordFiles = {files::kWordIndex.name, files::kWordMemo.name};
constexpr const char* kWordTable = files::kWordTable.name;
// These go before kHanjaTable. The memo is among them, so if copying stops after it, the table
// still differs and the group is copied again.
constexpr std::array<const char*, 8> kHanjaFiles = {
    files::kHanjaIndexes[0].name, files::kHanjaIndexes[1].name, files::kHanjaIndexes[2].name,
    files::kHanjaMemo.name,       files::kHanjaLevels.name,     files::kReadme.name,
    files::kWordRank.name,        files::kNameHanja.name};
constexpr const char* kHanjaTable = files::kHanjaTable.name;
constexpr char kLockFile[] = ".prepare.lock";
// A first start copies some 17 MB; a second program waits for it rather than copying too.
constexpr std::chrono::milliseconds kLockWait{30000};

bool Stat(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info) == 0;
}

// Compares length and modification time to the nanosecond, not content, and is false when either
// file is missing. It works because CopyFile carries the time over.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat x {};
    struct stat y {};
    return Stat(a, x) && Stat(b, y) && x.st_size == y.st_size &&
           x.st_mtim.tv_sec == y.st_mtim.tv_sec && x.st_mtim.tv_nsec == y.st_mtim.tv_nsec;
}

bool MakeFolders(const std::string& folder) {
    // Makes each parent in turn: for "/a/b" it calls mkdir on "/a" and then on "/a/b". Starting at
    // 1 passes over the leading slash.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so the end result is
    // checked to be a folder.
    struct stat info {};
    return Stat(folder, info) && S_ISDIR(info.st_mode);
}

// Copies the file through a DurableFile, with the source's modification time, so that the
// target's name holds the old file or the whole copy.
bool CopyFile(const std::string& source, const std::string& target) {
    File from;
    struct stat info {};
    // fstat asks the open descriptor, so the length and time belong to the very file being read,
    // even if its name is given to another file meanwhile.
    if (!from.OpenReadOnly(source) || ::fstat(from.Descriptor(), &info) != 0) return false;
    DurableFile to(target);
    if (!to.Begin()) return false;
    std::array<char, 1 << 16> buffer{};
    const int32_t size = static_cast<int32_t>(buffer.size());
    for (int64_t done = 0; done < info.st_size;) {
        const int32_t got = from.Read(buffer.data(), size);
        // Reaching the end before the recorded length means the source was cut short, and the copy
        // is given up.
        if (got <= 0 || to.file().Write(buffer.data(), got) != got) return false;
        done += got;
    }
    // The source must be at its end now; data still left means it grew during the copy.
    if (from.Read(buffer.data(), 1) != 0 || !to.file().Flush()) return false;
    // Set after the last write, which would otherwise move the modification time on, and before
    // Commit, so that the copy appears under its name with the right time.
    const std::array<timespec, 2> times = {info.st_atim, info.st_mtim};
    if (::futimens(to.file().Descriptor(), times.data()) != 0) return false;
    return to.Commit();
}

// Copies the listed files and then the table. A listed file that is missing from the source is
// passed over, but a missing table makes the whole call fail.
template <size_t N>
bool CopyGroup(const std::string& from, const std::string& to,
               const std::array<const char*, N>& files, const char* table) {
    for (const char* name : files) {
        const std::string source = from + "/" + name;
        if (::access(source.c_str(), F_OK) != 0) continue;  // an index is made when missing
        if (!CopyFile(source, to + "/" + name)) return false;
    }
    // Each rename syncs the folder, so the table's name lasts once the call returns.
    return CopyFile(from + "/" + table, to + "/" + table);
}

// The part before the last slash: "/usr/bin/p" gives "/usr/bin", "/p" gives "/", and a bare name
// gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

UserDictionaryFolder::UserDictionaryFolder(std::string shippedFolder, std::string userFolder)
    : shipped_(std::move(shippedFolder)), user_(std::move(userFolder)) {}

UserDictionaryFolder::Result UserDictionaryFolder::Prepare() const {
    // DefaultUserFolder gives an empty path when the environment names no folder; going on would
    // form paths directly under the root.
    if (user_.empty()) return Result::kFailed;
    const std::string shippedHanja = shipped_ + "/" + kHanjaTable;
    const std::string shippedWords = shipped_ + "/" + kWordTable;
    if (::access(shippedHanja.c_str(), R_OK) != 0 || ::access(shippedWords.c_str(), R_OK) != 0) {
        return Result::kNoShippedData;
    }
    const std::string userHanja = user_ + "/" + kHanjaTable;
    const std::string userWords = user_ + "/" + kWordTable;
    // The word table only has to exist, since its content belongs to the user; the hanja table and
    // memo must match the installed ones.
    auto upToDate = [&] {
        return ::access(userWords.c_str(), F_OK) == 0 && SameFile(shippedHanja, userHanja) &&
               SameFile(shipped_ + "/" + files::kHanjaMemo.name,
                        user_ + "/" + files::kHanjaMemo.name);
    };
    if (upToDate()) return Result::kReady;  // every start but the first after an install

    if (!MakeFolders(user_)) return Result::kFailed;
    const std::string lockPath = user_ + "/" + kLockFile;
    File lockFile;
    // The second open covers a lock file that another program made after the first open failed.
    if (!lockFile.OpenReadOnly(lockPath) && !lockFile.CreateNew(lockPath) &&
        !lockFile.OpenReadOnly(lockPath)) {
        return Result::kFailed;
    }
    // Declared after lockFile, so it is destroyed first, while the file is still open.
    FileLock lock;
    if (lock.Acquire(lockFile, FileLock::Mode::kExclusive, kLockWait) !=
        FileLock::Result::kLocked) {
        return Result::kFailed;
    }
    // Another program may have done it while this one waited.
    if (::access(userWords.c_str(), F_OK) != 0 &&
        !CopyGroup(shipped_, user_, kWordFiles, kWordTable)) {
        return Result::kFailed;
    }
    // The word table is in place by now, so this second check turns on the hanja files alone.
    if (!upToDate() && !CopyGroup(shipped_, user_, kHanjaFiles, kHanjaTable)) {
        return Result::kFailed;
    }
    return Result::kReady;
}

std::string UserDictionaryFolder::DefaultShippedFolder() {
    std::array<char, 4096> path{};
    // readlink writes no terminating zero, so the text is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return std::string();
    const std::string program(path.data(), static_cast<size_t>(length));
    // Goes up twice, from the program to its folder and to that folder's parent: "/usr/bin/p"
    // leads to "/usr/share/soldaon".
    return FolderOf(FolderOf(program)) + "/share/soldaon";
}

std::string UserDictionaryFolder::DefaultUserFolder() {
    const std::string data = UserDataFolder();
    // Stays empty instead of becoming "/dict", because Prepare recognises a missing folder by the
    // empty path.
    return data.empty() ? std::string() : data + "/dict";
}

}  // namespace soldaon
