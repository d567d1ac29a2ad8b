// SPDX-License-Identifier: MIT
#include "core/app/UserDictionaryFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <utility>

#include "core/app/UserDataFile.h"
#include "platform/FileLock.h"

namespace soldaon {

namespace {

constexpr std::array<const char*, 2> kWordFiles = {"WordDic.idx", "WordDic.mem"};
constexpr char kWordTable[] = "WordDic.dat";
constexpr std::array<const char*, 7> kHanjaFiles = {
    "HanjaDic1.idx",   "HanjaDic2.idx", "HanjaDic3.idx", "HanjaDic.mem",
    "HanjaLevels.dat", "Readme.txt",    "WordRank.txt"};
constexpr char kHanjaTable[] = "HanjaDic.dat";
constexpr char kLockFile[] = ".prepare.lock";
// A first start copies some 17 MB; a second program waits for it rather than copying too.
constexpr std::chrono::milliseconds kLockWait{30000};

bool Stat(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat x {};
    struct stat y {};
    return Stat(a, x) && Stat(b, y) && x.st_size == y.st_size &&
           x.st_mtim.tv_sec == y.st_mtim.tv_sec && x.st_mtim.tv_nsec == y.st_mtim.tv_nsec;
}

bool MakeFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    return Stat(folder, info) && S_ISDIR(info.st_mode);
}

// Owns one descriptor.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

  private:
    int fd_;
};

bool CopyBytes(int from, int to) {
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return false;
            done += put;
        }
    }
}

// Copies the file under a temporary name, gives it the source's modification time, puts it
// on the disk and renames it over target in one step.
bool CopyFile(const std::string& source, const std::string& target) {
    Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (from.get() < 0 || ::fstat(from.get(), &info) != 0) return false;
    std::string temporary = target + ".XXXXXX";
    Descriptor to(::mkstemp(temporary.data()));
    if (to.get() < 0) return false;
    const std::array<timespec, 2> times = {info.st_atim, info.st_mtim};
    bool ok = ::fchmod(to.get(), 0644) == 0 && CopyBytes(from.get(), to.get()) &&
              ::futimens(to.get(), times.data()) == 0 && ::fsync(to.get()) == 0;
    ok = to.Close() && ok;
    if (ok) ok = ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool SyncFolder(const std::string& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && ::fsync(fd.get()) == 0;
}

template <size_t N>
bool CopyGroup(const std::string& from, const std::string& to,
               const std::array<const char*, N>& files, const char* table) {
    for (const char* name : files) {
        const std::string source = from + "/" + name;
        if (::access(source.c_str(), F_OK) != 0) continue;  // an index is made when missing
        if (!CopyFile(source, to + "/" + name)) return false;
    }
    return CopyFile(from + "/" + table, to + "/" + table) && SyncFolder(to);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

UserDictionaryFolder::UserDictionaryFolder(std::string shippedFolder, std::string userFolder)
    : shipped_(std::move(shippedFolder)), user_(std::move(userFolder)) {}

UserDictionaryFolder::Result UserDictionaryFolder::Prepare() const {
    if (user_.empty()) return Result::kFailed;
    const std::string shippedHanja = shipped_ + "/" + kHanjaTable;
    const std::string shippedWords = shipped_ + "/" + kWordTable;
    if (::access(shippedHanja.c_str(), R_OK) != 0 || ::access(shippedWords.c_str(), R_OK) != 0) {
        return Result::kNoShippedData;
    }
    const std::string userHanja = user_ + "/" + kHanjaTable;
    const std::string userWords = user_ + "/" + kWordTable;
    auto upToDate = [&] {
        return ::access(userWords.c_str(), F_OK) == 0 && SameFile(shippedHanja, userHanja) &&
               SameFile(shipped_ + "/HanjaDic.mem", user_ + "/HanjaDic.mem");
    };
    if (upToDate()) return Result::kReady;  // every start but the first after an install

    if (!MakeFolders(user_)) return Result::kFailed;
    const std::string lockPath = user_ + "/" + kLockFile;
    {
        Descriptor made(::open(lockPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        if (made.get() < 0) return Result::kFailed;
    }
    FileLock lock;
    if (lock.Acquire(lockPath, FileLock::Mode::kExclusive, kLockWait) !=
        FileLock::Result::kLocked) {
        return Result::kFailed;
    }
    // Another program may have done it while this one waited.
    if (::access(userWords.c_str(), F_OK) != 0 &&
        !CopyGroup(shipped_, user_, kWordFiles, kWordTable)) {
        return Result::kFailed;
    }
    if (!upToDate() && !CopyGroup(shipped_, user_, kHanjaFiles, kHanjaTable)) {
        return Result::kFailed;
    }
    return Result::kReady;
}

std::string UserDictionaryFolder::DefaultShippedFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) return std::string();
    const std::string program(path.data(), static_cast<size_t>(length));
    return FolderOf(FolderOf(program)) + "/share/soldaon";
}

std::string UserDictionaryFolder::DefaultUserFolder() {
    const std::string data = UserDataFolder();
    return data.empty() ? std::string() : data + "/dict";
}

}  // namespace soldaon
