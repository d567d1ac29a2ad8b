// SPDX-License-Identifier: MIT
// The reading page from the keyboard and the clipboard: Return searches, the arrows move the
// detail panel, Tab goes where a user expects, Ctrl+C copies the chosen hanja as its unified
// ideograph, and the whole explanation can be read.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolTip>

#include "core/hanja/HanjaResults.h"
#include "hanja/CPageBusu.h"
#include "hanja/CPageSound.h"
#include "hanja/RadicalStrip.h"
#include "hanja/RadicalTable.h"
#include "platform/ui/InputPanel.h"
#include "resources/ControlIds.h"
#include "tests/hanja/PageTestSupport.h"
#include "widgets/CGridCtrl.h"
#include "widgets/GlyphPanel.h"
#include "widgets/WholeTextDialog.h"

namespace soldaon {
namespace {

using namespace test;

// 樂 under 낙 as code page 949 holds it there: the compatibility ideograph U+F914.
constexpr char16_t kJoyUnderNak[] = u"\uF914";
// The unified ideograph U+6A02, which every copy must yield although the search result holds
// U+F914.
const QString kJoy = QString(QChar(0x6A02));
// Must stay wider than the detail field, since one test relies on the field cutting it off.
const std::u16string kLongExplanation =
    u"즐길 낙 / 풍류 악 / 좋아할 요 / music, joy, pleasure, to enjoy, to take delight in; glad";

// SmallDictionary has no character read 낙, so a search for 낙 finds just these two. 洛 is added last
// but listed first: it has 6 remaining and 9 total strokes against 11 and 15.
std::vector<test::HanjaRecord> Records() {
    std::vector<test::HanjaRecord> records = SmallDictionary();
    records.push_back({u"낙", kJoyUnderNak, u"75", u"11", u"15", u"즐길@" + kLongExplanation});
    records.push_back({u"낙", u"洛", u"85", u"6", u"9", u"물이름@물 이름 낙"});
    return records;
}

// Member order matters: the dictionary sets InstallDir and the notice log takes over the sink
// before the page is constructed, and both outlive it because members are destroyed in reverse.
class PageKeys : public ::testing::Test {
  protected:
    // The results and the clipboard are shared by the whole process, so leftovers of an earlier
    // test are cleared first. The window must be active, not just exposed, or no widget holds the
    // keyboard focus.
    void SetUp() override {
        HanjaResults().clear();
        ui::InputPanel::Reset();
        QApplication::clipboard()->clear();
        page.Create();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }
    void TearDown() override { HanjaResults().clear(); }

    QComboBox* Readings() const { return page.ItemAs<QComboBox>(ctl::reading::kReadingList); }
    CGridCtrl* Grid() const { return page.ItemAs<CGridCtrl>(ctl::reading::kGrid); }
    GlyphPanel* Panel() const { return page.ItemAs<GlyphPanel>(ctl::lookup::kPanel); }
    QLineEdit* Detail() const { return page.ItemAs<QLineEdit>(ctl::lookup::kDetail); }
    // Types the reading and presses Return in the field.
    void TypeAndEnter(const QString& reading) {
        TypeInto(Readings()->lineEdit(), reading);
        QTest::keyClick(Readings()->lineEdit(), Qt::Key_Return);
        Settle();
    }
    // Focuses the target before each key, so a test can switch between widgets freely, and settles
    // afterwards so that a following PanelImage sees the repainted panel.
    void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, key, modifiers);
        Settle();
    }

    InstalledDictionary dictionary{Records()};
    NoticeLog notices;
    CPageSound page;
};

TEST_F(PageKeys, ReturnInTheReadingFieldSearches) {
    TypeAndEnter(QStringLiteral("가"));
    EXPECT_TRUE(notices.texts().empty());
    EXPECT_EQ(GridColumn(*Grid(), 0), (QStringList{"加", "佳", "家"}));
    // Row 0 is the heading, so row 1 is the first result, selected without a tap.
    EXPECT_EQ(Grid()->FirstSelectedRow(), 1);
    EXPECT_EQ(Readings()->count(), 473);  // Return added nothing to the list
}

TEST_F(PageKeys, ArrowsInTheGridMoveTheDetailPanelAsATapDoes) {
    TypeAndEnter(QStringLiteral("가"));
    // Kept as the reference picture: it must differ once 佳 is chosen and match again, pixel for
    // pixel, after Home returns to 加.
    const QImage first = PanelImage(page);
    EXPECT_EQ(Panel()->accessibleName(), QStringLiteral("加 더할 가"));
    Key(Grid(), Qt::Key_Down);
    EXPECT_EQ(Grid()->FirstSelectedRow(), 2);
    EXPECT_EQ(Detail()->text(), QStringLiteral("아름다울 가"));
    EXPECT_EQ(Panel()->accessibleName(), QStringLiteral("佳 아름다울 가"));
    EXPECT_FALSE(SamePixels(PanelImage(page), first));
    Key(Grid(), Qt::Key_End);
    EXPECT_EQ(Grid()->FirstSelectedRow(), 3);
    // The detail field shows the part of the record after the @ sign.
    EXPECT_EQ(Detail()->text(), QStringLiteral("집 가 / house"));
    Key(Grid(), Qt::Key_Home);
    EXPECT_EQ(Detail()->text(), QStringLiteral("더할 가"));
    EXPECT_TRUE(SamePixels(PanelImage(page), first));
}

TEST_F(PageKeys, CtrlCCopiesTheUnifiedIdeographFromTheGridAndThePanel) {
    TypeAndEnter(QStringLiteral("낙"));
    ASSERT_EQ(GridColumn(*Grid(), 0), (QStringList{"洛", QString::fromStdU16String(kJoyUnderNak)}));
    Key(Grid(), Qt::Key_Down);  // 樂
    Key(Grid(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    // Asserted rather than expected, because at(0) below needs a character to read.
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied.at(0).unicode(), 0x6A02);

    // Emptied so that the next check cannot pass on the text of the first copy.
    QApplication::clipboard()->clear();
    Key(Panel(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QString details = QApplication::clipboard()->text();
    EXPECT_TRUE(details.startsWith(kJoy + QStringLiteral(" 즐길 낙 — "))) << details.toStdString();
    EXPECT_TRUE(details.endsWith(QStringLiteral("11획(총:15획)"))) << details.toStdString();
    EXPECT_FALSE(details.contains(QChar(0xF914)));

    // The same two actions in the context menus of the grid and the panel.
    for (QWidget* target : {static_cast<QWidget*>(Grid()), static_cast<QWidget*>(Panel())}) {
        // With this policy Qt builds the context menu from the widget's own actions, so checking
        // their captions in order checks the menu without opening it.
        EXPECT_EQ(target->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList captions;
        for (QAction* action : target->actions()) captions << action->text();
        EXPECT_EQ(captions, (QStringList{"한자 복사", "한자 훈 음 복사"}));
    }
    QApplication::clipboard()->clear();
    Grid()->actions().at(0)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), kJoy);
}

TEST_F(PageKeys, TabGoesFromTheFieldToTheSearchAndTheResultsBeforeThePad) {
    Readings()->lineEdit()->setFocus(Qt::TabFocusReason);
    QStringList path;
    for (int i = 0; i < 5; ++i) {
        // The focused widget is looked up anew for each Tab, so every press continues from where
        // the last one led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        path << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(path, (QStringList{"item1006", "item1034", "item1023", "item1002", "item1019"}));
}

TEST_F(PageKeys, TheWholeExplanationIsInTheTooltipAndOpensInAWindow) {
    TypeAndEnter(QStringLiteral("낙"));
    Key(Grid(), Qt::Key_Down);
    EXPECT_TRUE(Detail()->toolTip().contains(QString::fromStdU16String(kLongExplanation)))
        << Detail()->toolTip().toStdString();
    // The field is narrower than the text: it shows only a part of it.
    EXPECT_GT(Detail()->fontMetrics().horizontalAdvance(Detail()->text()), Detail()->width());

    QString shown;
    // Queued before the key press because a modal dialog running its own event loop would hold Key
    // until it closes. The timer fires inside that loop, reads the text and accepts the dialog. If
    // no such dialog is open, shown stays empty and the comparison fails.
    QTimer::singleShot(0, [&shown] {
        if (auto* whole = qobject_cast<WholeTextDialog*>(QApplication::activeModalWidget())) {
            shown = whole->Text();
            whole->accept();
        }
    });
    Key(Detail(), Qt::Key_Return);
    EXPECT_EQ(shown, QString::fromStdU16String(kLongExplanation));
}

TEST(RadicalStripHover, EachCellNamesItsRadical) {
    InstalledDictionary dictionary{SmallDictionary()};
    CPageBusu page;
    page.Create();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // The first page of the one-stroke radicals: index 0 onward, one cell each.
    for (int cell : {0, 3}) {
        // The middle of the cell: half a cell width past its left edge, halfway down the strip.
        const QPoint at(kStripLeft + kStripCellWidth * cell + kStripCellWidth / 2,
                        (kStripTop + kStripBottom) / 2);
        // Confirms that the point hits the intended cell, so a failure below concerns the tooltip
        // and not the geometry. On this first page the cell number equals the radical index.
        ASSERT_EQ(RadicalStripCellAt(at), cell);
        // Sent straight to the page, which avoids waiting for the hover delay.
        QHelpEvent hover(QEvent::ToolTip, at, page.mapToGlobal(at));
        QApplication::sendEvent(&page, &hover);
        EXPECT_EQ(QToolTip::text(),
                  QString::fromStdU16String(std::u16string(RadicalName(cell)) + u"부"));
    }
    // The tooltip belongs to the application, not to this page, so it is hidden before the next
    // test.
    QToolTip::hideText();
}

}  // namespace
}  // namespace soldaon
