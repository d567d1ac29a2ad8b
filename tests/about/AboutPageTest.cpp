// SPDX-License-Identifier: MIT
// The About page with the read-me file in its states.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <optional>
#include <string>

#include "about/CPageAbout.h"
#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "platform/SettingsStore.h"
#include "resources/ControlIds.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

// UTF-16 little-endian bytes of text.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
        // The low byte goes first, so U+FEFF becomes FF FE. The mask and the shift split the unit
        // the same way whatever the host's byte order.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

// Points InstallDir at a temporary folder of the test's own. The folder is a member, so it exists
// before SetUp stores its path, and TearDown removes the setting so that later tests don't inherit
// it.
class AboutFixture : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(WriteSetting(u"InstallDir", Utf8ToU16(dir.path()))); }
    void TearDown() override { RemoveSetting(u"InstallDir"); }

    static std::u16string Utf8ToU16(const std::string& s) {
        return QString::fromStdString(s).toStdU16String();
    }

    // The edit's text after the page is shown; nullopt when it shows no edit.
    QString Shown(const std::optional<std::string>& readme) {
        // With nullopt nothing is written or removed, so a file that the test has already put in
        // the folder stays there.
        if (readme) test::WriteFile(dir.path() + "/Readme.txt", *readme);
        CPageAbout page;
        page.Create();
        auto* edit = page.ItemAs<QPlainTextEdit>(ctl::about::kReadme);
        // The marker equals none of the expected texts, so a page without the edit fails the
        // comparison instead of dereferencing null.
        return edit != nullptr ? edit->toPlainText() : QStringLiteral("<no edit>");
    }

    test::TempDir dir;
};

TEST_F(AboutFixture, ShowsTheReadmeWithoutItsByteOrderMark) {
    NoticeRecorder notices;
    // Each CR LF pair in the file is expected back as a single newline, the form in which
    // toPlainText separates lines.
    EXPECT_EQ(Shown(Utf16Le(u"\uFEFF솔다온 한자사전\r\n漢字 둘째 줄\r\n")),
              QStringLiteral("솔다온 한자사전\n漢字 둘째 줄\n"));
    EXPECT_TRUE(notices.notices().empty());
}

TEST_F(AboutFixture, ReadmeStates) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        QString shown;
    };
    // The length 4 keeps the zero bytes in the literal: 00 00 ends the text, and the 63 00 after
    // it must not show. In the odd case 7 bytes make three units, with one byte left over.
    const Case cases[] = {
        {"none", std::nullopt, QString::fromUtf16(msg::kNoReadme)},
        {"empty", std::string(), QString()},
        {"only the byte-order mark", Utf16Le(u"\uFEFF"), QString()},
        {"text ends at the first zero unit", Utf16Le(u"\uFEFFab") + std::string("\0\0c\0", 4),
         QStringLiteral("ab")},
        {"an odd last byte is no unit", Utf16Le(u"\uFEFFab") + "x", QStringLiteral("ab")},
        // The first unit is dropped whatever it is.
        {"no byte-order mark", Utf16Le(u"xab"), QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so the previous case's file must go first. A failure because
        // there is none doesn't matter.
        std::remove((dir.path() + "/Readme.txt").c_str());
        NoticeRecorder notices;
        EXPECT_EQ(Shown(c.file), c.shown);
        EXPECT_TRUE(notices.notices().empty());
    }
}

TEST_F(AboutFixture, NoInstallDirSaysTheReadmeCannotBeReadWithoutAMessageBox) {
    test::WriteFile(dir.path() + "/Readme.txt", Utf16Le(u"\uFEFFtext"));
    // The file stays in place, so the missing setting alone must account for the text.
    RemoveSetting(u"InstallDir");
    NoticeRecorder notices;
    EXPECT_EQ(Shown(std::nullopt), QString::fromUtf16(msg::kNoReadme));
    EXPECT_TRUE(notices.notices().empty());
}

TEST_F(AboutFixture, BlueOnWhiteEditFocusOnTheIconAndTheStaticTexts) {
    test::WriteFile(dir.path() + "/Readme.txt", Utf16Le(u"\uFEFF읽어 보기"));
    CPageAbout page;
    page.show();
    page.Create();
    auto* edit = page.ItemAs<QPlainTextEdit>(ctl::about::kReadme);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_FALSE(edit->textCursor().hasSelection());
    // focusWidget() gives the page's own focus child, so the check doesn't need an active window.
    EXPECT_EQ(page.focusWidget(), page.Item(ctl::about::kIcon));
    QStringList statics;
    for (QLabel* label : page.findChildren<QLabel*>()) statics << label->text();
    EXPECT_TRUE(statics.contains(QStringLiteral("솔다온 2.0")));
    EXPECT_TRUE(statics.contains(QStringLiteral("2003년 4월")));
    // The icon's picture shows in its place.
    const QImage image = page.grab().toImage();
    // geometry() is relative to the icon's parent, so its centre fits the grabbed image only while
    // the icon is a direct child of the page.
    const QRect icon = page.Item(ctl::about::kIcon)->geometry();
    EXPECT_NE(image.pixelColor(icon.center()), QColor(255, 255, 255));
}

}  // namespace
}  // namespace soldaon
