// SPDX-License-Identifier: MIT
// The main sheet: its tabs, their order, lazy creation of the pages, deactivation, closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "resources/ControlIds.h"
#include "shell/CSheetMain.h"
#include "shell/DictionaryApp.h"
#include "shell/MainWindow.h"
#include "widgets/SheetPage.h"

namespace soldaon {
namespace {

// Drives the sheet through its tab bar and reads back which page is current, which pages have been
// created and which reported losing the tab. Position i in the caption table is the index of both
// a tab and its page. Page objects can be reached as soon as the sheet is constructed, but a page
// counts as created only once it is shown, so tests that depend on controls or sizes call show()
// first. The last test runs the whole program and ends it by closing its window.
const QString kCaptions[] = {QStringLiteral("독음"),     QStringLiteral("부수"),
                             QStringLiteral("총획"),     QStringLiteral("단어"),
                             QStringLiteral("단어등록"), QStringLiteral("About...")};

TEST(Sheet, SixTabsInOrderOpeningOnTheReadingPage) {
    CSheetMain sheet;
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("솔다온 2.0"));
    EXPECT_EQ(sheet.parentWidget(), nullptr);
    QTabBar* tabs = sheet.Tabs();
    ASSERT_EQ(tabs->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tabs->tabText(i), kCaptions[i]) << i;
        EXPECT_EQ(sheet.Page(i)->Caption(), kCaptions[i]) << i;
    }
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(sheet.CurrentPage(), sheet.Page(0));
    // className() gives the page's own class only if that class has its own Qt meta-object;
    // without one, the name of a base class would come back.
    EXPECT_STREQ(sheet.Page(0)->metaObject()->className(), "soldaon::CPageSound");
    EXPECT_STREQ(sheet.Page(5)->metaObject()->className(), "soldaon::CPageAbout");
}

TEST(Sheet, PagesAreCreatedWhenFirstShownAndToldWhenTheyLoseTheTab) {
    CSheetMain sheet;
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(sheet.Page(i)->IsCreated()) << i;
    sheet.show();
    EXPECT_TRUE(sheet.Page(0)->IsCreated());
    EXPECT_NE(sheet.Page(0)->Item(ctl::reading::kGrid), nullptr);  // its controls exist now
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(sheet.Page(i)->IsCreated()) << i;

    QSignalSpy readingLeft(sheet.Page(0), &SheetPage::deactivated);
    QSignalSpy aboutLeft(sheet.Page(5), &SheetPage::deactivated);
    QTabBar* bar = sheet.Tabs();
    // Going straight from tab 0 to tab 5 makes page 0 report once and creates page 5, while page 2
    // in between stays uncreated.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 5);
    EXPECT_EQ(sheet.CurrentPage(), sheet.Page(5));
    EXPECT_TRUE(sheet.Page(5)->IsCreated());
    EXPECT_EQ(readingLeft.count(), 1);
    EXPECT_FALSE(sheet.Page(2)->IsCreated());

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    EXPECT_EQ(aboutLeft.count(), 1);
    // Still 1: regaining the tab does not count as losing it.
    EXPECT_EQ(readingLeft.count(), 1);
    EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
}

TEST(Sheet, AllSixCaptionsShowWithoutScrollArrows) {
    CSheetMain sheet;
    sheet.show();
    QTabBar* bar = sheet.Tabs();
    EXPECT_LE(bar->sizeHint().width(), 243);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << i;
        const QRect text = bar->fontMetrics().boundingRect(bar->tabText(i));
        EXPECT_GE(bar->tabRect(i).width(), text.width()) << i;
    }
    // QTabBar keeps its scroll arrows as child buttons even when they are not needed, so the test
    // is whether they are visible, not whether they exist.
    for (QToolButton* arrow : bar->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(sheet.Page(0)->size(), QSize(243, 255));
    EXPECT_EQ(sheet.width(), 243);  // the sheet is as wide as its pages
}

TEST(Sheet, ClosingTheWindowEndsTheProgramsRun) {
    bool closed = false;
    // A zero timer fires only when an event loop runs, so it is queued before Run() and acts from
    // within it.
    QTimer::singleShot(0, [&closed] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<MainWindow*>(top);
            if (window == nullptr || !window->isVisible()) continue;
            // Stays false if no visible main window is found, so the final check also proves that
            // the window came up with its first page created.
            closed = window->Sheet()->Page(0)->IsCreated();
            window->close();
        }
    });
    DictionaryApp app;
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace soldaon
