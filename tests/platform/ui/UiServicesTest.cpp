// SPDX-License-Identifier: MIT
// The wait cursor and the information message box, driven as a user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/ui/InformationBox.h"
#include "platform/ui/InputPanel.h"
#include "platform/ui/WaitCursor.h"

namespace soldaon::ui {
namespace {

// Checks three small services through what Qt reports about them. The wait cursor is read back
// from the application's override cursor, which must be gone once the last scope ends. The input
// panel is judged by its shown state and its show and hide counts, which are shared by the whole
// process and therefore reset first. The message box blocks its caller, so a timer queued
// beforehand inspects and closes it from inside the box's own event loop.
bool WaitCursorShown() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

// Both returns lie inside the life of wait, so its destructor runs on either path. The result
// names the path: 1 for the early one, 2 when the cursor was seen, 3 when it was not.
int SearchWithEarlyReturn(bool early) {
    WaitCursor wait;
    if (early) return 1;
    return WaitCursorShown() ? 2 : 3;
}

TEST(WaitCursor, ShownInItsScopeAndRestoredOnEveryPathOut) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(SearchWithEarlyReturn(true), 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(SearchWithEarlyReturn(false), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            EXPECT_TRUE(WaitCursorShown());
        }
        // The end of the inner scope takes back its own cursor only; the outer one still holds.
        EXPECT_TRUE(WaitCursorShown());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(InputPanel, FollowsTheFocusOfItsFieldOnly) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 30);
    InputPanel::FollowFocus(*field);
    window.show();
    window.activateWindow();
    // Focus events reach a field only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    // Activating the window may already have focused the field and counted a show, so counting
    // starts afresh with the focus on the other field.
    InputPanel::Reset();

    field->setFocus();
    EXPECT_TRUE(InputPanel::IsShown());
    other->setFocus();
    EXPECT_FALSE(InputPanel::IsShown());
    EXPECT_EQ(InputPanel::ShowCount(), 1);
    EXPECT_EQ(InputPanel::HideCount(), 1);
    // Focus moving between fields that do not follow it changes nothing.
    field->clearFocus();
    other->setFocus();
    EXPECT_EQ(InputPanel::ShowCount(), 1);
    EXPECT_EQ(InputPanel::HideCount(), 1);
}

TEST(InformationBox, IsModalWithCaptionIconAndOneOkAndReturnsWhenClosed) {
    struct Seen {
        bool found = false;
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        bool okIsTheButton = false;
        bool modal = false;
    } seen;
    // Queued before the box opens, the lambda runs once the box's event loop turns. seen is still
    // alive then, as ShowInformationBox has not returned.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        seen.found = true;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.okIsTheButton = box->button(QMessageBox::Ok) != nullptr;
        seen.modal = box->isModal() && box->parentWidget() == nullptr;
        // The click ends the box's loop and lets ShowInformationBox return.
        box->button(QMessageBox::Ok)->click();
    });
    ShowInformationBox(u"찾는 한자가 없습니다.");
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.caption, QStringLiteral("알림"));
    EXPECT_EQ(seen.text, QStringLiteral("찾는 한자가 없습니다."));
    EXPECT_EQ(seen.icon, QMessageBox::Information);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(seen.okIsTheButton);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace soldaon::ui
