// Crash stops: a registration, a deletion, the rebuild of a stale index and a pack are each
// stopped at every single change they make to the disk (the tests' file layer refuses every
// change after the n-th, FileFaults.h), for every n. After each stop the files are opened as
// the pages open them, which runs whatever repair the engine makes by itself; then every word
// that was there before must still be there with its text, the interrupted entry must be
// wholly there or wholly absent, the files must be sound, and a further registration must
// work.
#include <filesystem>
#include <map>

#include "StoreFixture.h"
#include "WordFiles.h"
#include "platform/CodePage949.h"
#include "platform/FileFaults.h"

namespace soldaon {
namespace {

using testing::Bytes;
using testing::CheckWordFiles;
using testing::WordFilesReport;
using testing::WordPaths;
using testing::WordSession;
using Entries = std::multimap<std::string, std::string>;

std::string Cp(const char16_t* text) {
    return cp949::Encode(text);
}

class CrashStopTest : public testing::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        paths_ = {Path("WordDic.dat"), Path("WordDic.idx"), Path("WordDic.mem")};
    }
    void TearDown() override {
        faults::AllowAllChanges();
        TempDirTest::TearDown();
    }

    // A dictionary of a dozen words, texts of one to four blocks; with holes, when asked, in
    // the table's and the memo file's free chains.
    void MakeDictionary(bool withHoles) {
        WriteFile(paths_.dat, {});
        WriteFile(paths_.mem, {});
        std::filesystem::remove(paths_.idx);
        // Not in key order, so that the table's slot order is not the index order.
        const char16_t* words[] = {u"마음", u"가방", u"하늘", u"다리", u"한자", u"바다",
                                   u"가나", u"아이", u"자리", u"나라", u"학교", u"사람"};
        int i = 0;
        for (const char16_t* w : words) {
            WordSession s(paths_);
            ASSERT_TRUE(s.ok());
            std::string text = Cp(u"漢字@") + std::string(static_cast<size_t>(i * 9), 'x');
            ASSERT_GE(s.Add(Cp(w), text), 8);
            ++i;
        }
        if (withHoles) {
            for (int32_t p : {9, 4, 1}) {
                WordSession s(paths_);
                ASSERT_TRUE(s.DeleteAt(p));
            }
        }
        Save();
    }
    void Save() {
        saved_ = {ReadFile(paths_.dat), ReadFile(paths_.idx), ReadFile(paths_.mem)};
        before_ = CheckWordFiles(paths_).entries;
    }
    void Restore() {
        WriteFile(paths_.dat, saved_[0]);
        WriteFile(paths_.idx, saved_[1]);
        WriteFile(paths_.mem, saved_[2]);
        std::filesystem::remove(Path("tmp.idx"));
    }

    // Runs action once per crash point n = 0, 1, ... until it runs through without a stop.
    // After each stop the files are opened as the pages open them and checked: they must hold
    // exactly `before` or exactly `after` (when given), be sound, and take a new word.
    template <typename Action>
    void StopAtEveryChange(Action action, const Entries* after, int64_t blocksInFlight) {
        int64_t stops = 0;
        for (int64_t n = 0;; ++n) {
            SCOPED_TRACE("stopped after change " + std::to_string(n));
            Restore();
            faults::StopChangesAfter(n);
            action();
            const bool stopped = faults::ChangesStopped();
            faults::AllowAllChanges();
            if (!stopped) break;
            ++stops;
            {
                WordSession reopened(paths_);
                ASSERT_TRUE(reopened.ok());
            }
            WordFilesReport report = CheckWordFiles(paths_);
            ASSERT_TRUE(report.faults.empty()) << Describe(report);
            if (after == nullptr || report.entries != *after) {
                ASSERT_EQ(report.entries, before_) << "neither before nor after the action";
            }
            // Only the blocks of the text being stored or freed may be left outside both the
            // free chain and every text.
            ASSERT_LE(report.unreachableBlocks, blocksInFlight);
            {
                WordSession s(paths_);
                ASSERT_TRUE(s.ok());
                ASSERT_GE(s.Add(Cp(u"가가"), Cp(u"家家@")), 8);
            }
            WordFilesReport more = CheckWordFiles(paths_);
            ASSERT_TRUE(more.faults.empty()) << Describe(more);
            ASSERT_EQ(more.entries.count(Cp(u"가가")), 1u);
        }
        EXPECT_GT(stops, 0);
        RecordProperty("crash_points", static_cast<int>(stops));
    }

    WordPaths paths_;
    std::vector<Bytes> saved_;
    Entries before_;
};

// Blocks a memo text of this many bytes takes.
int64_t BlocksOf(const std::string& text) {
    return std::max<int64_t>(1, (static_cast<int64_t>(text.size()) + 27) / 28);
}

struct Start {
    const char* name;
    bool withHoles;
};
const Start kStarts[] = {{"no free slot or block", false}, {"free slots and blocks", true}};

TEST_F(CrashStopTest, RegistrationIsWhollyThereOrWhollyAbsent) {
    struct NewWord {
        const char* name;
        const char16_t* word;
        std::string text;
    };
    const NewWord newWords[] = {
        {"one block, mid-index", u"나비", Cp(u"蝶@")},
        {"four blocks, near the start", u"가게", Cp(u"家@") + std::string(100, 'y')},
        {"three blocks, after every word", u"힘", Cp(u"力@") + std::string(60, 'z')},
    };
    for (const Start& start : kStarts) {
        for (const NewWord& w : newWords) {
            SCOPED_TRACE(std::string(start.name) + ", adding: " + w.name);
            MakeDictionary(start.withHoles);
            Entries after = before_;
            after.emplace(Cp(w.word), w.text);
            StopAtEveryChange(
                [&] {
                    WordSession s(paths_);
                    if (s.ok()) s.Add(Cp(w.word), w.text);
                },
                &after, BlocksOf(w.text));
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(CrashStopTest, DeletionIsWhollyDoneOrNotAtAll) {
    for (const Start& start : kStarts) {
        for (int32_t p : {0, 5, -1}) {  // -1: the last entry
            SCOPED_TRACE(std::string(start.name) + ", deleting entry " + std::to_string(p));
            MakeDictionary(start.withHoles);
            int32_t at = p;
            Entries after = before_;
            int64_t blocks = 0;
            {
                WordSession s(paths_);
                ASSERT_TRUE(s.ok());
                if (at < 0) at = s.table().RecCount() - 1;
                ASSERT_EQ(s.table().FindRec(0, at), 0);
                std::string word = s.table().Field(0)->GetText();
                auto range = after.equal_range(word);
                ASSERT_NE(range.first, range.second);
                // Equal words are not deleted here, so the word names its entry.
                ASSERT_EQ(std::next(range.first), range.second);
                blocks = BlocksOf(range.first->second);
                after.erase(range.first);
            }
            StopAtEveryChange(
                [&] {
                    WordSession s(paths_);
                    if (s.ok()) s.DeleteAt(at);
                },
                &after, blocks);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(CrashStopTest, RebuildOfAStaleIndexLosesNothing) {
    for (const Start& start : kStarts) {
        for (bool empty : {true, false}) {
            SCOPED_TRACE(std::string(start.name) + (empty ? ", index empty" : ", index short"));
            MakeDictionary(start.withHoles);
            if (empty) {
                saved_[1].clear();
            } else {
                saved_[1].resize(saved_[1].size() - 2 * testing::kWordRecordSize);
            }
            StopAtEveryChange([&] { WordSession s(paths_); }, nullptr, 0);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(CrashStopTest, PackLosesNothing) {
    MakeDictionary(true);
    StopAtEveryChange(
        [&] {
            WordSession s(paths_);
            if (s.ok()) s.table().Pack(0);
        },
        nullptr, 0);
}

}  // namespace
}  // namespace soldaon
