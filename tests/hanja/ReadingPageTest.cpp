// SPDX-License-Identifier: MIT
// The page "독음" driven as a user drives it: the reading list and its consonant buttons, the
// search and its refusals, the grid, the panel and the reset when the page loses its tab.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <algorithm>
#include <filesystem>

#include "core/app/Messages.h"
#include "core/app/StringIds.h"
#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"
#include "hanja/CPageSound.h"
#include "platform/ui/InputPanel.h"
#include "resources/ControlIds.h"
#include "shell/CSheetMain.h"
#include "tests/hanja/PageTestSupport.h"
#include "widgets/CGridCtrl.h"

namespace soldaon {
namespace {

using namespace test;

// Checks the lookup by reading from the user's side: a test taps or types, then compares the grid,
// the panel, the detail field, the notices and HanjaResults with what it expects. A search puts
// its lines in HanjaResults, which lives outside the page, so it is emptied before and after each
// fixture test. Grid row 0 holds the headings, hence result i stands in row i + 1. Members are
// built in the order written, so the dictionary is in place before the page and goes away after
// it.
class ReadingPage : public ::testing::Test {
  protected:
    void SetUp() override {
        HanjaResults().clear();
        // Static state, like the results: it is reset before the page is created, so that nothing
        // left by an earlier test counts.
        ui::InputPanel::Reset();
        page.Create();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        page.activateWindow();
        // The page must be the active window, or its controls would not get the keyboard focus. A
        // failed ASSERT here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }
    void TearDown() override { HanjaResults().clear(); }

    QComboBox* Readings() const { return page.ItemAs<QComboBox>(ctl::reading::kReadingList); }
    QLineEdit* Edit() const { return Readings()->lineEdit(); }
    CGridCtrl* Grid() const { return page.ItemAs<CGridCtrl>(ctl::reading::kGrid); }
    QLineEdit* Detail() const { return page.ItemAs<QLineEdit>(ctl::lookup::kDetail); }
    void Search() { Tap(page.Item(ctl::lookup::kSearchButton)); }
    QString Explanation(size_t i) const {
        // Part 6 of a result line, counted from 0, is the text the detail field shows for that
        // result. at() throws when there is no result i.
        return QString::fromStdU16String(SplitResultLine(HanjaResults().at(i))[6]);
    }

    InstalledDictionary dictionary{SmallDictionary()};
    NoticeLog notices;
    CPageSound page;
};

TEST_F(ReadingPage, OpensOnTheFirstOfItsSortedReadings) {
    ASSERT_EQ(Readings()->count(), 473);
    EXPECT_EQ(Readings()->itemText(0), QStringLiteral("가"));
    EXPECT_EQ(Readings()->itemText(384), QStringLiteral("쾌"));
    EXPECT_EQ(Readings()->itemText(472), QStringLiteral("힐"));
    for (int i = 1; i < Readings()->count(); ++i) {
        // Strictly less, so the loop rules out duplicates as well as disorder. It compares code
        // units, which for Hangul syllables is also their alphabetical order.
        ASSERT_LT(Readings()->itemText(i - 1), Readings()->itemText(i)) << i;
    }
    EXPECT_EQ(Readings()->currentIndex(), 0);
    EXPECT_EQ(Edit()->text(), QStringLiteral("가"));
    EXPECT_EQ(Grid()->RowCount(), 7);
    EXPECT_EQ(Grid()->ItemText(0, 3), QStringLiteral("훈"));
    // The grid has rows before a search, but they are blank; GridColumn leaves out both blank rows
    // and the heading.
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
    EXPECT_TRUE(PanelIsEmpty(PanelImage(page)));
    EXPECT_TRUE(notices.texts().empty());
}

TEST_F(ReadingPage, ConsonantButtonsSelectTheirFirstReadingAndSearchNothing) {
    struct Case {
        int button;
        int item;
        const char16_t* reading;
    };
    // From the last to the first, so that every tap moves the list.
    const Case cases[] = {
        {ctl::reading::kHieut, 420, u"하"},  {ctl::reading::kPieup, 401, u"파"},
        {ctl::reading::kTieut, 385, u"타"},  {ctl::reading::kKieuk, 384, u"쾌"},
        {ctl::reading::kChieut, 345, u"차"}, {ctl::reading::kJieut, 306, u"자"},
        {ctl::reading::kIeung, 238, u"아"},  {ctl::reading::kSiot, 197, u"사"},
        {ctl::reading::kBieup, 171, u"박"},  {ctl::reading::kMieum, 146, u"마"},
        {ctl::reading::kRieul, 107, u"라"},  {ctl::reading::kDigeut, 89, u"다"},
        {ctl::reading::kNieun, 61, u"나"},   {ctl::reading::kGiyeok, 0, u"가"},
    };
    // A button goes to the first reading present, not to a fixed syllable: ㅂ lands on 박 at item
    // 171. Items 384 and 385 belong to ㅋ and ㅌ, so 쾌 is the only reading under ㅋ.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Tap(page.Item(c.button));
        EXPECT_EQ(Readings()->currentIndex(), c.item);
        EXPECT_EQ(Edit()->text(), QString::fromUtf16(c.reading));
    }
    EXPECT_TRUE(notices.texts().empty());
    // The taps have moved the selection fourteen times, yet only the search button may fill the
    // results.
    EXPECT_TRUE(HanjaResults().empty());
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
}

TEST_F(ReadingPage, SearchFillsTheGridAndDrawsTheFirstRowThenEachTappedRow) {
    Search();
    EXPECT_TRUE(notices.texts().empty());
    QStringList found = GridColumn(*Grid(), 0);
    // The order of the rows is not what is tested here. The expected list is in code unit order:
    // U+4F73, U+52A0, U+5BB6.
    found.sort();
    EXPECT_EQ(found,
              (QStringList{QStringLiteral("佳"), QStringLiteral("加"), QStringLiteral("家")}));
    EXPECT_TRUE(GridShowsResults(*Grid()));
    EXPECT_EQ(Grid()->FirstSelectedRow(), 1);
    // The panel has drawn row 1 without a tap: drawing it set the explanation.
    EXPECT_EQ(Detail()->text(), Explanation(0));
    QImage panel = PanelImage(page);
    EXPECT_FALSE(AllWhite(panel, kPanelHanja));
    // The radical drawn in the panel must be that of the result whose explanation stands in the
    // detail field.
    EXPECT_EQ(PanelRadical(panel), RadicalPicture(ResultRadical(0)));

    // Row 3 is result 2, because the heading takes row 0.
    TapRow(Grid(), 3);
    EXPECT_EQ(Grid()->FirstSelectedRow(), 3);
    EXPECT_EQ(Detail()->text(), Explanation(2));
    panel = PanelImage(page);
    EXPECT_EQ(PanelRadical(panel), RadicalPicture(ResultRadical(2)));

    // The heading row is not a result: tapping it changes nothing.
    TapRow(Grid(), 0);
    EXPECT_EQ(Grid()->FirstSelectedRow(), 3);
    EXPECT_EQ(Detail()->text(), Explanation(2));
    // panel still holds the picture taken after the tap on row 3, so this compares the whole panel
    // and not only the radical.
    EXPECT_EQ(PanelImage(page), panel);
    EXPECT_TRUE(notices.texts().empty());
}

TEST_F(ReadingPage, OnlyOnePrecomposedSyllableIsSearched) {
    struct Case {
        const char16_t* typed;
        // String ids of the notices the search must show, in order; empty when it must show none.
        std::vector<int> notices;
        const char16_t* found;  // the one hanja found, or null
    };
    const Case cases[] = {
        {u"", {4}, nullptr},  {u"ㄱ", {3}, nullptr}, {u"a", {3}, nullptr},
        {u"7", {3}, nullptr}, {u"家", {3}, nullptr}, {u"\uD7A3", {1}, nullptr},
        {u"나", {}, u"那"},
    };
    // Empty text gives notice 4, and a character that is not a precomposed syllable gives 3, be it
    // a lone consonant, a Latin letter, a digit or a hanja. U+D7A3 is the last precomposed
    // syllable, so it passes that check and is searched; the small dictionary has nothing under
    // it, hence notice 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        // Each from a page that shows results, which every search first clears.
        Tap(page.Item(ctl::reading::kGiyeok));
        Search();
        // Without results here, the checks for a cleared page further down would pass even if the
        // search cleared nothing.
        ASSERT_FALSE(HanjaResults().empty());
        notices.clear();

        TypeInto(Edit(), QString::fromUtf16(c.typed));
        // The field accepts the text itself, so a refusal below comes from the search and not from
        // the typing.
        EXPECT_EQ(Edit()->text(), QString::fromUtf16(c.typed));
        Search();
        std::vector<std::u16string> expected;
        for (int id : c.notices) expected.push_back(LoadString(id));
        EXPECT_EQ(notices.texts(), expected);
        if (c.found != nullptr) {
            EXPECT_EQ(GridColumn(*Grid(), 0), QStringList{QString::fromUtf16(c.found)});
            EXPECT_EQ(Grid()->FirstSelectedRow(), 1);
            continue;
        }
        EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
        EXPECT_TRUE(HanjaResults().empty());
        EXPECT_EQ(Detail()->text(), QString());
        EXPECT_TRUE(PanelIsEmpty(PanelImage(page)));
        // An empty row holds no result: tapping it shows nothing.
        TapRow(Grid(), 1);
        EXPECT_TRUE(PanelIsEmpty(PanelImage(page)));
        EXPECT_EQ(Detail()->text(), QString());
    }
}

TEST_F(ReadingPage, TheEditFieldTakesOneCharacter) {
    // The second syllable is dropped on typing, so what is searched is 나 alone, whose only hanja
    // in the small dictionary is 那.
    TypeInto(Edit(), QStringLiteral("나가"));
    EXPECT_EQ(Edit()->text(), QStringLiteral("나"));
    Search();
    EXPECT_EQ(GridColumn(*Grid(), 0), QStringList{QStringLiteral("那")});
}

TEST_F(ReadingPage, TheInputPanelShowsWhenTheListGetsTheFocusAndHidesForTheSearch) {
    // The list is the page's first control, so it had the focus when the page was shown.
    page.Item(ctl::lookup::kSearchButton)->setFocus();
    Settle();
    // Reset only after the focus has moved away, so that IsShown below can be true only through
    // the tap on the edit field.
    ui::InputPanel::Reset();
    TapAt(Edit(), Edit()->rect().center());
    EXPECT_TRUE(ui::InputPanel::IsShown());
    Search();
    EXPECT_FALSE(ui::InputPanel::IsShown());
}

TEST_F(ReadingPage, ASearchThatCannotReadTheDictionaryShowsOnlyItsOwnNotices) {
    RemoveSetting(u"InstallDir");
    Search();
    // No installation: the search finds nothing, and the page says so after it.
    EXPECT_EQ(notices.texts(), (std::vector<std::u16string>{msg::kBadInstall,
                                                            LoadString(string_id::kNoHanjaFound)}));
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());

    // A second installation takes the place of the removed setting. One of its files is then
    // deleted, which must lead to another notice than a missing installation does.
    InstalledDictionary broken(SmallDictionary());
    std::filesystem::remove(broken.File("HanjaDic.dat"));
    notices.clear();
    Search();
    // This time the data error stands alone: no notice about nothing being found follows it,
    // unlike after the first search.
    EXPECT_EQ(notices.texts(), std::vector<std::u16string>{msg::kHanjaDataError});
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
    EXPECT_TRUE(PanelIsEmpty(PanelImage(page)));
}

TEST_F(ReadingPage, ASearchThatFailsPartWayLeavesNoCharacterToTap) {
    // A meaning text without "@" stops the search with the lines made before it.
    InstalledDictionary damaged({
        {u"가", u"家", u"40", u"7", u"10", u"집 가, no separator"},
        {u"가", u"佳", u"9", u"6", u"8", u"아름다울@아름다울 가"},
        {u"가", u"加", u"20", u"3", u"5", u"더할@더할 가"},
    });
    // Called directly first, to prove that this dictionary leaves partial lines in HanjaResults.
    // The page's own search then starts with those lines present and must end with none.
    ASSERT_EQ(FindHanja(kByReading, u"가", u"").status, HanjaStatus::kMemoError);
    ASSERT_FALSE(HanjaResults().empty());

    notices.clear();
    Search();
    // The page says which file is damaged.
    EXPECT_EQ(notices.texts(), std::vector<std::u16string>{msg::kHanjaMemoError});
    EXPECT_TRUE(HanjaResults().empty());
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
    // Row 1 is where the first partial line would stand; a tap there must not bring it up.
    TapRow(Grid(), 1);
    EXPECT_TRUE(PanelIsEmpty(PanelImage(page)));
    EXPECT_EQ(Detail()->text(), QString());
}

TEST(ReadingPageInTheSheet, TurningToAnotherPageAndBackResetsIt) {
    InstalledDictionary dictionary(SmallDictionary());
    NoticeLog notices;
    CSheetMain sheet;
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // The cast gives null if the sheet's first page is of another type, so the check after it
    // guards the later uses of page.
    auto* page = qobject_cast<CPageSound*>(sheet.Page(0));
    ASSERT_NE(page, nullptr);
    auto* readings = page->ItemAs<QComboBox>(ctl::reading::kReadingList);
    auto* grid = page->ItemAs<CGridCtrl>(ctl::reading::kGrid);
    auto* detail = page->ItemAs<QLineEdit>(ctl::lookup::kDetail);
    // This selects item 61 instead of the opening item 0, so that the reset of the list can be
    // seen.
    Tap(page->Item(ctl::reading::kNieun));  // "ㄴ": 나
    Tap(page->Item(ctl::lookup::kSearchButton));
    ASSERT_EQ(GridColumn(*grid, 0), QStringList{QStringLiteral("那")});
    ASSERT_FALSE(detail->text().isEmpty());

    QTabBar* tabs = sheet.Tabs();
    TapAt(tabs, tabs->tabRect(2).center());
    ASSERT_EQ(sheet.CurrentPage(), sheet.Page(2));
    // Checked before the return, since leaving the page must be enough to clear the results.
    EXPECT_TRUE(HanjaResults().empty());
    TapAt(tabs, tabs->tabRect(0).center());
    ASSERT_EQ(sheet.CurrentPage(), page);

    EXPECT_EQ(readings->currentIndex(), 0);
    EXPECT_EQ(readings->currentText(), QStringLiteral("가"));
    EXPECT_TRUE(GridColumn(*grid, 0).isEmpty());
    EXPECT_EQ(grid->FirstSelectedRow(), grid->RowCount());  // nothing selected
    EXPECT_EQ(detail->text(), QString());
    EXPECT_TRUE(PanelIsEmpty(PanelImage(*page)));
    EXPECT_TRUE(notices.texts().empty());
}

}  // namespace
}  // namespace soldaon
