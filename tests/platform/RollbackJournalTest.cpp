// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/RollbackJournal.h"
#include "tests/support/DictionaryFixture.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::WriteBytes;

class RollbackJournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        paths_ = {folder_.File("a.dat"), folder_.File("b.dat")};
        journal_ = folder_.File("a.jnl");
        WriteBytes(paths_[0], Bytes(100, 0xAA));
        WriteBytes(paths_[1], Bytes(50, 0xBB));
        original_ = {ReadBytes(paths_[0]), ReadBytes(paths_[1])};
    }

    // Overwrites, cuts, grows and overwrites again through two guarded files, the way the
    // engine's actions do, and leaves them open.
    void Change(RollbackJournal& journal, File& a, File& b) {
        ASSERT_TRUE(a.Open(paths_[0]));
        ASSERT_TRUE(b.Open(paths_[1]));
        ASSERT_TRUE(journal.Begin({&a, &b}, paths_));
        ASSERT_TRUE(journal.LimitLength(0, 100));
        ASSERT_TRUE(journal.LimitLength(1, 80));
        const Bytes ones(40, 1);
        ASSERT_EQ(a.Seek(10, File::Origin::kBegin), 10);
        ASSERT_EQ(a.Write(ones.data(), 40), 40);
        ASSERT_TRUE(a.Flush());
        ASSERT_EQ(a.Seek(30, File::Origin::kBegin), 30);  // partly kept already
        ASSERT_EQ(a.Write(ones.data(), 40), 40);
        ASSERT_TRUE(a.SetLength(60));  // cuts kept and unkept bytes
        ASSERT_EQ(a.Seek(0, File::Origin::kEnd), 60);
        ASSERT_EQ(a.Write(ones.data(), 40), 40);  // grows past the old end again
        ASSERT_TRUE(a.Flush());
        ASSERT_TRUE(b.SetLength(20));
        ASSERT_TRUE(b.SetLength(80));
        ASSERT_EQ(b.Seek(70, File::Origin::kBegin), 70);
        ASSERT_EQ(b.Write(ones.data(), 10), 10);
        ASSERT_TRUE(b.Flush());
        EXPECT_NE(ReadBytes(paths_[0]), original_[0]);
    }

    std::vector<Bytes> Now() const { return {ReadBytes(paths_[0]), ReadBytes(paths_[1])}; }

    test::TempDir folder_;
    std::vector<std::string> paths_;
    std::string journal_;
    std::vector<Bytes> original_;
};

// A file is replaced whole only when it has one name: swapping names would cut a hard link
// off the file it shares, and turn a symbolic link into a file of its own.
TEST_F(RollbackJournalTest, OnlyAFileWithOneNameIsReplacedAndItKeepsItsPermissions) {
    ASSERT_EQ(::chmod(paths_[0].c_str(), 0600), 0);
    const std::string other = folder_.File("other.dat");
    struct Case {
        const char* name;
        int (*make)(const char* target, const char* name);  // a second name, or none
        bool replaced;
    };
    const Case cases[] = {
        {"one name", nullptr, true},
        {"a hard link beside it", ::link, false},
        {"reached through a symbolic link", ::symlink, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(paths_[0], original_[0]);
        std::remove(other.c_str());
        std::string path = paths_[0];
        if (c.make != nullptr) {
            ASSERT_EQ(c.make(paths_[0].c_str(), other.c_str()), 0);
            if (c.make == ::symlink) path = other;  // the journal is handed the link's name
        }
        const std::vector<std::string> paths = {path, paths_[1]};
        RollbackJournal journal(journal_);
        File a;
        File b;
        ASSERT_TRUE(a.Open(path));
        ASSERT_TRUE(b.Open(paths_[1]));
        ASSERT_TRUE(journal.Begin({&a, &b}, paths));
        File* replacement = journal.Replace(0);
        ASSERT_EQ(replacement != nullptr, c.replaced);
        if (replacement == nullptr) {
            EXPECT_FALSE(File::Exists(RollbackJournal::ReplacementPath(path)));
            journal.Abandon();
            continue;
        }
        ASSERT_TRUE(journal.KeepAhead({{1, 0, 10}}));
        const Bytes fresh(120, 0x5A);
        ASSERT_EQ(replacement->Write(fresh.data(), 120), 120);
        ASSERT_TRUE(journal.Commit());
        ASSERT_TRUE(a.Close());
        ASSERT_TRUE(b.Close());
        EXPECT_EQ(ReadBytes(paths_[0]), fresh);
        EXPECT_FALSE(File::Exists(RollbackJournal::ReplacementPath(path)));
        EXPECT_FALSE(RollbackJournal::Present(journal_));
        struct stat st {};
        ASSERT_EQ(::stat(paths_[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

TEST_F(RollbackJournalTest, CommitKeepsTheChangeAndLeavesNoJournal) {
    RollbackJournal journal(journal_);
    File a;
    File b;
    ASSERT_NO_FATAL_FAILURE(Change(journal, a, b));
    const std::vector<Bytes> changed = Now();
    ASSERT_TRUE(journal.Commit());
    ASSERT_TRUE(a.Close());
    ASSERT_TRUE(b.Close());
    EXPECT_EQ(Now(), changed);
    EXPECT_FALSE(RollbackJournal::Present(journal_));  // left empty for the next change
    EXPECT_EQ(RollbackJournal::Recover(journal_, paths_), RollbackJournal::Recovery::kNone);
    EXPECT_EQ(Now(), changed);
}

TEST_F(RollbackJournalTest, RollbackAndRecoverPutEveryByteAndLengthBack) {
    for (const bool inProcess : {true, false}) {
        SCOPED_TRACE(inProcess ? "rolled back by the program" : "recovered at the next opening");
        WriteBytes(paths_[0], original_[0]);
        WriteBytes(paths_[1], original_[1]);
        RollbackJournal journal(journal_);
        File a;
        File b;
        ASSERT_NO_FATAL_FAILURE(Change(journal, a, b));
        ASSERT_TRUE(a.Close());
        ASSERT_TRUE(b.Close());
        if (inProcess) {
            EXPECT_TRUE(journal.Rollback());
        } else {
            journal.Abandon();  // the program stops here
            EXPECT_TRUE(File::Exists(journal_));
            EXPECT_EQ(RollbackJournal::Examine(journal_, paths_), RollbackJournal::Found::kHot);
            EXPECT_EQ(RollbackJournal::Recover(journal_, paths_),
                      RollbackJournal::Recovery::kRolledBack);
        }
        EXPECT_EQ(Now(), original_);
        EXPECT_FALSE(RollbackJournal::Present(journal_));
    }
}

// What a stop leaves in the journal itself: a record cut short covers no write that happened
// and is ignored with everything after it; a header that does not check means nothing was
// changed, and the journal is removed without touching the files.
TEST_F(RollbackJournalTest, TornJournalsAreReadUpToTheirLastWholeRecord) {
    RollbackJournal journal(journal_);
    File a;
    File b;
    ASSERT_NO_FATAL_FAILURE(Change(journal, a, b));
    ASSERT_TRUE(a.Close());
    ASSERT_TRUE(b.Close());
    journal.Abandon();
    const Bytes whole = ReadBytes(journal_);
    const std::vector<Bytes> changed = Now();

    // The last record cut: it kept the bytes of b's cut, which therefore never happened (a
    // record is synced before the change it covers), nor anything after it; every earlier
    // record is played back.
    WriteBytes(journal_, Bytes(whole.begin(), whole.end() - 3));
    WriteBytes(paths_[1], original_[1]);
    EXPECT_EQ(RollbackJournal::Recover(journal_, paths_), RollbackJournal::Recovery::kRolledBack);
    EXPECT_EQ(Now(), original_);

    for (const Bytes& cold : {Bytes(), Bytes(whole.begin(), whole.begin() + 10), [&] {
                                  Bytes flipped = whole;
                                  flipped[5] ^= 1;  // the header's check fails
                                  return flipped;
                              }()}) {
        WriteBytes(paths_[0], changed[0]);
        WriteBytes(journal_, cold);
        EXPECT_EQ(RollbackJournal::Recover(journal_, paths_), RollbackJournal::Recovery::kNone);
        EXPECT_EQ(ReadBytes(paths_[0]), changed[0]);
        EXPECT_FALSE(File::Exists(journal_));
    }
}

// Files put in the place of the guarded ones after the stop (a backup restored) are not the
// journal's: it is set aside, never played back into them, whether the other file is longer
// than the change could make it, as long with other bytes, or a new file under the name.
TEST_F(RollbackJournalTest, AJournalOfOtherFilesIsSetAsideAndNeverPlayedBack) {
    struct Restore {
        const char* name;
        Bytes bytes;
        bool renamed;
    };
    Bytes longer = original_[0];
    longer.resize(400, 0xAA);
    const Restore restores[] = {
        {"a longer file copied over", longer, false},
        {"as long, other bytes", Bytes(100, 0xAC), false},
        {"a new file renamed into place", Bytes(100, 0xAD), true},
    };
    for (const Restore& restore : restores) {
        SCOPED_TRACE(restore.name);
        WriteBytes(paths_[0], original_[0]);
        WriteBytes(paths_[1], original_[1]);
        RollbackJournal journal(journal_);
        File a;
        File b;
        ASSERT_NO_FATAL_FAILURE(Change(journal, a, b));
        ASSERT_TRUE(a.Close());
        ASSERT_TRUE(b.Close());
        journal.Abandon();
        const Bytes stopped = ReadBytes(journal_);
        if (restore.renamed) {
            WriteBytes(paths_[0] + ".tmp", restore.bytes);
            ASSERT_EQ(std::rename((paths_[0] + ".tmp").c_str(), paths_[0].c_str()), 0);
        } else {
            WriteBytes(paths_[0], restore.bytes);
        }
        const std::vector<Bytes> restored = Now();
        EXPECT_EQ(RollbackJournal::Examine(journal_, paths_), RollbackJournal::Found::kStale);
        EXPECT_EQ(RollbackJournal::Recover(journal_, paths_), RollbackJournal::Recovery::kSetAside);
        EXPECT_EQ(Now(), restored);
        EXPECT_FALSE(File::Exists(journal_));
        EXPECT_EQ(ReadBytes(RollbackJournal::SetAsidePath(journal_)), stopped);
        EXPECT_EQ(RollbackJournal::Recover(journal_, paths_), RollbackJournal::Recovery::kNone);
    }
}

// A moved range is undone from any mix of units as they were and units wholly moved (what a
// power cut may leave of writes that begin and end at unit boundaries), for a move up and a
// move down; a unit that is neither cannot be told, and the recovery fails with the journal
// kept for another try.
TEST_F(RollbackJournalTest, AMovedRangeIsUndoneFromAnyMixOfMovedUnits) {
    constexpr int64_t kUnit = RollbackJournal::kShiftUnit;
    constexpr int64_t kFrom = kUnit;
    constexpr int64_t kTo = 16 * kUnit + 300;  // a short last unit
    Bytes start(static_cast<size_t>(kTo + kUnit));
    std::mt19937 rng(7);
    for (uint8_t& b : start) b = static_cast<uint8_t>(rng());
    for (const int32_t shift : {19, -19}) {
        SCOPED_TRACE("shift " + std::to_string(shift));
        Bytes moved = start;
        for (int64_t b = kFrom; b < kTo; ++b)
            moved[static_cast<size_t>(b)] = start[static_cast<size_t>(b - shift)];
        WriteBytes(paths_[0], start);
        {
            RollbackJournal journal(journal_);
            File a;
            ASSERT_TRUE(a.Open(paths_[0]));
            ASSERT_TRUE(journal.Begin({&a}, {paths_[0]}));
            ASSERT_TRUE(journal.KeepAhead({}, {{0, kFrom, kTo, shift}}));
            ASSERT_TRUE(a.Close());
            journal.Abandon();
        }
        const Bytes hot = ReadBytes(journal_);
        EXPECT_LT(hot.size(), static_cast<size_t>((kTo - kFrom) / 10));  // not the range's bytes
        for (int trial = 0; trial < 20; ++trial) {
            Bytes mixed = start;
            for (int64_t u = kFrom; u < kTo; u += kUnit) {
                if (rng() % 2 == 0) continue;
                std::copy(moved.begin() + u, moved.begin() + std::min(u + kUnit, kTo),
                          mixed.begin() + u);
            }
            WriteBytes(paths_[0], mixed);
            WriteBytes(journal_, hot);
            EXPECT_EQ(RollbackJournal::Recover(journal_, {paths_[0]}),
                      RollbackJournal::Recovery::kRolledBack);
            ASSERT_EQ(ReadBytes(paths_[0]), start);
        }
        Bytes torn = moved;
        std::copy(start.begin() + 3 * kUnit, start.begin() + 3 * kUnit + kUnit / 2,
                  torn.begin() + 3 * kUnit);
        WriteBytes(paths_[0], torn);
        WriteBytes(journal_, hot);
        EXPECT_EQ(RollbackJournal::Recover(journal_, {paths_[0]}),
                  RollbackJournal::Recovery::kFailed);
        EXPECT_EQ(ReadBytes(journal_), hot);
    }
}

}  // namespace
}  // namespace soldaon
