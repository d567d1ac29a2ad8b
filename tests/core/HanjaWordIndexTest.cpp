// SPDX-License-Identifier: MIT
// The words-with index beside changes, other programs and power cuts:
// - it follows registrations, deletions and imports through its log, giving what an index
//   made afresh gives, without being made again; a change the log missed makes it again;
// - programs that look up, change and make it again at once all get right answers;
// - what a stopped build leaves is removed by the next, and nothing is written through a link;
// - a power cut at any point of a build leaves an index that gives right answers (with the
//   tests' file layer, platform/FileFaults.h).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/words/HanjaWordIndex.h"
#include "core/words/WordDictionary.h"
#include "platform/CodePage949.h"
#include "platform/FileFaults.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/FolderSnapshot.h"

namespace soldaon {
namespace {

using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;
using Listing = std::vector<std::u16string>;  // "word form" per line, in order

const std::u16string kHanja = u"一二三四五六七八九十";
const std::u16string kSyllables = u"일이삼사오육칠팔구십";

// Two-syllable and three-syllable words of the ten hanja, in no order.
std::vector<test::WordRecord> Records() {
    std::vector<test::WordRecord> records;
    for (size_t a = 0; a < 10; ++a) {
        for (size_t b = 0; b < 10; b += 3) {
            std::u16string word{kSyllables[a], kSyllables[b]};
            std::u16string form{kHanja[a], kHanja[b]};
            records.push_back({word, form + u"@뜻"});
            if ((a + b) % 4 == 0)
                records.push_back({word + kSyllables[a], form + kHanja[a] + u"@"});
        }
    }
    return records;
}

Listing ListOf(HanjaWordIndex& index, char32_t c) {
    std::vector<WordUse> words;
    EXPECT_EQ(index.WordsWith(c, words), HanjaWordIndex::Status::kOk);
    Listing out;
    for (const WordUse& w : words) out.push_back(w.word + u' ' + w.form);
    return out;
}

// What an index made afresh from the dictionary files of dir gives for every hanja.
std::map<char32_t, Listing> Fresh(const std::string& dir) {
    test::TempDir copy;
    for (const char* name : {"WordDic.dat", "WordDic.idx", "WordDic.mem"}) {
        std::filesystem::copy_file(dir + "/" + name, copy.File(name));
    }
    HanjaWordIndex index(copy.dir());
    std::map<char32_t, Listing> all;
    for (char16_t c : kHanja) all[c] = ListOf(index, c);
    return all;
}

std::string Pointer(const test::TempDir& folder) {
    const test::Bytes bytes = test::ReadBytes(folder.File("WordHanja.cur"));
    return std::string(bytes.begin(), bytes.end());
}

// The names of the folder that are not the dictionary's.
std::vector<std::string> SideNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("WordDic.", 0) != 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class HanjaWordIndexTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder_.path(), Records()));
    }
    void TearDown() override { faults::AllowAllChanges(); }
    WordDictionaryPaths Paths() const { return WordDictionaryPaths::In(folder_.dir()); }

    test::TempDir folder_;
};

TEST_F(HanjaWordIndexTest, FollowsEveryChangeAsAFreshIndexWouldWithoutBeingMadeAgain) {
    HanjaWordIndex index(folder_.dir());
    ASSERT_EQ(ListOf(index, U'一'), Fresh(folder_.path())[U'一']);
    const std::string made = Pointer(folder_);

    struct Change {
        const char* name;
        void (*run)(WordDictionary&);
    };
    const Change changes[] = {
        {"registration",
         [](WordDictionary& d) {
             ASSERT_EQ(d.AddEntry(u"일일일일", u"一一一一", u"새"), WordStatus::kOk);
         }},
        {"deletion", [](WordDictionary& d) { ASSERT_EQ(d.DeleteEntry(0), WordStatus::kOk); }},
        {"registration into the freed slot",
         [](WordDictionary& d) { ASSERT_EQ(d.AddEntry(u"구십", u"九十", u""), WordStatus::kOk); }},
        {"import",
         [](WordDictionary& d) {
             std::vector<NewWordEntry> entries;
             for (size_t a = 0; a < 10; ++a) {
                 entries.push_back({std::u16string{kSyllables[a], u'오', u'오'},
                                    std::u16string{kHanja[a], u'五', u'五'}, u"들임"});
             }
             ASSERT_EQ(d.AddEntries(entries), WordStatus::kOk);
         }},
        {"import in bounded memory",
         [](WordDictionary& d) {
             // Entries in index order: one word, its forms in the order to keep.
             struct Source : SortedEntrySource {
                 int n = 0;
                 int Next(std::string& word, std::string& text) override {
                     if (n == 3) return 0;
                     word = cp949::Encode(u"칠칠");
                     text = cp949::Encode(n++ == 1 ? u"七一@" : u"七七@");
                     return 1;
                 }
             } source;
             ASSERT_EQ(d.AddSortedEntries(source, 3, 30), WordStatus::kOk);
         }},
        {"two changes in one opening",
         [](WordDictionary& d) {
             ASSERT_EQ(d.AddEntry(u"삼삼", u"三三", u""), WordStatus::kOk);
             ASSERT_EQ(d.DeleteEntry(3), WordStatus::kOk);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        {
            WordDictionary words(Paths());
            ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
            ASSERT_NO_FATAL_FAILURE(change.run(words));
        }
        const std::map<char32_t, Listing> fresh = Fresh(folder_.path());
        // A new object, as a new program, and the one that made the index.
        HanjaWordIndex other(folder_.dir());
        for (char16_t c : kHanja) {
            EXPECT_EQ(ListOf(other, c), fresh.at(c)) << static_cast<int>(c);
            EXPECT_EQ(ListOf(index, c), fresh.at(c)) << static_cast<int>(c);
        }
        EXPECT_EQ(Pointer(folder_), made);
    }
}

TEST_F(HanjaWordIndexTest, AChangeTheLogMissedMakesTheIndexAgain) {
    HanjaWordIndex index(folder_.dir());
    ListOf(index, U'一');
    const std::string made = Pointer(folder_);
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        ASSERT_EQ(words.AddEntry(u"일일", u"一一", u""), WordStatus::kOk);
    }
    // The log's last step cut short, as a stop in its writing leaves it.
    std::string log;
    for (const std::string& name : SideNames(folder_.path())) {
        if (name.ends_with(".log")) log = folder_.File(name);
    }
    ASSERT_FALSE(log.empty());
    std::filesystem::resize_file(log, std::filesystem::file_size(log) - 3);
    EXPECT_EQ(ListOf(index, U'一'), Fresh(folder_.path())[U'一']);
    EXPECT_NE(Pointer(folder_), made);
}

// A log grown past what a lookup should merge is folded into a new index: by the lookup that
// may build, while one that may not (the window's thread) reports that the index must be made.
TEST_F(HanjaWordIndexTest, ALongLogIsFoldedIntoANewIndex) {
    HanjaWordIndex index(folder_.dir());
    const size_t before = ListOf(index, U'一').size();
    const std::string made = Pointer(folder_);
    {
        WordDictionary words(Paths());
        ASSERT_EQ(words.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        ASSERT_EQ(words.AddEntries(std::vector<NewWordEntry>(200001, {u"일일", u"一一", u""})),
                  WordStatus::kOk);
    }
    HanjaWordIndex window(folder_.dir());
    window.SetBuildsWhenNeeded(false);
    std::vector<WordUse> words;
    EXPECT_EQ(window.WordsWith(U'一', words), HanjaWordIndex::Status::kNotReady);
    EXPECT_EQ(ListOf(index, U'一').size(), before + 200001);
    EXPECT_NE(Pointer(folder_), made);
    for (const std::string& name : SideNames(folder_.path())) EXPECT_FALSE(name.ends_with(".log"));
    EXPECT_EQ(window.WordsWith(U'一', words), HanjaWordIndex::Status::kOk);
}

// Leftovers of stopped builds and of the layout before generations go with the next build;
// a link at a name the build writes is neither followed nor replaced.
TEST_F(HanjaWordIndexTest, TheNextBuildRemovesLeftoversAndNeverWritesThroughALink) {
    for (const char* name : {"WordHanja.dat.new", "WordHanja.idx.new.77-0", "WordHanja.dat",
                             "WordHanja.idx", "WordHanja-77-1-0.dat", "WordHanja-77-1-0.log"}) {
        test::WriteBytes(folder_.File(name), test::Bytes(40, 1));
    }
    HanjaWordIndex index(folder_.dir());
    ASSERT_EQ(index.Rebuild(), HanjaWordIndex::Status::kOk);
    std::vector<std::string> names = SideNames(folder_.path());
    ASSERT_EQ(names.size(), 5u) << ::testing::PrintToString(names);
    EXPECT_EQ(names[0].rfind("WordHanja-", 0), 0u);  // the generation's table and index
    EXPECT_EQ(names[1].rfind("WordHanja-", 0), 0u);
    EXPECT_EQ(names[2], "WordHanja.build");
    EXPECT_EQ(names[3], "WordHanja.cur");
    EXPECT_EQ(names[4], "WordHanja.lock");

    const test::Bytes kept = {'k', 'e', 'e', 'p'};
    test::WriteBytes(folder_.File("elsewhere"), kept);
    std::filesystem::remove(folder_.File("WordHanja.cur"));
    ASSERT_EQ(::symlink(folder_.File("elsewhere").c_str(), folder_.File("WordHanja.cur").c_str()),
              0);
    EXPECT_EQ(index.Rebuild(), HanjaWordIndex::Status::kIndexError);
    EXPECT_EQ(test::ReadBytes(folder_.File("elsewhere")), kept);
    EXPECT_TRUE(std::filesystem::is_symlink(folder_.File("WordHanja.cur")));
}

std::u16string Syllable(int n) {
    return std::u16string(1, static_cast<char16_t>(u'가' + n));
}

// The generations whose files the folder holds, and whether a side file of a build is there.
size_t Generations(const std::string& dir, bool& sideFiles) {
    std::vector<std::string> generations;
    sideFiles = false;
    for (const std::string& name : SideNames(dir)) {
        if (name.find(".new") != std::string::npos || name.rfind("tmp.idx", 0) == 0) {
            sideFiles = true;
        }
        if (name.rfind("WordHanja-", 0) != 0) continue;
        const std::string generation = name.substr(0, name.rfind('.'));
        if (std::find(generations.begin(), generations.end(), generation) == generations.end()) {
            generations.push_back(generation);
        }
    }
    return generations.size();
}

// Eight programs at once, each several times: readers of 一 (whose words no one changes), a
// writer that registers words of 九 and checks its own words each time, and programs that
// make the index again. Every answer is the right one (the words of 一 compared as a set:
// their order follows how many words use each of their characters, 九 among them).
TEST_F(HanjaWordIndexTest, ProgramsLookingUpChangingAndRebuildingAtOnceGetRightAnswers) {
    Listing ones = Fresh(folder_.path())[U'一'];
    std::sort(ones.begin(), ones.end());
    const size_t nines = Fresh(folder_.path())[U'九'].size();
    constexpr int kPrograms = 8;
    constexpr int kRounds = 3;
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round) {
        // A fresh start every other round: every program finds the index missing at once.
        if (round % 2 == 0) std::filesystem::remove(folder_.File("WordHanja.cur"));
        std::vector<pid_t> children;
        for (int p = 0; p < kPrograms; ++p) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid != 0) {
                children.push_back(pid);
                continue;
            }
            bool right = true;
            HanjaWordIndex index(folder_.dir());
            for (int step = 0; step < 6 && right; ++step) {
                std::vector<WordUse> words;
                if (p == 0) {
                    WordDictionary dictionary(Paths(), std::chrono::milliseconds(20000));
                    right = dictionary.Open(Access::kChange, Texts::kWith) == WordStatus::kOk;
                    const std::u16string word = u"구구" + Syllable(step);
                    right = right && dictionary.AddEntry(word, u"九九", u"") == WordStatus::kOk;
                    dictionary.Close();
                    right = right && index.WordsWith(U'九', words) == HanjaWordIndex::Status::kOk &&
                            words.size() == nines + static_cast<size_t>(step) + 1;
                } else if (p % 3 == 0) {
                    right = index.Rebuild() == HanjaWordIndex::Status::kOk;
                } else {
                    Listing got;
                    right = index.WordsWith(U'一', words) == HanjaWordIndex::Status::kOk;
                    for (const WordUse& w : words) got.push_back(w.word + u' ' + w.form);
                    std::sort(got.begin(), got.end());
                    right = right && got == ones;
                }
            }
            _exit(right ? 0 : 1);
        }
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++wrong;
        }
        // The writer's words go again, for the next round.
        WordDictionary dictionary(Paths());
        ASSERT_EQ(dictionary.Open(Access::kChange, Texts::kWith), WordStatus::kOk);
        for (int step = 0; step < 6; ++step) {
            int32_t first = -1;
            int32_t last = -1;
            ASSERT_EQ(dictionary.FindWord(u"구구" + Syllable(step), first, last), WordStatus::kOk);
            ASSERT_GE(first, 0);
            ASSERT_EQ(dictionary.DeleteEntry(first), WordStatus::kOk);
        }
    }
    EXPECT_EQ(wrong, 0);
    HanjaWordIndex index(folder_.dir());
    EXPECT_EQ(ListOf(index, U'九').size(), nines);
    bool sideFiles = true;
    EXPECT_EQ(Generations(folder_.path(), sideFiles), 1u);
    EXPECT_FALSE(sideFiles);
}

// A build reads the dictionary in runs and lets it go between them: the changes a program
// makes meanwhile go in, the build starts its read again when it finds one, and the index
// answers as one made afresh.
TEST_F(HanjaWordIndexTest, ABuildLetsChangesInBetweenItsRunsAndAnswersAsAFreshIndex) {
    std::atomic<bool> building{true};
    std::atomic<int> made{0};
    std::thread writer([&] {
        for (int step = 0; building.load() && step < 40; ++step) {
            WordDictionary dictionary(Paths(), std::chrono::milliseconds(20000));
            if (dictionary.Open(Access::kChange, Texts::kWith) != WordStatus::kOk) return;
            const std::u16string word = u"구구" + Syllable(step / 2);
            if (step % 2 == 0) {
                if (dictionary.AddEntry(word, u"九九", u"") != WordStatus::kOk) return;
            } else if (step % 4 == 1) {
                int32_t first = -1;
                int32_t last = -1;
                if (dictionary.FindWord(word, first, last) != WordStatus::kOk || first < 0 ||
                    dictionary.DeleteEntry(first) != WordStatus::kOk) {
                    return;
                }
            }
            ++made;
        }
    });
    HanjaWordIndex index(folder_.dir());
    index.SetReadRun(1);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(index.Rebuild(), HanjaWordIndex::Status::kOk);
    building = false;
    writer.join();
    EXPECT_GT(made.load(), 0);

    const std::map<char32_t, Listing> fresh = Fresh(folder_.path());
    HanjaWordIndex other(folder_.dir());
    for (char16_t c : kHanja) {
        EXPECT_EQ(ListOf(index, c), fresh.at(c)) << static_cast<int>(c);
        EXPECT_EQ(ListOf(other, c), fresh.at(c)) << static_cast<int>(c);
    }
}

TEST_F(HanjaWordIndexTest, APowerCutDuringABuildLeavesAnIndexThatGivesRightAnswers) {
    const std::map<char32_t, Listing> fresh = Fresh(folder_.path());
    const test::TempDir start;
    for (const auto& [name, bytes] : test::SnapshotOf(folder_.path())) {
        test::WriteBytes(start.File(name), test::Bytes(bytes.begin(), bytes.end()));
    }
    auto restore = [&] {
        for (const std::string& name : SideNames(folder_.path())) {
            std::filesystem::remove(folder_.File(name));
        }
        for (const char* name : {"WordDic.dat", "WordDic.idx", "WordDic.mem"}) {
            std::filesystem::copy_file(start.File(name), folder_.File(name),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    };
    int64_t changes = 0;
    {
        faults::StopChangesAfter(INT64_MAX);
        ASSERT_EQ(HanjaWordIndex(folder_.dir()).Rebuild(), HanjaWordIndex::Status::kOk);
        changes = faults::ChangesSoFar();
        faults::AllowAllChanges();
    }
    ASSERT_GT(changes, 3);
    std::mt19937 rng(7);
    int64_t dropped = 0;
    for (int64_t n = 0; n <= changes; ++n) {
        for (int trial = 0; trial < 2; ++trial) {
            SCOPED_TRACE("stopped after " + std::to_string(n) + ", trial " + std::to_string(trial));
            restore();
            // Half the trials replace an index that was there.
            if (trial == 1) {
                ASSERT_EQ(HanjaWordIndex(folder_.dir()).Rebuild(), HanjaWordIndex::Status::kOk);
            }
            faults::WatchFolder(folder_.path());
            faults::StopChangesAfter(n);
            HanjaWordIndex(folder_.dir()).Rebuild();
            faults::AllowAllChanges();
            dropped += faults::LosePower(static_cast<uint32_t>(rng()));
            HanjaWordIndex index(folder_.dir());
            for (char16_t c : kHanja) EXPECT_EQ(ListOf(index, c), fresh.at(c));
            // The next build leaves nothing of the stopped one.
            ASSERT_EQ(index.Rebuild(), HanjaWordIndex::Status::kOk);
            EXPECT_EQ(SideNames(folder_.path()).size(), 5u)
                << ::testing::PrintToString(SideNames(folder_.path()));
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(dropped, 0);
}

}  // namespace
}  // namespace soldaon
