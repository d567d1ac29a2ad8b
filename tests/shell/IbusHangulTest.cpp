// SPDX-License-Identifier: MIT
// The find field under a real input method: an ibus daemon with the Hangul engine on a virtual
// X display (tests/support/with-x-session.sh --ibus-hangul), the keys of 학교 (g k r r y on
// the two-set layout) sent through the X server with xdotool as a keyboard would send them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <filesystem>

#include "core/hanja/HanjaCodes.h"
#include "platform/SettingsStore.h"
#include "shell/FindBar.h"
#include "shell/SearchField.h"
#include "shell/SearchResultModel.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryBuild.h"

namespace soldaon {
namespace {

bool InIbusSession() {
    return qEnvironmentVariable("QT_IM_MODULE") == QStringLiteral("ibus") &&
           QGuiApplication::platformName() == QStringLiteral("xcb");
}

// Sends keys through the X server to the window with the keyboard.
bool XKeys(const QStringList& keys) {
    QStringList arguments = {QStringLiteral("key"), QStringLiteral("--delay"),
                             QStringLiteral("60")};
    arguments << keys;
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

TEST(IbusHangul, TypingHakgyoComposesItAndFindsItsWords) {
    if (!InIbusSession()) GTEST_SKIP() << "runs under tests/support/with-x-session.sh";
    test::TempDir folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_EQ(builder::BuildDictionaries(folder.File("dict"), {}), 0);
    const std::string dir = folder.File("dict");
    ASSERT_TRUE(WriteSetting(u"InstallDir", std::u16string(dir.begin(), dir.end())));

    FindBar bar(nullptr, nullptr, "", "");
    bar.resize(600, 40);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    bar.FocusField();
    SearchField* field = bar.Field();
    ASSERT_TRUE(field->hasFocus());
    // The input method's context for the field is made as it takes the focus; the engine
    // starts in Latin mode, and the Hangul key turns it to Hangul.
    QTest::qWait(500);
    ASSERT_TRUE(XKeys({QStringLiteral("Hangul")}));
    QTest::qWait(200);

    // 하 → 학 → 학ㄱ → 학교: the first syllable committed once, the second being composed.
    ASSERT_TRUE(XKeys({QStringLiteral("g"), QStringLiteral("k")}));
    QTRY_COMPARE_WITH_TIMEOUT(field->Query(), QStringLiteral("하"), 3000);
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(field->Results()->Query(), QStringLiteral("하"));
    ASSERT_TRUE(XKeys({QStringLiteral("r"), QStringLiteral("r"), QStringLiteral("y")}));
    QTRY_COMPARE_WITH_TIMEOUT(field->Query(), QStringLiteral("학교"), 3000);
    EXPECT_EQ(field->text(), QStringLiteral("학"));
    EXPECT_EQ(field->Results()->Query(), QStringLiteral("학교"));
    EXPECT_TRUE(field->ListShown());
    bool found = false;
    for (int i = 0; i < field->Results()->rowCount(); ++i) {
        found = found || UnifiedText(field->Results()->RowText(i).toStdU16String()).find(u"學校") !=
                             std::u16string::npos;
    }
    EXPECT_TRUE(found);
    // A space ends the composition: the field holds 학교 as composed.
    ASSERT_TRUE(XKeys({QStringLiteral("space")}));
    QTRY_VERIFY_WITH_TIMEOUT(field->text().startsWith(QStringLiteral("학교")), 3000);
    EXPECT_EQ(field->text().trimmed(), QStringLiteral("학교"));
    RemoveSetting(u"InstallDir");
}

}  // namespace
}  // namespace soldaon
