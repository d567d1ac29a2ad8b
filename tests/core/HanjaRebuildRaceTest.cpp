// SPDX-License-Identifier: MIT
// Several programs search the hanja dictionary at once while its index is missing: every
// search gives the dictionary's matches (or a clear error, never a wrong answer), and the
// rebuilt index is whole, whatever ran beside it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/Notices.h"
#include "core/hanja/HanjaDictionary.h"
#include "tests/support/DictionaryFixture.h"

namespace soldaon {
namespace {

using test::HanjaRecord;

constexpr int kSearchers = 6;
constexpr int kRounds = 12;
constexpr char16_t kFirst = u'가';
constexpr int kReadings = 40;
constexpr int kPerReading = 30;

// kPerReading records for each of kReadings readings, written in an order unlike the index's,
// so that a rebuild has real sorting to do.
std::vector<HanjaRecord> Records() {
    std::vector<HanjaRecord> records;
    for (int k = 0; k < kPerReading; ++k) {
        for (int r = kReadings - 1; r >= 0; --r) {
            const char16_t reading = static_cast<char16_t>(kFirst + r * 28);
            const char16_t hanja = static_cast<char16_t>(0x4E00 + r * kPerReading + k);
            records.push_back({std::u16string(1, reading), std::u16string(1, hanja), u"1", u"1",
                               u"2", u"뜻@풀이"});
        }
    }
    return records;
}

TEST(HanjaRebuildRaceTest, SearchesBesideARebuildFindEveryMatchAndLeaveASoundIndex) {
    test::TempDir folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(folder.path(), Records()));
    const std::string index = folder.File("HanjaDic1.idx");
    const test::Bytes sound = test::ReadBytes(index);
    ASSERT_EQ(sound.size(), static_cast<size_t>(kReadings * kPerReading) * (3 + 4));

    int wrong = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::remove(index.c_str());
        std::vector<pid_t> children;
        for (int s = 0; s < kSearchers; ++s) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                SetNoticeSink([](const std::u16string&) {});
                // Each searcher looks up a reading of its own, every one of them needing the
                // index that is missing when it starts.
                const char16_t reading = static_cast<char16_t>(kFirst + (s * 7 % kReadings) * 28);
                std::vector<FoundHanja> records;
                const int found =
                    FindHanjaIn(folder.dir(), kByReading, std::u16string(1, reading), u"", records)
                        .matches;
                _exit(found == kPerReading ? 0 : 1);
            }
            children.push_back(pid);
        }
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++wrong;
        }
        // The index left behind is the one a rebuild alone makes, and no side file stays.
        EXPECT_EQ(test::ReadBytes(index), sound) << "round " << round;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            (void)entry;
            ++files;
        }
        EXPECT_EQ(files, 5) << "round " << round;
    }
    EXPECT_EQ(wrong, 0) << "searches that did not give every match";
}

}  // namespace
}  // namespace soldaon
