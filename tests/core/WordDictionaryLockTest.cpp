// SPDX-License-Identifier: MIT
// Two programs changing the word dictionary at the same time: forked processes register and
// delete words concurrently; afterwards the files are sound and every word is accounted for.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/words/WordDictionary.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/WordFaults.h"
#include "tools/soldaon-dict/DictionaryChecker.h"

namespace soldaon {
namespace {

using Access = WordDictionary::Access;
using Texts = WordDictionary::Texts;

constexpr int kWriters = 2;
constexpr int kRounds = 60;
constexpr int kDeleteEvery = 3;  // every third round deletes the word of the round before

// Words of writer k are distinct from those of every other writer.
std::u16string WordOf(int writer, int round) {
    return {static_cast<char16_t>(0xAC00 + 3000 * writer + round),
            static_cast<char16_t>(0xAC00 + 9000 + round)};
}
std::u16string FormOf(int writer) {
    return writer == 0 ? u"漢字" : u"國語";
}
bool IsDeleted(int round) {
    return (round + 1) % kDeleteEvery == 0 && round + 1 < kRounds;
}

// Opens, trying again while the other program holds the dictionary, as a person does after
// the busy message: on a loaded machine one action can wait past the lock's wait, which is
// the lock doing its job; any other answer is a failure.
constexpr int kBusyTries = 20;
WordStatus OpenRetryingWhileBusy(WordDictionary& words, Access access, Texts texts) {
    WordStatus status = WordStatus::kBusy;
    for (int attempt = 0; attempt < kBusyTries && status == WordStatus::kBusy; ++attempt) {
        status = words.Open(access, texts);
    }
    return status;
}

// One writer's work; returns the number of actions that failed.
int Write(const WordDictionaryPaths& paths, int writer) {
    int failures = 0;
    WordDictionary words(paths);
    for (int round = 0; round < kRounds; ++round) {
        if (OpenRetryingWhileBusy(words, Access::kChange, Texts::kWith) != WordStatus::kOk ||
            words.AddEntry(WordOf(writer, round), FormOf(writer), u"설명") != WordStatus::kOk) {
            ++failures;
        }
        words.Close();
        if (round > 0 && IsDeleted(round - 1)) {
            int32_t first = -1;
            int32_t last = -1;
            if (OpenRetryingWhileBusy(words, Access::kChange, Texts::kWith) != WordStatus::kOk) {
                ++failures;
            }
            EXPECT_EQ(words.FindWord(WordOf(writer, round - 1), first, last), WordStatus::kOk);
            if (first < 0 || first != last || words.DeleteEntry(first) != WordStatus::kOk) {
                ++failures;
            }
            words.Close();
        }
        // A reader between the changes.
        if (OpenRetryingWhileBusy(words, Access::kRead, Texts::kWithout) != WordStatus::kOk) {
            ++failures;
        }
        words.Close();
        // A person pauses between actions; without any pause one program could keep taking
        // the lock back before the other's next try, which is a test of scheduling luck.
        usleep(2000);
    }
    return failures;
}

TEST(WordDictionaryLockTest, TwoProcessesChangingAtOnceLeaveASoundDictionary) {
    test::TempDir folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_NO_FATAL_FAILURE(
        test::WriteWordDictionary(folder.path(), {{u"가나", u"加那@"}, {u"하마", u"河馬@"}}));
    const WordDictionaryPaths paths = WordDictionaryPaths::In(folder.dir());

    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) _exit(Write(paths, writer) == 0 ? 0 : 1);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a writer's action failed";
    }

    EXPECT_EQ(test::WordFaults(folder), std::vector<std::string>{});

    int kept = 0;
    WordDictionary words(paths);
    ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int round = 0; round < kRounds; ++round) {
            int32_t first = -1;
            int32_t last = -1;
            EXPECT_EQ(words.FindWord(WordOf(writer, round), first, last), WordStatus::kOk);
            if (IsDeleted(round)) {
                EXPECT_EQ(first, -1) << writer << " " << round;
                continue;
            }
            ++kept;
            ASSERT_GE(first, 0) << writer << " " << round;
            EXPECT_EQ(first, last);
            WordEntry entry;
            ASSERT_EQ(words.EntryAt(first, entry), WordStatus::kOk);
            EXPECT_EQ(entry.form, FormOf(writer));
        }
    }
    EXPECT_EQ(words.WordCount(), 2 + kept);
}

// Six programs that read the dictionary again and again, without a pause (one of them reads
// every entry, as a check does), and one writer among them: readers yield to a waiting writer,
// so every one of its changes gets the dictionary within the writer's wait.
TEST(WordDictionaryLockTest, AWriterAmongLoopingReadersCompletesEveryChange) {
    constexpr int kReaders = 6;
    constexpr int kChanges = 24;
    test::TempDir folder;
    ASSERT_TRUE(folder.ok());
    std::vector<test::WordRecord> records;
    for (int i = 0; i < 200; ++i) {
        records.push_back({{static_cast<char16_t>(0xAC00 + 7 * i), u'가'}, u"加加@설명"});
    }
    ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(folder.path(), records));
    const WordDictionaryPaths paths = WordDictionaryPaths::In(folder.dir());
    const std::string stop = folder.File("stop");

    std::vector<pid_t> readers;
    for (int r = 0; r < kReaders; ++r) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            WordDictionary words(paths);
            while (access(stop.c_str(), F_OK) != 0) {
                if (words.Open(Access::kRead, Texts::kWith) != WordStatus::kOk) continue;
                const int32_t count = r == 0 ? words.WordCount() : std::min(words.WordCount(), 5);
                for (int32_t p = 0; p < count; ++p) {
                    WordEntry entry;
                    words.EntryAt(p, entry);
                }
                words.Close();
            }
            _exit(0);
        }
        readers.push_back(pid);
    }
    usleep(50000);  // the readers are under way

    int failed = 0;
    {
        WordDictionary words(paths);
        for (int i = 0; i < kChanges; ++i) {
            const std::u16string word = {u'힣', static_cast<char16_t>(0xAC00 + i)};
            if (words.Open(Access::kChange, Texts::kWith) != WordStatus::kOk ||
                words.AddEntry(word, u"加加", u"") != WordStatus::kOk) {
                ++failed;
            }
            words.Close();
        }
    }
    test::WriteBytes(stop, {});
    for (pid_t pid : readers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    EXPECT_EQ(failed, 0) << "changes that did not get the dictionary within their wait";
    std::printf("one writer among %d looping readers: %d of %d changes done\n", kReaders,
                kChanges - failed, kChanges);
    EXPECT_EQ(test::WordFaults(folder), std::vector<std::string>{});
}

}  // namespace
}  // namespace soldaon
