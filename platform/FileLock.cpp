// SPDX-License-Identifier: MIT
#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <thread>

#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/FileIdentity.h"

namespace soldaon {

namespace {

// The first retries come quickly, so that a lock held for one short action is taken soon
// after it is released; later ones back off a little, but never so far that a program that
// acts again and again keeps the lock from a waiter for the whole wait.
constexpr std::chrono::milliseconds kFirstRetry{1};
constexpr std::chrono::milliseconds kLongestRetry{5};

// A writer that waits says so with a shared record lock (an open-file-description lock, which
// neither flock nor the engine's descriptors disturb) on one byte far past any dictionary's
// end; the file's contents are never touched. Readers that see such a lock wait until it is
// gone before they take theirs, so that a writer is not kept out by readers that come back at
// once.
constexpr off_t kIntentByte = off_t{1} << 40;

struct flock IntentRange(short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = kIntentByte;
    range.l_len = 1;
    return range;
}

bool SetIntent(int fd, bool on) {
    struct flock range = IntentRange(on ? F_RDLCK : F_UNLCK);
    return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// True when some other description holds a writer's intent on the file.
bool WriterWaiting(int fd) {
    struct flock range = IntentRange(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &range) != 0) return false;
    return range.l_type != F_UNLCK;
}

}  // namespace

FileLock::~FileLock() {
    Release();
}

void FileLock::Release() {
    if (fd_ < 0) return;
    // Closing the last descriptor of an opening releases its lock; a descriptor that shares
    // its opening with a File still open has to say so.
    if (!ownOpening_) ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
    ownOpening_ = false;
}

FileLock::Result FileLock::Acquire(const std::string& devicePath, Mode mode,
                                   std::chrono::milliseconds wait, FileIdentity* identity) {
    Release();
    const std::string host = DevicePathToHost(devicePath);
    // O_NONBLOCK: never waits on a FIFO or a device, which the check below then refuses.
    int fd = -1;
    do {
        fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Result::kUnavailable;
    const std::optional<FileIdentity> id = FileIdentity::OfDescriptor(fd);
    if (!id) {
        ::close(fd);
        return Result::kUnavailable;
    }
    if (identity != nullptr) *identity = *id;
    const Result result = Lock(fd, mode, wait);
    if (result == Result::kLocked) ownOpening_ = true;
    return result;
}

FileLock::Result FileLock::Acquire(const File& file, Mode mode, std::chrono::milliseconds wait) {
    Release();
    if (file.Descriptor() < 0) return Result::kUnavailable;
    // A descriptor of the same opening: the lock is the opening's, and lasts as long as this.
    const int fd = ::fcntl(file.Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return Result::kUnavailable;
    return Lock(fd, mode, wait);
}

FileLock::Result FileLock::Lock(int fd, Mode mode, std::chrono::milliseconds wait) {
    const bool exclusive = mode == Mode::kExclusive;
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    // A writer's intent lasts while it waits; a system without record locks just has none.
    const bool intent = exclusive && SetIntent(fd, true);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::chrono::milliseconds retry = kFirstRetry;
    for (;;) {
        const bool yield = !exclusive && WriterWaiting(fd);
        if (!yield && ::flock(fd, operation) == 0) {
            if (intent) SetIntent(fd, false);
            fd_ = fd;
            return Result::kLocked;
        }
        if (!yield && errno == EINTR) continue;
        // The intent belongs to the opening, which outlives this descriptor: it is taken back
        // before the descriptor goes.
        if (!yield && errno != EWOULDBLOCK) {
            if (intent) SetIntent(fd, false);
            ::close(fd);
            return Result::kUnavailable;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            if (intent) SetIntent(fd, false);
            ::close(fd);
            return Result::kBusy;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        std::this_thread::sleep_for(retry < left ? retry : left);
        if (retry < kLongestRetry) retry *= 2;
    }
}

}  // namespace soldaon
