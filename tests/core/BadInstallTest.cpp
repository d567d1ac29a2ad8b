// SPDX-License-Identifier: MIT
// The hanja search with a bad installation: an InstallDir that is missing, empty, too long for
// its 260-byte buffer, or pointing at no folder, at a folder without the files or at files
// that cannot be opened; and dictionary files that are cut short, empty or garbage. Each case
// gets its message and result, and writes nothing beyond the repair the engine makes of a
// damaged table or memo file (a second search then writes nothing at all).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"
#include "platform/SettingsStore.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/FolderSnapshot.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::HanjaRecord;
using test::SnapshotOf;
using test::TempDir;

const std::vector<HanjaRecord> kRecords = {
    {u"가", u"家", u"40", u"7", u"10", u"집@집 가"},
    {u"가", u"可", u"30", u"2", u"5", u"옳을@옳을 가"},
    {u"각", u"各", u"30", u"3", u"6", u"각각@각각 각"},
};

std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

class BadInstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok() && settings_.ok() && root_.ok());
        SetSettingsFolder(settings_.path());
        setenv("SOLDAON_DEVICE_ROOT", root_.path().c_str(), 1);
        HanjaResults() = {u"앞의 결과"};
    }
    void TearDown() override {
        RemoveSetting(u"InstallDir");
        unsetenv("SOLDAON_DEVICE_ROOT");
    }

    // FindHanja as a page runs it: the search shows nothing, the page its result's message.
    HanjaLookup Search(int mode, const std::u16string& key, const std::u16string& filter) {
        const size_t shown = notices_.notices().size();
        const HanjaLookup search = FindHanja(mode, key, filter);
        EXPECT_EQ(notices_.notices().size(), shown) << "the search showed a notice itself";
        if (const char16_t* message = HanjaLookupMessage(search)) ShowNoticeText(message);
        return search;
    }

    TempDir folder_;    // the installation folder, when there is one
    TempDir settings_;  // where the settings store keeps InstallDir
    TempDir root_;      // the device root
    NoticeRecorder notices_;
};

// InstallDir values that name no usable dictionary: the message of each, the search's result,
// the earlier result lines kept, and nothing made or changed anywhere.
TEST_F(BadInstallTest, InstallDirThatNamesNoDictionary) {
    struct Case {
        const char* what;
        std::function<void()> set;
        HanjaStatus result;
        const char16_t* message;
    };
    const std::string installed = folder_.path();
    const Case cases[] = {
        {"missing", [] { RemoveSetting(u"InstallDir"); }, HanjaStatus::kNoInstallDir,
         msg::kBadInstall},
        // 130 characters and the terminating zero do not fit 260 bytes.
        {"too long for the buffer",
         [&] { WriteSetting(u"InstallDir", U16(installed) + std::u16string(130, u'x')); },
         HanjaStatus::kNoInstallDir, msg::kBadInstall},
        // An empty value puts the file names right after the device root's "\".
        {"empty", [] { WriteSetting(u"InstallDir", u""); }, HanjaStatus::kTableError,
         msg::kHanjaDataError},
        {"129 characters, a folder that is not there",
         [&] {
             const std::u16string dir =
                 U16(installed + "/") + std::u16string(128 - installed.size(), u'y');
             WriteSetting(u"InstallDir", dir);
         },
         HanjaStatus::kTableError, msg::kHanjaDataError},
        {"a folder without the files", [&] { WriteSetting(u"InstallDir", U16(installed)); },
         HanjaStatus::kTableError, msg::kHanjaDataError},
        {"a file, not a folder",
         [&] {
             test::WriteBytes(installed + "/file", {1, 2, 3});
             WriteSetting(u"InstallDir", U16(installed + "/file"));
         },
         HanjaStatus::kTableError, msg::kHanjaDataError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        const auto before = SnapshotOf(installed);
        const auto rootBefore = SnapshotOf(root_.path());
        notices_.clear();
        for (int mode : {kByReading, kByRadical, kByStrokes}) {
            EXPECT_EQ(Search(mode, mode == kByReading ? u"가" : u"30", u"2").status, c.result);
        }
        EXPECT_EQ(notices_.notices(), std::vector<std::u16string>(3, c.message));
        EXPECT_EQ(HanjaResults(), std::vector<std::u16string>{u"앞의 결과"});
        EXPECT_EQ(SnapshotOf(installed), before);
        EXPECT_EQ(SnapshotOf(root_.path()), rootBefore);
    }
}

// Only some of the files in place: the first file missing gives its message, and no index is
// made while the table or the memo file is missing.
TEST_F(BadInstallTest, MissingFilesAreReportedBeforeAnyIndexIsMade) {
    struct Case {
        std::vector<const char*> present;
        const char16_t* message;
    };
    const Case cases[] = {
        {{"HanjaDic.mem", "HanjaDic1.idx"}, msg::kHanjaDataError},
        {{"HanjaDic.dat"}, msg::kHanjaMemoError},
        {{"HanjaDic.dat", "HanjaDic1.idx", "HanjaDic2.idx", "HanjaDic3.idx"}, msg::kHanjaMemoError},
    };
    ASSERT_TRUE(WriteSetting(u"InstallDir", folder_.dir()));
    TempDir full;
    ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(full.path(), kRecords));
    for (const Case& c : cases) {
        for (const auto& e : std::filesystem::directory_iterator(folder_.path())) {
            std::filesystem::remove(e.path());
        }
        for (const char* name : c.present) {
            std::filesystem::copy_file(full.File(name), folder_.File(name));
        }
        const auto before = SnapshotOf(folder_.path());
        notices_.clear();
        EXPECT_TRUE(Search(kByReading, u"가", u"").Failed());
        EXPECT_EQ(notices_.notices(), std::vector<std::u16string>{c.message});
        EXPECT_EQ(SnapshotOf(folder_.path()), before);
    }
}

// Damaged files. The hanja dictionary is read-only: a damaged table or memo file is reported
// with its own message and left exactly as it is; only a damaged index is rebuilt, by the
// first search. A second search gives the same result and changes nothing more.
TEST_F(BadInstallTest, DamagedFilesAreReportedAndOnlyAnIndexIsRebuilt) {
    std::mt19937 rng(260);
    auto garbage = [&](size_t n) {
        Bytes b(n);
        for (uint8_t& x : b) x = static_cast<uint8_t>(rng());
        return b;
    };
    constexpr int kAny = -2;  // a garbage file: any result, but never a repair of it
    struct Case {
        const char* what;
        const char* file;
        std::function<Bytes(const Bytes&)> damage;
        int matches;  // of a search for 가 by reading; -1 a failure with message, kAny
        const char16_t* message;
    };
    const Case cases[] = {
        {"a table cut inside its last record", "HanjaDic.dat",
         [](const Bytes& b) { return Bytes(b.begin(), b.end() - 7); }, -1, msg::kHanjaDataError},
        {"an empty table", "HanjaDic.dat", [](const Bytes&) { return Bytes(); }, -1,
         msg::kHanjaDataError},
        {"a table of garbage", "HanjaDic.dat", [&](const Bytes& b) { return garbage(b.size()); },
         kAny, nullptr},
        {"a memo file cut inside its first text", "HanjaDic.mem",
         [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 20); }, -1, msg::kHanjaMemoError},
        {"a memo file 5 bytes past a block boundary", "HanjaDic.mem",
         [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 4 + 32 * 3 + 5); }, -1,
         msg::kHanjaMemoError},
        {"an empty memo file", "HanjaDic.mem", [](const Bytes&) { return Bytes(); }, -1,
         msg::kHanjaMemoError},
        {"a memo file of garbage", "HanjaDic.mem",
         [&](const Bytes& b) { return garbage(b.size()); }, kAny, nullptr},
        {"an index cut inside an entry", "HanjaDic1.idx",
         [](const Bytes& b) { return Bytes(b.begin(), b.end() - 3); }, 2, nullptr},
        {"an empty index", "HanjaDic1.idx", [](const Bytes&) { return Bytes(); }, 2, nullptr},
        {"an index of garbage", "HanjaDic1.idx", [&](const Bytes& b) { return garbage(b.size()); },
         kAny, nullptr},
    };
    ASSERT_TRUE(WriteSetting(u"InstallDir", folder_.dir()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(folder_.path(), kRecords));
        const std::string path = folder_.File(c.file);
        test::WriteBytes(path, c.damage(test::ReadBytes(path)));
        const Bytes damaged = test::ReadBytes(path);
        const bool isIndex = std::string(c.file) == "HanjaDic1.idx";
        notices_.clear();
        const HanjaLookup first = Search(kByReading, u"가", u"");
        if (c.matches == -1) {
            EXPECT_TRUE(first.Failed());
            EXPECT_EQ(notices_.notices(), std::vector<std::u16string>{c.message});
        } else if (c.matches != kAny) {
            EXPECT_EQ(first.status, HanjaStatus::kFound);
            EXPECT_EQ(first.matches, c.matches);
            EXPECT_TRUE(notices_.notices().empty());
        }
        // A failure is always said, and only once.
        EXPECT_EQ(notices_.notices().size(), first.Failed() ? 1u : 0u);
        for (const std::u16string& line : HanjaResults()) {
            EXPECT_EQ(SplitResultLine(line).size(), 7u);
        }
        if (!isIndex) {
            EXPECT_EQ(test::ReadBytes(path), damaged) << "a lookup wrote to it";
        }
        const auto afterFirst = SnapshotOf(folder_.path());
        const HanjaLookup second = Search(kByReading, u"가", u"");
        EXPECT_EQ(second.status, first.status);
        EXPECT_EQ(second.matches, first.matches);
        EXPECT_EQ(SnapshotOf(folder_.path()), afterFirst);
        for (int mode : {kByRadical, kByStrokes}) Search(mode, u"30", u"2");
        if (!isIndex) {
            EXPECT_EQ(test::ReadBytes(path), damaged) << "a lookup wrote to it";
        }
    }
}

}  // namespace
}  // namespace soldaon
