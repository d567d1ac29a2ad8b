// SPDX-License-Identifier: MIT
// The page "총획" driven as a user drives it: the digit pad and "CLR", the entry's checks,
// the search under the wait cursor, the grid, the panel and the reset when the page loses
// its tab.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabBar>
#include <map>

#include "core/hanja/HanjaResults.h"
#include "hanja/CPageChong.h"
#include "platform/ui/InputPanel.h"
#include "resources/ControlIds.h"
#include "shell/CSheetMain.h"
#include "tests/hanja/PageTestSupport.h"
#include "widgets/CGridCtrl.h"

namespace soldaon {
namespace {

using namespace test;

// The pad's buttons by their caption.
const std::map<QChar, int> kPad = {
    {u'1', ctl::strokes::kDigitButtons[1]}, {u'2', ctl::strokes::kDigitButtons[2]},
    {u'3', ctl::strokes::kDigitButtons[3]}, {u'4', ctl::strokes::kDigitButtons[4]},
    {u'5', ctl::strokes::kDigitButtons[5]}, {u'6', ctl::strokes::kDigitButtons[6]},
    {u'7', ctl::strokes::kDigitButtons[7]}, {u'8', ctl::strokes::kDigitButtons[8]},
    {u'9', ctl::strokes::kDigitButtons[9]}, {u'0', ctl::strokes::kDigitButtons[0]},
    {u'C', ctl::strokes::kClearButton},
};

// Runs the strokes page on the small dictionary. Tests tap the pad through Press or type into the
// list's edit field; both change the same entry, which the search button then reads. Results go to
// HanjaResults, which lives outside the page and is therefore cleared around each fixture test.
// The dictionary is declared before the page, so it is built before it and destroyed after it.
class StrokesPage : public ::testing::Test {
  protected:
    void SetUp() override {
        HanjaResults().clear();
        page.Create();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    void TearDown() override { HanjaResults().clear(); }

    QComboBox* Strokes() const { return page.ItemAs<QComboBox>(ctl::strokes::kStrokesList); }
    QLineEdit* Edit() const { return Strokes()->lineEdit(); }
    CGridCtrl* Grid() const { return page.ItemAs<CGridCtrl>(ctl::strokes::kGrid); }
    QLineEdit* Detail() const { return page.ItemAs<QLineEdit>(ctl::lookup::kDetail); }
    void Search() { Tap(page.Item(ctl::lookup::kSearchButton)); }
    // Taps the pad's buttons, "C" standing for "CLR".
    void Press(const QString& keys) {
        // The order of the keys matters, as each digit acts on the entry left by the one before.
        // at() throws for a key that is not on the pad.
        for (QChar key : keys) Tap(page.Item(kPad.at(key)));
    }

    InstalledDictionary dictionary{SmallDictionary()};
    NoticeLog notices;
    CPageChong page;
};

TEST_F(StrokesPage, OpensOnOneWithTheListOneToThirty) {
    ASSERT_EQ(Strokes()->count(), 30);
    // Item i reads i + 1, so item 0 is "1" and item 29 is "30".
    for (int i = 0; i < 30; ++i) EXPECT_EQ(Strokes()->itemText(i), QString::number(i + 1));
    EXPECT_EQ(Strokes()->currentIndex(), 0);
    EXPECT_EQ(Edit()->text(), QStringLiteral("1"));
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
    EXPECT_TRUE(PanelIsEmpty(PanelImage(page)));
}

TEST_F(StrokesPage, ThePadBuildsAtMostTwoDigitsUpToThirty) {
    struct Case {
        const char16_t* typed;  // into the edit field first; null leaves the page's "1"
        const char16_t* keys;
        const char16_t* entry;
    };
    const Case cases[] = {
        {nullptr, u"2", u"12"},  // the page opens on "1"
        {nullptr, u"C", u""},     {nullptr, u"C0", u""},     {nullptr, u"C05", u"5"},
        {nullptr, u"C10", u"10"}, {nullptr, u"C35", u"30"},  {nullptr, u"C45", u"30"},
        {nullptr, u"C90", u"30"}, {nullptr, u"C123", u"12"}, {nullptr, u"C30", u"30"},
        {u"25", u"7", u"25"},     {u"25", u"0", u"25"},      {u"3", u"0", u"30"},
        {u"x", u"1", u"x1"},
    };
    // A digit is appended, and a value above 30 becomes 30: "C35" goes from "3" to 35 and ends as
    // "30". A zero on an empty entry is ignored, so "C05" leaves "5". A third digit is ignored
    // too, so "C123" stays at "12". The pad does not check what was typed before: "x" followed by
    // 1 gives "x1".
    for (const Case& c : cases) {
        const QString keys = QString::fromUtf16(c.keys);
        SCOPED_TRACE(keys.toStdString());
        if (c.typed != nullptr) TypeInto(Edit(), QString::fromUtf16(c.typed));
        Press(keys);
        const QString entry = QString::fromUtf16(c.entry);
        EXPECT_EQ(Edit()->text(), entry);
        // The list selects the item of that text, when there is one.
        EXPECT_EQ(Strokes()->currentIndex(), Strokes()->findText(entry));
        // Back to the page's "1" for the next case.
        Press(QStringLiteral("C1"));
    }
    EXPECT_TRUE(notices.texts().empty());
    // The pad changes only the entry; no search has run, so there are no results.
    EXPECT_TRUE(HanjaResults().empty());
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
}

TEST_F(StrokesPage, TheEntryIsCheckedAndSearchedAsTypedUnderTheWaitCursor) {
    struct Case {
        const char16_t* typed;
        std::vector<int> notices;
        // Must be listed in code unit order, since only the column read from the grid is sorted
        // before the comparison.
        std::vector<const char16_t*> found;
    };
    const Case cases[] = {
        {u"", {7}, {}},    {u"0", {8}, {}},     {u"31", {8}, {}},           {u"99", {8}, {}},
        {u"x", {8}, {}},   {u"07", {1}, {}},  // value 7, but no stroke field holds "07"
        {u"007", {1}, {}},  // longer than any stroke field: not searched, nothing found
        {u"7x", {1}, {}},   // the same as typed
        {u"30", {1}, {}},  {u"7", {}, {u"那"}}, {u"8", {}, {u"佳", u"林"}},
    };
    // Notice 7 answers an empty entry, and 8 one that is outside 1 to 30 or does not start with a
    // number. The value serves that check only: "07" and "7x" pass as 7, but the lookup goes by
    // the text, finds nothing and gives notice 1. "30" passes as well, and the small dictionary
    // has no hanja with that many strokes.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        // Each from a page that shows results, which every search first clears.
        Press(QStringLiteral("C1"));
        Search();
        // Relies on the small dictionary having a hanja of one stroke; otherwise the next search
        // would have nothing to clear.
        ASSERT_FALSE(HanjaResults().empty());
        notices.clear();

        TypeInto(Edit(), QString::fromUtf16(c.typed));
        Search();
        // Null means that no override cursor is left, so the page must restore it on every way out
        // of the search, refusals included.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        std::vector<std::u16string> expected;
        for (int id : c.notices) expected.push_back(LoadString(id));
        EXPECT_EQ(notices.texts(), expected);
        // There is one flag for each notice, and the refusals must also appear under the wait
        // cursor. Without notices the loop checks nothing.
        for (bool wait : notices.underWaitCursor()) EXPECT_TRUE(wait);

        QStringList found;
        for (const char16_t* hanja : c.found) found.append(QString::fromUtf16(hanja));
        QStringList shown = GridColumn(*Grid(), 0);
        shown.sort();
        EXPECT_EQ(shown, found);
        if (found.isEmpty()) {
            EXPECT_TRUE(HanjaResults().empty());
            EXPECT_EQ(Detail()->text(), QString());
            EXPECT_TRUE(PanelIsEmpty(PanelImage(page)));
        } else {
            EXPECT_TRUE(GridShowsResults(*Grid()));
            EXPECT_EQ(Grid()->FirstSelectedRow(), 1);
        }
    }
}

TEST_F(StrokesPage, SearchDrawsTheFirstRowThenEachTappedRow) {
    // The C is needed: the page opens on "1", and 8 alone would make 18.
    Press(QStringLiteral("C8"));
    Search();
    // The lambda below indexes without a bounds check, so the test stops here unless both results
    // exist.
    ASSERT_EQ(HanjaResults().size(), 2u);
    const auto explanation = [](size_t i) {
        return QString::fromStdU16String(SplitResultLine(HanjaResults()[i])[6]);
    };
    EXPECT_EQ(Detail()->text(), explanation(0));  // drawn without a tap
    EXPECT_EQ(PanelRadical(PanelImage(page)), RadicalPicture(ResultRadical(0)));
    TapRow(Grid(), 2);
    EXPECT_EQ(Detail()->text(), explanation(1));
    const QImage panel = PanelImage(page);
    EXPECT_EQ(PanelRadical(panel), RadicalPicture(ResultRadical(1)));
    // If both results had the same radical, the comparisons above could not tell a redrawn panel
    // from an old one.
    EXPECT_NE(ResultRadical(0), ResultRadical(1));
    TapRow(Grid(), 0);
    // A tap on the heading must neither move the selection from row 2 nor redraw the panel.
    EXPECT_EQ(Grid()->FirstSelectedRow(), 2);
    EXPECT_EQ(PanelImage(page), panel);
}

TEST_F(StrokesPage, TheListNeverShowsTheInputPanel) {
    // Drops whatever showing the page may have caused, so that the count covers only the tap and
    // the typing.
    ui::InputPanel::Reset();
    TapAt(Edit(), Edit()->rect().center());
    TypeInto(Edit(), QStringLiteral("5"));
    // A count also catches a panel that was shown and hidden again, which a look at its present
    // state would miss.
    EXPECT_EQ(ui::InputPanel::ShowCount(), 0);
}

TEST(StrokesPageInTheSheet, TurningToAnotherPageAndBackResetsIt) {
    InstalledDictionary dictionary(SmallDictionary());
    NoticeLog notices;
    CSheetMain sheet;
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTabBar* tabs = sheet.Tabs();
    // The strokes page has to be the current one before its controls can be tapped.
    TapAt(tabs, tabs->tabRect(2).center());
    auto* page = qobject_cast<CPageChong*>(sheet.Page(2));
    ASSERT_EQ(sheet.CurrentPage(), page);
    auto* strokes = page->ItemAs<QComboBox>(ctl::strokes::kStrokesList);
    auto* grid = page->ItemAs<CGridCtrl>(ctl::strokes::kGrid);
    auto* detail = page->ItemAs<QLineEdit>(ctl::lookup::kDetail);
    // Clears the opening "1", to which the 8 would otherwise be appended.
    Tap(page->Item(ctl::strokes::kClearButton));
    Tap(page->Item(ctl::strokes::kDigitButtons[8]));  // "8"
    Tap(page->Item(ctl::lookup::kSearchButton));
    ASSERT_EQ(GridColumn(*grid, 0).size(), 2);

    TapAt(tabs, tabs->tabRect(1).center());
    // Checked before coming back, so it is the leaving that must clear the results and not the
    // return.
    EXPECT_TRUE(HanjaResults().empty());
    TapAt(tabs, tabs->tabRect(2).center());
    ASSERT_EQ(sheet.CurrentPage(), page);
    EXPECT_EQ(strokes->currentIndex(), 0);
    EXPECT_EQ(strokes->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(GridColumn(*grid, 0).isEmpty());
    // A first selected row equal to the row count is how the grid reports that nothing is
    // selected.
    EXPECT_EQ(grid->FirstSelectedRow(), grid->RowCount());
    EXPECT_EQ(detail->text(), QString());
    EXPECT_TRUE(PanelIsEmpty(PanelImage(*page)));
    EXPECT_TRUE(notices.texts().empty());
}

}  // namespace
}  // namespace soldaon
