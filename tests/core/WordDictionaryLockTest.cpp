// Two programs changing the word dictionary at the same time: forked processes register and
// delete words concurrently; afterwards the files are sound and every word is accounted for.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/WordDictionary.h"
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

// One writer's work; returns the number of actions that failed.
int Write(const WordDictionaryPaths& paths, int writer) {
    int failures = 0;
    WordDictionary words(paths);
    for (int round = 0; round < kRounds; ++round) {
        if (words.Open(Access::kChange, Texts::kWith) != WordStatus::kOk ||
            words.AddEntry(WordOf(writer, round), FormOf(writer), u"설명") != WordStatus::kOk) {
            ++failures;
        }
        words.Close();
        if (round > 0 && IsDeleted(round - 1)) {
            int32_t first = -1;
            int32_t last = -1;
            if (words.Open(Access::kChange, Texts::kWith) != WordStatus::kOk) ++failures;
            words.FindWord(WordOf(writer, round - 1), first, last);
            if (first < 0 || first != last || words.DeleteEntry(first) != WordStatus::kOk) {
                ++failures;
            }
            words.Close();
        }
        // A reader between the changes.
        if (words.Open(Access::kRead, Texts::kWithout) != WordStatus::kOk) ++failures;
        words.Close();
        // A person pauses between actions; without any pause one program could keep taking
        // the lock back before the other's next try, which is a test of scheduling luck.
        usleep(2000);
    }
    return failures;
}

TEST(WordDictionaryLockTest, TwoProcessesChangingAtOnceLeaveASoundDictionary) {
    testing::ScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_NO_FATAL_FAILURE(
        testing::WriteWordDictionary(folder.path(), {{u"가나", u"加那@"}, {u"하마", u"河馬@"}}));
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

    EXPECT_EQ(testing::WordFaults(folder), std::vector<std::string>{});

    int kept = 0;
    WordDictionary words(paths);
    ASSERT_EQ(words.Open(Access::kRead, Texts::kWith), WordStatus::kOk);
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int round = 0; round < kRounds; ++round) {
            int32_t first = -1;
            int32_t last = -1;
            words.FindWord(WordOf(writer, round), first, last);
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

}  // namespace
}  // namespace soldaon
