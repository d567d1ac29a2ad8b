// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/LocalSocket.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

using namespace std::chrono_literals;

// Everything a connection sends until the sender closes it.
std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[256];
    for (;;) {
        pollfd watched{fd, POLLIN, 0};
        // The limit applies to each wait, not to the whole message. The marker makes a stalled
        // transfer fail the comparison instead of hanging the test or passing as a short message.
        if (::poll(&watched, 1, 2000) <= 0) return bytes + "<timeout>";
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // Zero means the sender closed; an error ends the reading too, and the bytes so far are
        // returned without a marker.
        if (n <= 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

int AcceptWithin(LocalListener& listener) {
    pollfd watched{listener.Descriptor(), POLLIN, 0};
    // Returns -1 when no connection comes in time, the value the caller's ASSERT_GE rejects, so
    // Accept is called only once one is waiting.
    if (::poll(&watched, 1, 2000) <= 0) return -1;
    return listener.Accept();
}

// A socket file bound at path and closed without removing it, as a program that ended leaves it.
void LeaveSocketFile(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying one byte less than the array holds keeps the last zero of the cleared address, so
    // the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST(LocalSocket, AMessageReachesTheListenerWholeAndTheSocketIsTheUsersAlone) {
    test::TempDir dir;
    const std::string path = dir.path() + "/s";
    LocalListener listener;
    ASSERT_TRUE(listener.Listen(path));
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    // The mask drops the file type bits; what remains must let the owner read and write and give
    // group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string message(100000, 'x');  // more than a socket buffer holds at once
    // The sender blocks until the reader drains, so the reader runs beside it.
    const pid_t child = ::fork();
    if (child == 0) _exit(SendToLocalListener(path, message, 5s) ? 0 : 1);
    const int connection = AcceptWithin(listener);
    ASSERT_GE(connection, 0);
    EXPECT_EQ(ReadAll(connection), message);
    ::close(connection);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    listener.Close();
    EXPECT_NE(::access(path.c_str(), F_OK), 0) << "the socket file outlived its listener";
    EXPECT_FALSE(SendToLocalListener(path, "a", 200ms)) << "nobody listens any more";
}

TEST(LocalSocket, ALeftoverSocketIsTakenOverButALiveListenerOrAnotherFileIsNot) {
    test::TempDir dir;
    const std::string leftover = dir.path() + "/leftover";
    LeaveSocketFile(leftover);
    LocalListener taker;
    EXPECT_TRUE(taker.Listen(leftover));

    LocalListener second;
    EXPECT_FALSE(second.Listen(leftover)) << "the name is in use by a live listener";
    // The refused attempt must not have disturbed the listener that holds the name.
    EXPECT_TRUE(taker.IsListening());

    const std::string plain = dir.path() + "/plain";
    {
        FILE* f = std::fopen(plain.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_FALSE(second.Listen(plain)) << "a file that is no socket is never removed";
    EXPECT_EQ(::access(plain.c_str(), F_OK), 0);

    // On Linux sun_path holds 108 bytes, so the 120-character name alone is too long, whatever the
    // folder's path.
    EXPECT_FALSE(second.Listen(dir.path() + "/" + std::string(120, 'n')))
        << "a path too long for a socket address";
}

TEST(LocalSocket, ClosingLeavesASuccessorsSocketAlone) {
    test::TempDir dir;
    const std::string path = dir.path() + "/s";
    LocalListener first;
    ASSERT_TRUE(first.Listen(path));
    // Unlinking removes only the name: first keeps its open socket while successor binds a new
    // file at the same path. Close must therefore not remove whatever file it finds under the
    // name.
    ASSERT_EQ(::unlink(path.c_str()), 0);  // someone cleaned up, and a new program listens
    LocalListener successor;
    ASSERT_TRUE(successor.Listen(path));
    first.Close();
    EXPECT_EQ(::access(path.c_str(), F_OK), 0);
    EXPECT_TRUE(successor.IsListening());
}

// The sockets' folder is one no other user may enter or hold: a runtime folder others may
// enter is passed over, the folder in the temporary folder is made private, and one that is
// open to others or is a link is passed over for the user's cache.
TEST(LocalSocket, TheSocketsFolderIsPrivateToTheUser) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string runtime = dir.File("runtime");
    const std::string temporary = dir.File("tmp");
    const std::string cache = dir.File("cache");
    for (const std::string& folder : {runtime, temporary, cache}) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    }
    const std::string uid = std::to_string(geteuid());
    const std::string inTemporary = temporary + "/soldaon-" + uid;
    const std::string inCache = cache + "/soldaon-sockets-" + uid;
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value != nullptr ? value : "", value != nullptr});
    }
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("TMPDIR", temporary.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);

    EXPECT_EQ(LocalSocketFolder(), runtime);
    ASSERT_EQ(::chmod(runtime.c_str(), 0755), 0);
    EXPECT_EQ(LocalSocketFolder(), inTemporary);
    struct stat info {};
    ASSERT_EQ(::lstat(inTemporary.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700U);
    // Held open to others, as another user's folder of that name would be.
    ASSERT_EQ(::chmod(inTemporary.c_str(), 0777), 0);
    EXPECT_EQ(LocalSocketFolder(), inCache);
    // A link to a private folder is no private folder.
    ASSERT_EQ(::rmdir(inTemporary.c_str()), 0);
    ASSERT_EQ(::symlink(inCache.c_str(), inTemporary.c_str()), 0);
    EXPECT_EQ(LocalSocketFolder(), inCache);

    for (const Saved& s : saved) {
        if (s.set) {
            ::setenv(s.name, s.value.c_str(), 1);
        } else {
            ::unsetenv(s.name);
        }
    }
}

}  // namespace
}  // namespace soldaon
