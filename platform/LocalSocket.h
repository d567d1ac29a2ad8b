// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>
#include <string_view>

// Unix-domain stream sockets between the programs of one user, named by a file path.
//
// Only the user's own programs meet: the socket file is made readable and writable by its
// owner alone, and every connection is checked on both ends (SO_PEERCRED) to come from a
// process of the same user; another user's connection is closed unread, and a listener of
// another user is never written to. Descriptors are close-on-exec and non-blocking, writes
// never raise SIGPIPE, nothing throws.
namespace soldaon {

// The folder for the user's sockets, a folder of this user's that no other user may enter, so
// that no one else can take a socket's name before the user's program does:
// $XDG_RUNTIME_DIR when it is such a folder, else the folder soldaon-UID in $TMPDIR (or /tmp),
// made with mode 0700 when it is not there; when another user holds that name, the folder
// soldaon-sockets-UID in $XDG_CACHE_HOME (or ~/.cache). Empty when there is none of them.
std::string LocalSocketFolder();

// A listening socket. It owns its descriptor and the socket file it bound: Close (and the
// destructor) closes the one and removes the other, unless another program has put a socket
// of its own at that path since.
class LocalListener {
  public:
    LocalListener() = default;
    ~LocalListener();
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    // Listens at path. A socket file already there that belongs to this user and that no
    // program listens on (left by a program that ended without closing it) is taken over.
    // False when path is too long for a socket address, another program listens there, or
    // the socket cannot be made.
    bool Listen(const std::string& path);
    bool IsListening() const { return fd_ >= 0; }
    // The listening descriptor, for an event loop to watch for readability; -1 when closed.
    int Descriptor() const { return fd_; }
    // Accepts one waiting connection: its descriptor, which the caller then owns and closes;
    // -1 when none is waiting. Connections of other users are closed and skipped.
    int Accept();
    void Close();

  private:
    int fd_ = -1;
    std::string path_;
    unsigned long long device_ = 0;  // the bound socket file's identity, to remove only it
    unsigned long long inode_ = 0;
};

// Connects to the listener at path and writes bytes whole, then closes, all within timeout.
// True when every byte went to a listener of this user.
bool SendToLocalListener(const std::string& path, std::string_view bytes,
                         std::chrono::milliseconds timeout);

}  // namespace soldaon
