// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/DevicePath.h"
#include "platform/File.h"
#include "platform/FileLock.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

// Exercises opening, buffered reading and writing, length changes, renaming and error reports of
// File on real files, and the mapping of device paths to host paths. SetUp gives each fixture test
// a temporary folder and a name in it, path_, which does not exist until the test creates it.
// Expected results come from the system's own calls, from reopening the file, or from an in-memory
// copy. Opens that might block run in a forked child under a time limit.
class FileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        dir_ = folder_.path();
        path_ = dir_ + "/f.bin";
    }
    test::TempDir folder_{"soldaon-file"};
    std::string dir_;
    std::string path_;
};

TEST_F(FileTest, OpenNeverCreatesButCreateDoes) {
    File f;
    EXPECT_FALSE(f.Open(path_));
    EXPECT_FALSE(File::Exists(path_));
    ASSERT_TRUE(f.Create(path_));
    EXPECT_EQ(f.Length(), 0);
    ASSERT_TRUE(f.Close());
    EXPECT_TRUE(f.Open(path_));
}

// A failure names the file and keeps the system's reason, so that a message can say which
// file and why rather than only that something failed.
TEST_F(FileTest, AFailureNamesTheFileAndTheSystemsReason) {
    ASSERT_EQ(::mkdir((dir_ + "/folder").c_str(), 0755), 0);
    File made;
    // The file has to exist for two cases below: the cut opens it for reading, and the rename
    // would fail with ENOENT instead of EISDIR without a source.
    ASSERT_TRUE(made.Create(path_));
    ASSERT_TRUE(made.Close());
    struct Case {
        const char* what;
        std::function<Status()> call;
        std::string path;
        int16_t code;
        int systemError;
    };
    File f;
    // The calls share f and run later, in this order. The cut returns Ok when its opening fails,
    // so that a failed preparation shows up as an unexpected success instead of passing for the
    // expected error.
    const std::vector<Case> cases = {
        {"open a missing file", [&] { return f.Open(dir_ + "/missing"); }, dir_ + "/missing",
         kCannotOpen, ENOENT},
        {"open a folder", [&] { return f.OpenReadOnly(dir_ + "/folder"); }, dir_ + "/folder",
         kCannotOpen, EISDIR},
        {"create in a missing folder", [&] { return f.Create(dir_ + "/none/x"); }, dir_ + "/none/x",
         kCannotOpen, ENOENT},
        {"cut a file opened for reading",
         [&] { return f.OpenReadOnly(path_) ? f.SetLength(0) : Status::Ok(); }, path_, kWriteError,
         EBADF},
        {"remove a missing file", [&] { return File::Remove(dir_ + "/missing"); },
         dir_ + "/missing", kWriteError, ENOENT},
        {"rename onto a folder", [&] { return File::Rename(path_, dir_ + "/folder"); },
         dir_ + "/folder", kWriteError, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status status = c.call();
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.code(), c.code);
        EXPECT_EQ(status.systemError(), c.systemError);
        EXPECT_EQ(status.path(), c.path);
        EXPECT_EQ(status.ToString(), c.path + ": " + std::strerror(c.systemError));
    }
}

// Drives one File and an in-memory model through random interleaved operations and checks
// that every read and every length agrees with the model, through the buffer and on disk.
TEST_F(FileTest, InterleavedOperationsMatchAModel) {
    File f;
    ASSERT_TRUE(f.Create(path_));
    std::vector<uint8_t> model;
    int64_t pos = 0;
    // With the same library, a fixed seed repeats the same steps, so the step number in a failure
    // message leads back to the same operation.
    std::mt19937 rng(12345);
    auto pick = [&](int64_t lo, int64_t hi) {
        return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
    };
    for (int step = 0; step < 20000; ++step) {
        int op = static_cast<int>(pick(0, 9));
        int64_t size = static_cast<int64_t>(model.size());
        if (op <= 2) {  // seek somewhere, sometimes far or past the end
            // A quarter of the seeks may land up to 70000 bytes past the end. The model is not
            // resized here, so the length check after the step demands that seeking alone adds
            // nothing to the file.
            int64_t target = pick(0, 3) == 0 ? pick(0, size + 70000) : pick(0, size + 40);
            ASSERT_EQ(f.Seek(target, File::Origin::kBegin), target);
            pos = target;
        } else if (op <= 5) {  // write, small or large
            int64_t n = pick(0, 4) == 0 ? pick(1, 80000) : pick(1, 30);
            std::vector<uint8_t> data(static_cast<size_t>(n));
            for (auto& b : data) b = static_cast<uint8_t>(pick(0, 255));
            ASSERT_EQ(f.Write(data.data(), static_cast<int32_t>(n)), n);
            // A write past the end fills the gap with zeros: with 10 bytes, pos 25 and n 5 the
            // model grows to 30, and bytes 10 to 24 are 0.
            if (static_cast<int64_t>(model.size()) < pos + n)
                model.resize(static_cast<size_t>(pos + n), 0);
            std::copy(data.begin(), data.end(), model.begin() + pos);
            pos += n;
        } else if (op <= 7) {  // read, small or large
            int64_t n = pick(0, 4) == 0 ? pick(1, 80000) : pick(1, 30);
            std::vector<uint8_t> got(static_cast<size_t>(n), 0xEE);
            // Only bytes before the end can be read: with size 100 and n 30, pos 90 gives 10, and
            // pos 130 gives min(30, -30), raised to 0.
            int64_t expect = std::max<int64_t>(0, std::min<int64_t>(n, size - pos));
            ASSERT_EQ(f.Read(got.data(), static_cast<int32_t>(n)), expect) << "step " << step;
            for (int64_t i = 0; i < expect; ++i) {
                ASSERT_EQ(got[static_cast<size_t>(i)], model[static_cast<size_t>(pos + i)])
                    << "step " << step << " byte " << i;
            }
            pos += expect;
        } else if (op == 8) {  // change the length
            int64_t len = pick(0, size + 100);
            ASSERT_TRUE(f.SetLength(len));
            model.resize(static_cast<size_t>(len), 0);
            ASSERT_EQ(f.Position(), pos);
        } else {
            if (pick(0, 1) == 0) {
                ASSERT_TRUE(f.Flush());
            } else {
                ASSERT_EQ(f.Seek(0, File::Origin::kEnd), size);
                pos = size;
            }
        }
        ASSERT_EQ(f.Length(), static_cast<int64_t>(model.size())) << "step " << step;
    }
    ASSERT_TRUE(f.Close());
    File g;
    ASSERT_TRUE(g.Open(path_));
    // One byte more than expected, so that a file longer than the model gives too large a count
    // instead of being cut to fit.
    std::vector<uint8_t> disk(model.size() + 1);
    ASSERT_EQ(g.Read(disk.data(), static_cast<int32_t>(disk.size())),
              static_cast<int32_t>(model.size()));
    disk.pop_back();
    EXPECT_EQ(disk, model);
}

TEST_F(FileTest, ReadOnlyRefusesWrites) {
    {
        File f;
        ASSERT_TRUE(f.Create(path_));
        // The block ends without Close, so the destructor has to bring these bytes to disk for the
        // reading below.
        ASSERT_EQ(f.Write("abc", 3), 3);
    }
    File f;
    ASSERT_TRUE(f.OpenReadOnly(path_));
    EXPECT_EQ(f.Write("x", 1), 0);
    EXPECT_FALSE(f.SetLength(0));
    char buf[4] = {};
    EXPECT_EQ(f.Read(buf, 4), 3);
    EXPECT_STREQ(buf, "abc");
}

TEST_F(FileTest, CreateNewRefusesExistingFilesAndLinks) {
    File f;
    ASSERT_TRUE(f.CreateNew(path_));
    ASSERT_TRUE(f.Close());
    EXPECT_FALSE(f.CreateNew(path_));
    std::string link = dir_ + "/link";
    std::string target = dir_ + "/target";
    // The link points at a file that does not exist, so an opening that followed it would create
    // target, which the check below would find.
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_FALSE(f.Create(link));
    EXPECT_FALSE(f.CreateNew(link));
    EXPECT_FALSE(File::Exists(target));
    std::remove(link.c_str());
}

TEST_F(FileTest, RenameReplacesAndBackslashesSeparate) {
    File f;
    ASSERT_TRUE(f.Create(dir_ + "\\a.dat"));
    ASSERT_EQ(f.Write("new", 3), 3);
    ASSERT_TRUE(f.Close());
    // An empty file already holds the target name; the length of 3 at the end shows that the
    // renamed content took its place.
    ASSERT_TRUE(f.Create(path_));
    ASSERT_TRUE(f.Close());
    EXPECT_TRUE(File::Exists(dir_ + "/a.dat"));
    EXPECT_TRUE(File::Rename(dir_ + "\\a.dat", path_));
    EXPECT_FALSE(File::Exists(dir_ + "/a.dat"));
    ASSERT_TRUE(f.Open(path_));
    EXPECT_EQ(f.Length(), 3);
}

// Runs body in a child process and says whether it ended by itself within the time; a body
// that blocks is killed.
bool EndsWithin(std::chrono::milliseconds limit, const std::function<bool()>& body) {
    const pid_t child = fork();
    // _exit ends the child without running destructors or the rest of the test program in it.
    if (child == 0) _exit(body() ? 0 : 1);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        usleep(1000);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A FIFO, a device or a folder where a file is expected is refused at once: opening a FIFO
// for reading would otherwise wait for a writer that never comes.
TEST_F(FileTest, OnlyRegularFilesAreOpenedAndNothingWaits) {
    const std::string fifo = dir_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/null"), dir_}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(File::IsRegularOrMissing(path));
        // The result travels back as an exit code, because a failed expectation inside the child
        // would not reach the parent's test report. The 100 ms given to the lock stay far below
        // the limit of 5 s.
        EXPECT_TRUE(EndsWithin(std::chrono::seconds(5), [&] {
            File f;
            FileLock lock;
            return !f.OpenReadOnly(path) && !f.Open(path) &&
                   lock.Acquire(path, FileLock::Mode::kShared, std::chrono::milliseconds(100)) ==
                       FileLock::Result::kUnavailable;
        }));
    }
    // Creating over a FIFO neither waits nor makes it a file.
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(5), [&] {
        File f;
        return !f.Create(fifo);
    }));
    struct stat st {};
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    std::remove(fifo.c_str());
    EXPECT_TRUE(File::IsRegularOrMissing(fifo));
}

TEST(DevicePathTest, RootAndSeparators) {
    setenv("SOLDAON_DEVICE_ROOT", "/dev-root", 1);
    EXPECT_EQ(DevicePathToHost("\\Velmot.ttf"), "/dev-root/Velmot.ttf");
    // A path that starts with a slash counts as a host path already: the root is left off and only
    // the backslash changes.
    EXPECT_EQ(DevicePathToHost("/home/u/dic\\HanjaDic.dat"), "/home/u/dic/HanjaDic.dat");
    // Each backslash is turned on its own, so two in a row give two slashes.
    EXPECT_EQ(DevicePathToHost("/home/u/dic\\\\WordDic.dat"), "/home/u/dic//WordDic.dat");
    EXPECT_EQ(DevicePathToHost("tmp.idx"), "tmp.idx");
    unsetenv("SOLDAON_DEVICE_ROOT");
}

}  // namespace
}  // namespace soldaon
