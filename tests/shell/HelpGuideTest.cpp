// SPDX-License-Identifier: MIT
// 도움말 → 사용법: the guide opens from the help menu and F1, tells of the find field, the
// drawing pad and the reader, and lists the shortcuts of the window's menus as they stand.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "shell/FindBar.h"
#include "shell/HandwritingPad.h"
#include "shell/HelpGuide.h"
#include "shell/MainWindow.h"
#include "shell/reader/ReaderWindow.h"

namespace soldaon {
namespace {

TEST(HelpGuideTest, OpensFromTheHelpMenuWithEveryMenuShortcut) {
    MainWindow window;
    FindBar& bar = *FindBar::Install(window);
    HandwritingPad::Install(window, bar);
    ReaderWindow::Install(window, bar);
    HelpGuide::Install(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QApplication::setActiveWindow(&window);

    QAction* entry = window.MenuOf(MainWindow::Menu::kHelp)->actions().value(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("사용법(&U)"));
    // An entry that another part of the shell adds after the guide was installed.
    window.AddAction(MainWindow::Menu::kView, QStringLiteral("나중 항목(&L)"),
                     QKeySequence(Qt::CTRL | Qt::Key_F9));

    QTest::keyClick(&window, Qt::Key_F1);
    HelpGuide* guide = window.findChild<HelpGuide*>();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    const QString text = guide->PlainText();
    for (const char* part : {"찾기 칸", "필기 인식", "글 읽기", "단축키"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    }
    // Entries of every menu, a sub-menu's key and the late entry, each by its key and name.
    const struct {
        const char* key;
        const char* name;
    } rows[] = {
        {"Ctrl+Q", "파일 → 끝내기"},
        {"Ctrl+F, Ctrl+L", "편집 → 찾기"},
        {"Ctrl+D", "편집 → 필기 인식"},
        {"Ctrl+R", "보기 → 글 읽기"},
        {"Ctrl+Shift+C", "편집 → 자세히 복사"},
        {"Alt+Left", "보기 → 뒤로"},
        {"Alt+1", "보기 → 독음"},
        {"Ctrl+0", "보기 → 원래 크기"},
        {"F1", "도움말 → 사용법"},
        {"Ctrl+F9", "보기 → 나중 항목"},
    };
    const QString html = HelpGuide::Text(window);
    for (const auto& row : rows) {
        const QString cells = QStringLiteral("<td>%1</td><td>%2</td>")
                                  .arg(QString::fromUtf8(row.key), QString::fromUtf8(row.name));
        EXPECT_TRUE(html.contains(cells)) << row.key << " " << row.name;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("나중 항목")));

    // Opened again, the same window comes back.
    guide->close();
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(window.findChildren<HelpGuide*>().size(), 1);
    EXPECT_TRUE(guide->isVisible());
}

}  // namespace
}  // namespace soldaon
