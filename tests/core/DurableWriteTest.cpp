// SPDX-License-Identifier: MIT
// Power cuts under every writer of whole files (platform/DurableFile.h), with the tests' file
// layer (platform/FileFaults.h): the history file, the settings that `setup` writes and the
// first-run copy of the dictionaries. Each write is stopped after every one of its changes in
// turn and the folder is then left as a power cut leaves it, with a random part of what was
// not yet synced lost. Every name then holds its old bytes or its new ones (a write reported
// done: the new), and the next write finishes the work and leaves no side file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/app/UserDataFile.h"
#include "core/app/UserDictionaryFolder.h"
#include "platform/DurableFile.h"
#include "platform/FileFaults.h"
#include "platform/SettingsStore.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/FolderSnapshot.h"

namespace soldaon {
namespace {

using Files = std::map<std::string, std::string>;

// One writer: where it writes, what to put there first, the write, and the names it owns
// with the bytes each must end with.
struct Writer {
    const char* name;
    std::function<void(const std::string& folder)> prepare;
    std::function<bool(const std::string& folder)> write;
    // Names a finished write leaves (others, such as lock files, are ignored), and groups
    // whose first name, once present, vouches for the others.
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> groups;
};

const std::string kNewHistory = std::string(3000, 'n') + "\n";
const std::string kOldHistory = "old\n";

std::string SettingsFolder(const std::string& folder) {
    return folder + "/settings";
}

// The watched folder of each writer: the one its files go in.
std::string WatchedFolder(const Writer& w, const std::string& folder) {
    if (std::string(w.name) == "settings") return SettingsFolder(folder) + "/Norvik";
    if (std::string(w.name) == "first-run copy") return folder + "/user";
    return folder + "/data";
}

std::vector<Writer> Writers(const std::string& shipped) {
    return {
        {"history",
         [](const std::string& folder) {
             std::filesystem::create_directories(folder + "/data");
             ASSERT_TRUE(WriteFileAtomically(folder + "/data/history.tsv", kOldHistory));
         },
         [](const std::string& folder) {
             return WriteFileAtomically(folder + "/data/history.tsv", kNewHistory);
         },
         {"history.tsv"},
         {}},
        {"settings",
         [](const std::string& folder) {
             SetSettingsFolder(SettingsFolder(folder));
             ASSERT_TRUE(WriteSetting(u"InstallDir", u"/old"));
             ASSERT_TRUE(WriteSetting(u"Zoom", u"1.25"));
         },
         [](const std::string& folder) {
             SetSettingsFolder(SettingsFolder(folder));
             return WriteSetting(u"InstallDir", u"/new/folder");
         },
         {"Taviresk.conf"},
         {}},
        {"first-run copy",
         [](const std::string& folder) { std::filesystem::create_directories(folder + "/user"); },
         [shipped](const std::string& folder) {
             return UserDictionaryFolder(shipped, folder + "/user").Prepare() ==
                    UserDictionaryFolder::Result::kReady;
         },
         {"WordDic.dat", "WordDic.idx", "WordDic.mem", "HanjaDic.dat", "HanjaDic.mem",
          "HanjaDic1.idx", "HanjaLevels.dat", "Readme.txt"},
         {{"WordDic.dat", "WordDic.idx", "WordDic.mem"},
          {"HanjaDic.dat", "HanjaDic.mem", "HanjaDic1.idx", "HanjaLevels.dat", "Readme.txt"}}},
    };
}

class DurableWriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(shipped_.ok());
        ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(
            shipped_.path(), {{u"가", u"家", u"40", u"7", u"10", u"집@집 가"}}));
        ASSERT_NO_FATAL_FAILURE(
            test::WriteWordDictionary(shipped_.path(), {{u"가구", u"家具@살림"}}));
        test::WriteReadme(shipped_.path(), u"읽어보기");
        test::WriteBytes(shipped_.path() + "/HanjaLevels.dat", test::Bytes(5000, 7));
        std::filesystem::remove(shipped_.path() + "/HanjaDic2.idx");
        std::filesystem::remove(shipped_.path() + "/HanjaDic3.idx");
    }
    void TearDown() override {
        faults::AllowAllChanges();
        SetSettingsFolder("");
    }

    test::TempDir shipped_;
};

TEST_F(DurableWriteTest, APowerCutLeavesEveryNameOldOrNewAndTheNextWriteFinishes) {
    std::mt19937 rng(20270101);
    int64_t cuts = 0;
    int64_t dropped = 0;
    for (const Writer& w : Writers(shipped_.path())) {
        SCOPED_TRACE(w.name);
        // What the write leaves when nothing stops it, and how many changes it makes.
        Files before;
        Files after;
        int64_t changes = 0;
        {
            test::TempDir folder;
            ASSERT_NO_FATAL_FAILURE(w.prepare(folder.path()));
            before = test::SnapshotOf(WatchedFolder(w, folder.path()));
            faults::StopChangesAfter(INT64_MAX);
            ASSERT_TRUE(w.write(folder.path()));
            changes = faults::ChangesSoFar();
            faults::AllowAllChanges();
            after = test::SnapshotOf(WatchedFolder(w, folder.path()));
            for (const std::string& name : w.names) ASSERT_EQ(after.count(name), 1u) << name;
        }
        ASSERT_GT(changes, 0);
        for (int64_t n = 0; n <= changes; ++n) {
            for (int trial = 0; trial < 3; ++trial) {
                SCOPED_TRACE("stopped after " + std::to_string(n) + " of " +
                             std::to_string(changes) + ", trial " + std::to_string(trial));
                test::TempDir folder;
                ASSERT_NO_FATAL_FAILURE(w.prepare(folder.path()));
                const std::string watched = WatchedFolder(w, folder.path());
                faults::WatchFolder(watched);
                faults::StopChangesAfter(n);
                const bool reported = w.write(folder.path());
                faults::AllowAllChanges();
                dropped += faults::LosePower(static_cast<uint32_t>(rng()));
                ++cuts;

                const Files now = test::SnapshotOf(watched);
                for (const std::string& name : w.names) {
                    const auto it = now.find(name);
                    const auto old = before.find(name);
                    if (it == now.end()) {
                        EXPECT_FALSE(reported) << name << " missing after a write reported done";
                        EXPECT_TRUE(old == before.end()) << name << " lost";
                        continue;
                    }
                    const bool isNew = it->second == after.at(name);
                    const bool isOld = old != before.end() && it->second == old->second;
                    EXPECT_TRUE(isNew || isOld) << name << " holds neither its old nor new bytes";
                    if (reported) {
                        EXPECT_TRUE(isNew) << name << " not new after a write done";
                    }
                }
                for (const auto& group : w.groups) {
                    if (now.count(group.front()) == 0) continue;
                    for (const std::string& name : group) {
                        EXPECT_EQ(now.count(name), 1u) << name << " missing beside " << group[0];
                    }
                }
                // The next write finishes, and no side file stays.
                ASSERT_TRUE(w.write(folder.path()));
                const Files finished = test::SnapshotOf(watched);
                for (const auto& [name, bytes] : after) {
                    const auto it = finished.find(name);
                    ASSERT_TRUE(it != finished.end()) << name;
                    EXPECT_EQ(it->second, bytes) << name;
                }
                for (const auto& [name, bytes] : finished) {
                    EXPECT_EQ(after.count(name), 1u) << "left behind: " << name;
                }
                if (HasFailure()) return;
            }
        }
    }
    std::printf("durable writes: %lld power cuts, %lld unsynced operations dropped\n",
                static_cast<long long>(cuts), static_cast<long long>(dropped));
    EXPECT_GT(dropped, 0);
}

// Nothing is written through a link or into anything but a regular file.
TEST_F(DurableWriteTest, RefusesALinkOrAFolderAtTheTarget) {
    test::TempDir folder;
    const std::string target = folder.File("target");
    test::WriteBytes(target, {'k', 'e', 'e', 'p'});
    ASSERT_EQ(::symlink(target.c_str(), folder.File("link").c_str()), 0);
    std::filesystem::create_directory(folder.File("folder"));
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0600), 0);
    for (const char* name : {"link", "folder", "fifo"}) {
        EXPECT_FALSE(DurableFile::Write(folder.File(name), "new")) << name;
        EXPECT_FALSE(WriteFileAtomically(folder.File(name), "new")) << name;
    }
    EXPECT_EQ(test::ReadBytes(target), (test::Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link")));
    // The four names, and no side file beside them.
    int names = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos);
        ++names;
    }
    EXPECT_EQ(names, 4);
}

}  // namespace
}  // namespace soldaon
