#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/DevicePath.h"

namespace soldaon {

namespace {

// The first retries come quickly, so that a lock held for one short action is taken soon
// after it is released; later ones back off a little, but never so far that a program that
// acts again and again keeps the lock from a waiter for the whole wait.
constexpr std::chrono::milliseconds kFirstRetry{1};
constexpr std::chrono::milliseconds kLongestRetry{5};

}  // namespace

FileLock::~FileLock() {
    Release();
}

void FileLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

FileLock::Result FileLock::Acquire(const std::string& devicePath, Mode mode,
                                   std::chrono::milliseconds wait) {
    Release();
    const std::string host = DevicePathToHost(devicePath);
    int fd = -1;
    do {
        fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Result::kUnavailable;

    const int operation = (mode == Mode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::chrono::milliseconds retry = kFirstRetry;
    for (;;) {
        if (::flock(fd, operation) == 0) {
            fd_ = fd;
            return Result::kLocked;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            ::close(fd);
            return Result::kUnavailable;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            ::close(fd);
            return Result::kBusy;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        std::this_thread::sleep_for(retry < left ? retry : left);
        if (retry < kLongestRetry) retry *= 2;
    }
}

}  // namespace soldaon
