// SPDX-License-Identifier: MIT
#include "platform/LocalSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace soldaon {

namespace {

// Passes bytes between processes that run under one effective user id, over Unix-domain stream
// sockets. The receiving side binds a socket file, narrows its permissions and only then listens;
// the sending side connects, checks who is listening and pushes its bytes out. Both sides build
// the address the same way and put the same credential question to the kernel. The listener
// remembers the device and inode of the file it bound, so that closing does not remove a file that
// has since taken the name.
constexpr int kBacklog = 8;

// The address of path; false when it does not fit sun_path with its terminating zero.
bool AddressOf(const std::string& path, sockaddr_un& address) {
    // The path is copied without its terminator, so the zeroing supplies it. With the 108-byte
    // sun_path of Linux, a path of 107 bytes still fits and one of 108 is refused.
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// The kernel supplies these credentials, not the peer. For a connecting socket they are those of
// the process that called listen.
bool PeerIsThisUser(int fd) {
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
    return length == sizeof peer && peer.uid == geteuid();
}

void CloseQuietly(int fd) {
    if (fd >= 0) ::close(fd);
}

// Waits until fd is ready for events or the deadline passes; false on timeout or error.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Worked out anew on each round, so that signals cannot stretch the wait. Less than one
        // whole millisecond left truncates to 0 and counts as the deadline passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd watched{fd, events, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
        // poll reports a hang-up or an error even when not asked to. Both count as ready, so that
        // the caller's next call on fd gets the real error.
        if (ready > 0) return (watched.revents & (events | POLLHUP | POLLERR)) != 0;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// A stream socket, close-on-exec and non-blocking, connected to address; -1 when nobody
// listens there (errno tells why) or the deadline passes.
int Connect(const sockaddr_un& address, std::chrono::steady_clock::time_point deadline) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return fd;
    }
    if (errno != EAGAIN && errno != EINPROGRESS) {
        // close may overwrite errno, and Listen decides by it whether a socket file has been left
        // behind.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // The listener's queue is full: wait for room.
    int error = 0;
    socklen_t length = sizeof error;
    if (!WaitFor(fd, POLLOUT, deadline) ||
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        ::close(fd);
        errno = error != 0 ? error : ETIMEDOUT;
        return -1;
    }
    return fd;
}

}  // namespace

namespace {

// True when path is a folder (not a link to one) of this user that no one else may enter.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// An absolute folder named by the environment variable, or empty.
std::string FolderIn(const char* variable) {
    const char* value = std::getenv(variable);
    struct stat info {};
    if (value == nullptr || value[0] != '/' || ::stat(value, &info) != 0 ||
        !S_ISDIR(info.st_mode)) {
        return {};
    }
    return value;
}

// folder, made (0700) if it is not there, when it is then private to this user; else empty.
std::string PrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(folder) ? folder : std::string();
}

}  // namespace

std::string LocalSocketFolder() {
    if (std::string runtime = FolderIn("XDG_RUNTIME_DIR");
        !runtime.empty() && IsPrivateFolder(runtime)) {
        return runtime;
    }
    const std::string user = std::to_string(geteuid());
    std::string temporary = FolderIn("TMPDIR");
    if (temporary.empty()) temporary = "/tmp";
    if (std::string folder = PrivateFolder(temporary + "/soldaon-" + user); !folder.empty()) {
        return folder;
    }
    // Another user holds that name: a folder in the user's own cache instead.
    std::string cache = FolderIn("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::string home = FolderIn("HOME");
        if (home.empty()) return {};
        cache = home + "/.cache";
        ::mkdir(cache.c_str(), S_IRWXU);
    }
    return PrivateFolder(cache + "/soldaon-sockets-" + user);
}

LocalListener::~LocalListener() {
    Close();
}

bool LocalListener::Listen(const std::string& path) {
    // Closing comes first, so a failed call leaves the object closed even if it was listening
    // before.
    Close();
    sockaddr_un address;
    if (!AddressOf(path, address)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    auto bind = [&] {
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    };
    bool bound = bind();
    if (!bound && errno == EADDRINUSE) {
        // Take the name over only from a socket file of this user that nobody listens on.
        struct stat info {};
        const bool ours =
            ::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == geteuid();
        const int probe = ours ? Connect(address, std::chrono::steady_clock::now() +
                                                      std::chrono::milliseconds(200))
                               : -1;
        // ECONNREFUSED is how a socket file without a listener answers. Any other outcome, a
        // timeout included, leaves the file alone. errno is read before unlink can change it.
        if (ours && probe < 0 && errno == ECONNREFUSED && ::unlink(path.c_str()) == 0) {
            bound = bind();
        }
        CloseQuietly(probe);
    }
    struct stat info {};
    // The permissions are narrowed before listen, because connections are refused until then.
    // After a failure the file is removed only if this call bound it; otherwise the name belongs
    // to someone else.
    if (!bound || ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 ||
        ::lstat(path.c_str(), &info) != 0 || ::listen(fd, kBacklog) != 0) {
        if (bound) ::unlink(path.c_str());
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    device_ = info.st_dev;
    inode_ = info.st_ino;
    return true;
}

int LocalListener::Accept() {
    while (fd_ >= 0) {
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            // A client that gave up while queued yields ECONNABORTED, and the next one is tried.
            // An empty queue ends the loop with -1, since the socket does not block.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return -1;
        }
        if (PeerIsThisUser(connection)) return connection;
        ::close(connection);
    }
    return -1;
}

void LocalListener::Close() {
    if (fd_ < 0) return;
    struct stat info {};
    // The name goes before the descriptor. Closed first, the socket would refuse connections, and
    // another program's Listen could take the name over just before the unlink.
    if (::lstat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_) {
        ::unlink(path_.c_str());
    }
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

bool SendToLocalListener(const std::string& path, std::string_view bytes,
                         std::chrono::milliseconds timeout) {
    sockaddr_un address;
    if (!AddressOf(path, address)) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const int fd = Connect(address, deadline);
    if (fd < 0) return false;
    // The check precedes the first byte. With empty bytes the loop is skipped, and the result says
    // only whether a listener of this user was reached.
    bool sent = PeerIsThisUser(fd);
    size_t done = 0;
    while (sent && done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            // A send may take only part: of 1000 bytes, 600 may go now and the other 400 on the
            // next round. True means that the kernel took them all, not that the listener has read
            // them.
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            sent = WaitFor(fd, POLLOUT, deadline);
        } else {
            sent = false;
        }
    }
    ::close(fd);
    return sent;
}

}  // namespace soldaon
