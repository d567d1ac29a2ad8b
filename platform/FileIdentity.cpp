// SPDX-License-Identifier: MIT
#include "platform/FileIdentity.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/DevicePath.h"

namespace soldaon {

namespace {

// Turns what stat or fstat reports into a FileIdentity, with both times as single nanosecond
// counts that compare directly with NowNs.
int64_t Nanoseconds(const struct timespec& t) {
    // Widened before multiplying, so a 32-bit time_t cannot overflow: 2 s and 5 ns give
    // 2'000'000'005.
    return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

std::optional<FileIdentity> FromStat(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    FileIdentity id;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.inode = static_cast<uint64_t>(st.st_ino);
    id.length = static_cast<int64_t>(st.st_size);
    id.modifiedNs = Nanoseconds(st.st_mtim);
    id.changedNs = Nanoseconds(st.st_ctim);
    return id;
}

}  // namespace

std::optional<FileIdentity> FileIdentity::OfPath(const std::string& devicePath) {
    const std::string host = DevicePathToHost(devicePath);
    struct stat st {};
    int result = -1;
    // A signal may interrupt the call; errno is looked at only after a failure, since success need
    // not clear it.
    do {
        result = ::stat(host.c_str(), &st);
    } while (result != 0 && errno == EINTR);
    if (result != 0) return std::nullopt;
    return FromStat(st);
}

std::optional<FileIdentity> FileIdentity::OfDescriptor(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) return std::nullopt;
    return FromStat(st);
}

bool FileIdentity::ChangedWithin(int64_t nowNs, int64_t marginNs) const {
    // The later time decides, so setting mtime back hides nothing. With nowNs 1000 and marginNs
    // 100, a change at 901 counts, one at 900 does not.
    return std::max(modifiedNs, changedNs) > nowNs - marginNs;
}

int64_t FileIdentity::NowNs() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

}  // namespace soldaon
