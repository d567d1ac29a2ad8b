// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/File.h"
#include "platform/FileFaults.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

// A disk that refuses a write: the failure that the flush, the sync and the opening report
// is the full disk's, and it names the file, even when the refused bytes left the buffer
// earlier than the call that reports them.
TEST(FileFailureTest, AFullDiskIsReportedWithItsReasonAndTheFile) {
    test::TempDir folder("soldaon-file-failure");
    ASSERT_TRUE(folder.ok());
    const std::string path = folder.path() + "/full.bin";
    File f;
    ASSERT_TRUE(f.Create(path));
    const char bytes[] = "some bytes that will not fit";
    ASSERT_EQ(f.Write(bytes, sizeof bytes), static_cast<int32_t>(sizeof bytes));
    EXPECT_TRUE(f.Failure().ok());

    faults::RefuseOnlyChange(0);
    const Status flushed = f.Flush();
    faults::AllowAllChanges();
    ASSERT_FALSE(flushed.ok());
    EXPECT_EQ(flushed.code(), kWriteError);
    EXPECT_EQ(flushed.systemError(), ENOSPC);
    EXPECT_EQ(flushed.path(), path);
    EXPECT_EQ(flushed.Reason(), std::strerror(ENOSPC));

    // Later calls that succeed on their own still report the lost write, and why.
    const Status synced = f.Sync();
    EXPECT_EQ(synced.systemError(), ENOSPC);
    EXPECT_EQ(synced.path(), path);
    EXPECT_EQ(f.Failure().systemError(), ENOSPC);
    EXPECT_TRUE(f.Close().ok());
    // A new opening starts clean.
    ASSERT_TRUE(f.Open(path));
    EXPECT_TRUE(f.Failure().ok());
}

TEST(FileFailureTest, ASuccessCarriesNothingAndAFailureKeepsItsDetailsThroughCopies) {
    const Status ok;
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.code(), kOk);
    EXPECT_EQ(ok.systemError(), 0);
    EXPECT_TRUE(ok.path().empty());
    EXPECT_TRUE(ok.WithCode(kReadError).ok());
    EXPECT_EQ(ok.ToString(), "OK");

    Status failed = Status::Error(kWriteError, EIO, "\\a\\b.dat");
    const Status copy = failed;
    failed = Status::Ok();
    EXPECT_TRUE(failed.ok());
    EXPECT_EQ(copy.code(), kWriteError);
    EXPECT_EQ(copy.WithCode(kCannotCreateIndex).code(), kCannotCreateIndex);
    EXPECT_EQ(copy.WithCode(kCannotCreateIndex).systemError(), EIO);
    EXPECT_EQ(copy.WithPath("\\other").path(), "\\a\\b.dat");
    EXPECT_EQ(Status::Error(kReadError).WithPath("\\other").path(), "\\other");
    // No code for a failure is taken as a success.
    EXPECT_FALSE(Status::Error(kOk).ok());
    // Without a system error the engine's text stands for the reason.
    EXPECT_EQ(Status::Error(kReadError).ToString(), "Data reading error!");
}

}  // namespace
}  // namespace soldaon
