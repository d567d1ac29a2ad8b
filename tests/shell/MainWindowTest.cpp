// SPDX-License-Identifier: MIT
// The window around the sheet: its menus, zoom, and what ends the program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTest>

#include "resources/ControlIds.h"
#include "shell/CSheetMain.h"
#include "shell/MainWindow.h"
#include "shell/SheetView.h"
#include "widgets/SheetPage.h"

namespace soldaon {
namespace {

// Works the main window mostly through key presses and checks its menus, pages and zoom, along
// with the zoom kept in the user's settings. Desktop() opens those settings anew on each call, and
// the temporary object writes its changes out when it is destroyed at the end of the statement.
// The fixture clears the stored zoom before it constructs its window, so its tests start from the
// default; what is remembered between windows is checked by making further ones.
QSettings Desktop() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Norvik"),
                     QStringLiteral("Taviresk"));
}

// No zoom remembered, before the window is made.
struct ForgetZoom {
    // The work is done in the constructor, so the type can stand as a member ahead of a window or
    // be used as a single statement. Removing a key that is not there does nothing.
    ForgetZoom() { Desktop().remove(QStringLiteral("Zoom")); }
};

// A shown window at the default zoom.
class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        window_.activateWindow();
        QApplication::setActiveWindow(&window_);
    }
    // Sends a key as a user would: to the widget that has the keyboard focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Looked up for each press, since switching pages can move the focus. The window itself is
        // the fallback when nothing has it.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &window_, key, modifiers);
    }
    // Must stay in front of window_: members are constructed in the order of declaration, and the
    // other way round the window would start with the zoom left by an earlier test.
    ForgetZoom forget_;
    MainWindow window_;
};

TEST_F(MainWindowTest, FourMenusHoldTheirActions) {
    const QList<QAction*> menus = window_.menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("파일(&F)"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("편집(&E)"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("보기(&V)"));
    EXPECT_EQ(menus[3]->text(), QStringLiteral("도움말(&H)"));

    // An action added by another part of the shell lands in its menu and fires.
    int fired = 0;
    QAction* extra = window_.AddAction(MainWindow::Menu::kEdit, QStringLiteral("extra"),
                                       QKeySequence(Qt::CTRL | Qt::Key_F9));
    QObject::connect(extra, &QAction::triggered, [&fired] { ++fired; });
    EXPECT_TRUE(window_.MenuOf(MainWindow::Menu::kEdit)->actions().contains(extra));
    Press(Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(fired, 1);

    // Made without a parent. Once it is a descendant of the window, as checked below, Qt deletes
    // it along with the window.
    auto* above = new QLineEdit;
    window_.AddWidgetAboveSheet(above);
    EXPECT_TRUE(window_.isAncestorOf(above));
    QTRY_VERIFY(above->isVisible());
    // The two widgets need not share a parent, so both top edges are converted to window
    // coordinates first. The layout settles in the event loop, hence the retry.
    QTRY_VERIFY(above->mapTo(&window_, QPoint()).y() <
                window_.View()->mapTo(&window_, QPoint()).y());
}

TEST_F(MainWindowTest, EscLeavesTheWindowOpenAndCtrlQClosesIt) {
    // An explanation typed on the registration page survives Esc.
    Press(Qt::Key_5, Qt::AltModifier);
    auto* explanation = window_.Sheet()->CurrentPage()->ItemAs<QPlainTextEdit>(
        ctl::registration::kExplanationEdit);
    ASSERT_NE(explanation, nullptr);
    // Press() sends keys to the focused widget, so Esc has to get past the text editor itself.
    explanation->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(explanation, QStringLiteral("typed text"));
    Press(Qt::Key_Escape);
    EXPECT_TRUE(window_.isVisible());
    EXPECT_TRUE(window_.Sheet()->isVisible());
    EXPECT_EQ(explanation->toPlainText(), QStringLiteral("typed text"));
    // The focus is still in the editor, so this also shows that the shortcut works while typing.
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(MainWindowTest, AltDigitsSwitchPages) {
    QTabBar* tabs = window_.Sheet()->Tabs();
    // Alt with digit n selects index n - 1: Alt+4 gives 3. The order jumps about so that each
    // press changes the page, and it ends on index 0, where the Ctrl+Tab check below begins.
    const struct {
        Qt::Key key;
        int tab;
    } cases[] = {{Qt::Key_4, 3}, {Qt::Key_6, 5}, {Qt::Key_2, 1}, {Qt::Key_1, 0}};
    for (const auto& c : cases) {
        Press(c.key, Qt::AltModifier);
        EXPECT_EQ(tabs->currentIndex(), c.tab);
        EXPECT_TRUE(window_.Sheet()->CurrentPage()->IsCreated());
    }
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    // Qt reports Tab with Shift held as Key_Backtab, so that is the key sent.
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(MainWindowTest, ZoomKeysStepTheZoomResizeTheWindowAndAreRemembered) {
    SheetView* view = window_.View();
    EXPECT_DOUBLE_EQ(window_.Zoom(), 1.0);
    // The size at zoom 1.0, kept to show later that the window grows and then comes back to it.
    const QSize sheet = window_.Sheet()->size();
    Press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window_.Zoom(), 1.1);
    Press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window_.Zoom(), 1.25);
    // The resize goes through the event loop, so the room is polled, whereas the zoom value is
    // checked at once.
    QTRY_COMPARE(view->Room(), view->RoomFor(1.25));
    EXPECT_GT(view->Room().width(), sheet.width());
    EXPECT_DOUBLE_EQ(view->transform().m11(), 1.25);
    EXPECT_DOUBLE_EQ(Desktop().value(QStringLiteral("Zoom")).toDouble(), 1.25);

    // Another window starts at the remembered zoom.
    {
        MainWindow second;
        EXPECT_DOUBLE_EQ(second.Zoom(), 1.25);
    }
    Press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window_.Zoom(), 1.1);
    Press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window_.Zoom(), 1.0);
    QTRY_COMPARE(view->Room(), sheet);
    // More presses than there are steps down from 1.0, so the last ones must leave the zoom at its
    // lower limit.
    for (int i = 0; i < 20; ++i) Press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(window_.Zoom(), kMinZoom);
}

// A plain TEST without the fixture, which would remove the stored zoom and open a window before
// the body runs.
TEST(MainWindowStart, OpeningKeepsTheRememberedZoomAndWritesNothing) {
    for (const double remembered : {1.25, 1.75, 0.67}) {
        // The temporary settings object writes to disk at the end of this statement, so the file
        // is there to be read below.
        Desktop().setValue(QStringLiteral("Zoom"), remembered);
        const QString path = Desktop().fileName();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        const QDateTime written = QFileInfo(path).lastModified();
        file.close();
        {
            MainWindow window;
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Leaves time for resize events and delayed work after the window is exposed, any of
            // which might store a zoom.
            QTest::qWait(50);
            EXPECT_EQ(window.Zoom(), remembered);
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << remembered;
        // Equal bytes alone would not reveal a file written again with the same contents; the
        // modification time does.
        EXPECT_EQ(QFileInfo(path).lastModified(), written) << "the settings file was rewritten";
    }
    // Leaves no zoom behind from the last round of the loop.
    ForgetZoom();
}

TEST_F(MainWindowTest, ResizingTheWindowFitsTheSheetToIt) {
    const QSize sheet = window_.Sheet()->size();
    SheetView* view = window_.View();
    // Starting at zoom 1.0, this adds one sheet width and two sheet heights, so there is room for
    // 2 times the width but 3 times the height. The smaller factor, 2.0, is the zoom that still
    // shows the whole sheet.
    window_.resize(window_.size() + QSize(sheet.width(), sheet.height() * 2));
    QTRY_COMPARE(view->Room().width(), sheet.width() * 2);
    EXPECT_DOUBLE_EQ(window_.Zoom(), 2.0);  // the width is what limits it
    // The whole sheet is in view: no scroll bars.
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
}

}  // namespace
}  // namespace soldaon
