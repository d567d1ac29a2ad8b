// SPDX-License-Identifier: MIT
// The settings file shared by the stores (SettingsFile, without Qt) and the application
// (QSettings): each reads what the other writes, and a change by one keeps the other's values.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/SettingsFile.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

// Runs SettingsFile and QSettings against the same files in a temporary folder and compares the
// values they report. SetUp points both at that folder, so that the path from UserSettingsPath and
// the one QSettings works out lead to one file. Values cross over through the disk: one side has
// to save before the other opens or loads the file. For hand-written files QSettings sets the
// expected result. The last test leaves QSettings out and lets several processes change one file
// at once.
class SettingsFileTest : public testing::Test {
  protected:
    void SetUp() override {
        // setPath acts only on QSettings objects made afterwards, and only for this format and
        // scope, which Qt() below uses too.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(dir_.path()));
        SetSettingsRoot(dir_.path());
        path_ = UserSettingsPath("Norvik", "Taviresk");
    }
    void TearDown() override { SetSettingsRoot(""); }

    static QSettings Qt(const std::string& application = "Taviresk") {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Norvik",
                         QString::fromStdString(application));
    }
    static void WriteRaw(const std::string& path, const std::string& text) {
        SettingsFile file;
        file.SetText(text);
        // ASSERT_TRUE leaves only this helper: after a failed save the calling test goes on with
        // the failure recorded.
        ASSERT_TRUE(file.Save(path));
    }
    static std::string ReadRaw(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    test::TempDir dir_;
    std::string path_;
};

// Texts that need every rule of the format: non-ASCII, blanks at either end, the characters
// that make QSettings quote, escapes, control characters, a leading "@".
const std::vector<std::string> kValues = {
    "/home/사용자/.local/share/soldaon/dict",
    "",
    " leading",
    "trailing ",
    "a,b",
    "a;b",
    "a=b",
    "q\"uote",
    "back\\slash\\",
    "@at",
    "@@twice",
    "tab\there",
    "line\nbreak\r\n",
    "\x01"
    "1f",
    "bell\a\b\f\v",
    "#hash [brackets]",
    "ü 漢字 한자",
};

// Each value in a file of its own: QSettings takes a file of the same size and time as the
// one it read last for unchanged.
TEST_F(SettingsFileTest, EachReadsWhatTheOtherWrites) {
    for (size_t k = 0; k < kValues.size(); ++k) {
        const std::string& value = kValues[k];
        SCOPED_TRACE(testing::Message() << "value \"" << value << "\"");
        const std::string application = "Case" + std::to_string(k);
        const std::string path = UserSettingsPath("Norvik", application);
        SettingsFile ours;
        ASSERT_TRUE(ours.Load(path));
        ours.SetValue("InstallDir", value);
        ASSERT_TRUE(ours.Save(path));
        {
            QSettings qt(QSettings::NativeFormat, QSettings::UserScope, "Norvik",
                         QString::fromStdString(application));
            EXPECT_EQ(qt.value("InstallDir").toString().toStdString(), value);
            qt.setValue("Other", QString::fromStdString(value));
            // Writes the change out now, so that status() can report a failure and ours.Load finds
            // the new file.
            qt.sync();
            ASSERT_EQ(qt.status(), QSettings::NoError);
        }
        ASSERT_TRUE(ours.Load(path));
        EXPECT_EQ(ours.Value("Other"), value);
        // QSettings has rewritten the file by now, so this reads our value back in the form that
        // it gave it.
        EXPECT_EQ(ours.Value("InstallDir"), value);
        EXPECT_EQ(SettingsFile::Unescape(SettingsFile::Escape(value)), value);
    }
}

TEST_F(SettingsFileTest, AChangeKeepsEveryOtherValue) {
    {
        // The block destroys the object, and its destructor writes the pending values before
        // SettingsFile loads the file.
        QSettings qt = Qt();
        qt.setValue("Scale", 2.5);
        qt.setValue("InstallDir", "/old");
        qt.setValue("Window/Geometry", QByteArray("\x01\x02", 2));
        // A key with the name of the section in which QSettings keeps top-level keys.
        qt.setValue("General", "a group's key is not a top-level one");
    }
    SettingsFile ours;
    ASSERT_TRUE(ours.Load(path_));
    // One key is replaced and one added; Scale, Window/Geometry and General have to come through
    // the save untouched.
    ours.SetValue("InstallDir", "/new");
    ours.SetValue("Added", "yes");
    ASSERT_TRUE(ours.Save(path_));
    {
        QSettings qt = Qt();
        EXPECT_EQ(qt.value("InstallDir").toString(), "/new");
        EXPECT_EQ(qt.value("Added").toString(), "yes");
        EXPECT_EQ(qt.value("Scale").toDouble(), 2.5);
        EXPECT_EQ(qt.value("Window/Geometry").toByteArray(), QByteArray("\x01\x02", 2));
        EXPECT_EQ(qt.value("General").toString(), "a group's key is not a top-level one");
    }
    EXPECT_EQ(ours.Value("Scale"), "2.5");
    EXPECT_EQ(ours.Value("Geometry"), std::nullopt);  // in the group Window, not at the top
    ASSERT_TRUE(ours.Remove("InstallDir"));
    EXPECT_FALSE(ours.Remove("InstallDir"));
    ASSERT_TRUE(ours.Save(path_));
    EXPECT_FALSE(Qt().contains("InstallDir"));
    EXPECT_EQ(Qt().value("Scale").toDouble(), 2.5);
}

// Files written by hand: both sides read the same value from each.
TEST_F(SettingsFileTest, HandWrittenFilesReadAlike) {
    const std::vector<std::string> files = {
        "[General]\nInstallDir = /spaced/around  \n",
        "InstallDir=/before/any/section\n[Other]\nInstallDir=/not/this\n",
        "[general]\nInstallDir=/lower/case/section\n",
        "[%General]\nInstallDir=/a/group/named/General\n",
        "[General]\r\nInstallDir=/crlf\r\n",
        "\xEF\xBB\xBF[General]\nInstallDir=/after/a/bom\n",
        "; a comment\n[General]\nInstallDir=/x ; a comment after it\n",
        "[General]\nInstallDir=\"/quoted ; with, all=\" \n",
        "[General]\nInstallDir=/first\nInstallDir=/last\n",
        "[General]\nInstallDir=a,b\n",
        "[General]\nInstallDir=\"one\",\n",
        "[General]\nInstallDir=\\x41\\102\\q\\\\\n",
        "[General]\nInstallDir=\"line\nbreak in quotes\"\n",
        "[General]\nInstallDir=continued\\\nline\n",
        "[General]\nInstallDir=@Invalid()\n",
        "[General]\nInstallDir=@ByteArray(/bytes)\n",
        "[General]\nInstallDir=@Variant(\\0\\0\\0\\x7f)\n",
        "[General]\nInstallDir\n",
        "",
    };
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string& text = files[k];
        const std::string application = "Case" + std::to_string(k);
        const std::string path = UserSettingsPath("Norvik", application);
        SCOPED_TRACE(testing::Message() << "file \"" << text << "\"");
        WriteRaw(path, text);
        SettingsFile ours;
        ASSERT_TRUE(ours.Load(path));
        const QVariant theirs = Qt(application).value("InstallDir");
        const bool isText = theirs.isValid() && (theirs.canConvert<QString>());
        const std::optional<std::string> mine = ours.Value("InstallDir");
        // For a missing key, a value with no text form or a list of variants, SettingsFile has to
        // report no value at all rather than an empty string. The type name in the message tells
        // what QSettings made of the entry.
        if (!isText || theirs.typeId() == QMetaType::QVariantList) {
            EXPECT_EQ(mine, std::nullopt) << theirs.typeName();
        } else {
            // Comparing an optional with a string also fails when the optional is empty, so a key
            // that only QSettings finds is caught.
            EXPECT_EQ(mine, theirs.toString().toStdString());
        }
    }
}

// A change to a file of any shape is read back by QSettings as written.
TEST_F(SettingsFileTest, SetValueInEveryShapeOfFile) {
    // No content at all, a header without a line end, no General section, a key before the first
    // header with InstallDir given twice, and a note after the value. In the fourth, the new value
    // must win over both /a and /b.
    const std::vector<std::string> files = {
        "",
        "[General]",
        "[Window]\nGeometry=1\n",
        "Loose=1\n[General]\nInstallDir=/a\nInstallDir=/b\n",
        "[General]\nInstallDir=/a ; note\nScale=2\n",
    };
    for (size_t k = 0; k < files.size(); ++k) {
        const std::string& text = files[k];
        const std::string application = "Case" + std::to_string(k);
        const std::string path = UserSettingsPath("Norvik", application);
        SCOPED_TRACE(testing::Message() << "file \"" << text << "\"");
        WriteRaw(path, text);
        SettingsFile ours;
        ASSERT_TRUE(ours.Load(path));
        ours.SetValue("InstallDir", "/set");
        ASSERT_TRUE(ours.Save(path));
        EXPECT_EQ(Qt(application).value("InstallDir").toString(), "/set") << ReadRaw(path);
        // Loads again so that the value comes from disk and not from the object that set it.
        ASSERT_TRUE(ours.Load(path));
        EXPECT_EQ(ours.Value("InstallDir"), "/set");
    }
}

// Writers in several programs at once each read, change and save the whole file: without the
// writers' lock, one's save loses the values another saved in between.
TEST_F(SettingsFileTest, WritersInSeveralProgramsAtOnceLoseNoValue) {
    // 4 programs times 25 keys make 100 different keys, K0_0 to K3_24, so no two writers touch the
    // same one and a lost key points to an overwritten save.
    constexpr int kPrograms = 4;
    constexpr int kPerProgram = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kPrograms; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int v = 0; v < kPerProgram; ++v) {
                const std::string key = "K" + std::to_string(p) + "_" + std::to_string(v);
                // Change stands before && ok, so it runs for each key even after a failure, while
                // a failure once seen keeps ok false.
                ok = SettingsFile::Change(path_,
                                          [&](SettingsFile& file) {
                                              file.SetValue(key, std::to_string(v));
                                              return true;
                                          }) &&
                     ok;
            }
            // _exit keeps the child from returning into the test runner and from destroying dir_,
            // which the parent still uses.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Waiting starts after the last fork, so the writers can overlap. The file is loaded once they
    // have all ended.
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsFile file;
    ASSERT_TRUE(file.Load(path_));
    // Counted instead of checked key by key, so that a loss gives one failure with its extent. A
    // wrong value counts as missing too.
    int missing = 0;
    for (int p = 0; p < kPrograms; ++p) {
        for (int v = 0; v < kPerProgram; ++v) {
            if (file.Value("K" + std::to_string(p) + "_" + std::to_string(v)) !=
                std::to_string(v)) {
                ++missing;
            }
        }
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace soldaon
