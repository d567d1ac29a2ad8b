// SPDX-License-Identifier: MIT
// The look-up pop-up on a virtual X display (tests/support/with-x-session.sh): text selected in
// another program, the primary selection that xclip takes, shows its words near the pointer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "core/words/HanjaWordIndex.h"
#include "platform/SettingsStore.h"
#include "shell/SelectionPopup.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryBuild.h"

namespace soldaon {
namespace {

TEST(SelectionPopup, AWordSelectedInAnotherProgramShowsWithItsReadingAndGlossesAtOnce) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) {
        GTEST_SKIP() << "runs under tests/support/with-x-session.sh, with xclip";
    }
    test::TempDir folder;
    ASSERT_TRUE(folder.ok());
    ASSERT_EQ(builder::BuildDictionaries(folder.File("dict"), {}), 0);
    const std::string dir = folder.File("dict");
    ASSERT_TRUE(WriteSetting(u"InstallDir", std::u16string(dir.begin(), dir.end())));

    SelectionPopup popup;
    EXPECT_FALSE(popup.ToggleAction()->isChecked());  // off until turned on
    // Off, a selection shows nothing.
    QProcess::execute(
        QStringLiteral("sh"),
        {QStringLiteral("-c"), QStringLiteral("printf 學校 | xclip -selection primary")});
    QTest::qWait(300);
    EXPECT_FALSE(popup.isVisible());

    popup.ToggleAction()->setChecked(true);
    QElapsedTimer clock;
    clock.start();
    QProcess::execute(QStringLiteral("sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("printf '%s' '大韓民國' | xclip -selection primary")});
    QTRY_VERIFY_WITH_TIMEOUT(popup.isVisible(), 2000);
    const qint64 shown = clock.elapsed();
    EXPECT_LT(shown, 500) << "ms until the pop-up showed";
    const QStringList rows = popup.Rows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.front().startsWith(QStringLiteral("大韓民國 대한민국")))
        << rows.front().toStdString();
    // Each character's 훈 after the reading: 大 클 (the dictionary's 대표훈), 韓, 民, 國.
    const QString glosses = rows.front().section(QStringLiteral(" — "), 1);
    EXPECT_EQ(glosses.split(u'·').size(), 4) << rows.front().toStdString();
    EXPECT_TRUE(glosses.startsWith(QStringLiteral("클·"))) << rows.front().toStdString();
    ::testing::Test::RecordProperty("shown_ms", static_cast<int>(shown));

    // Esc closes it; a click on a word asks for its card.
    QTest::keyClick(&popup, Qt::Key_Escape);
    EXPECT_FALSE(popup.isVisible());
    ASSERT_TRUE(popup.ShowFor(QStringLiteral("大韓民國")));
    Lookup asked;
    QObject::connect(&popup, &SelectionPopup::chosen, [&asked](const Lookup& l) { asked = l; });
    QTest::mouseClick(popup.findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_EQ(asked.kind, Lookup::Kind::kWord);
    EXPECT_EQ(asked.word, u"대한민국");
    EXPECT_FALSE(popup.isVisible());
    RemoveSetting(u"InstallDir");
}

}  // namespace
}  // namespace soldaon
