// SPDX-License-Identifier: MIT
// The read-me text of the About page when InstallDir names no readable Readme.txt: missing,
// too long for its 260-byte buffer, empty (the device root's Readme.txt, which is not there),
// a folder that is not there, or a Readme.txt that cannot be opened. Each shows the page's
// text for an unreadable read-me, no message box, and nothing is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "about/CPageAbout.h"
#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "platform/DevicePath.h"
#include "platform/SettingsStore.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

TEST(ReadmeInstallDirTest, EveryUnreadableReadmeShowsTheSameText) {
    test::TempDir dir;
    const std::u16string installed(dir.path().begin(), dir.path().end());
    struct Case {
        const char* what;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"InstallDir missing", [] { RemoveSetting(u"InstallDir"); }},
        {"InstallDir too long for the buffer",
         [&] { WriteSetting(u"InstallDir", installed + std::u16string(130, u'x')); }},
        {"InstallDir empty", [] { WriteSetting(u"InstallDir", u""); }},
        {"a folder that is not there", [&] { WriteSetting(u"InstallDir", installed + u"/no"); }},
        {"Readme.txt is a folder",
         [&] {
             std::filesystem::create_directory(dir.path() + "/Readme.txt");
             WriteSetting(u"InstallDir", installed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        const auto before = test::SnapshotOf(dir.path());
        const auto root = test::SnapshotOf(DeviceRoot());
        NoticeRecorder notices;
        EXPECT_EQ(CPageAbout::ReadmeText(), QString::fromUtf16(msg::kNoReadme));
        EXPECT_TRUE(notices.notices().empty());
        EXPECT_EQ(test::SnapshotOf(dir.path()), before);
        EXPECT_EQ(test::SnapshotOf(DeviceRoot()), root);
    }
    RemoveSetting(u"InstallDir");
}

}  // namespace
}  // namespace soldaon
