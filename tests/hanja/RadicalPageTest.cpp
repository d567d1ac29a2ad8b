// SPDX-License-Identifier: MIT
// The page "부수" driven as a user drives it: the stroke groups, the strip of radical pictures
// with its pages and its highlight, taps on the strip, the remaining-stroke list, the search,
// and the reset when the page loses its tab.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>

#include "core/hanja/HanjaResults.h"
#include "hanja/CPageBusu.h"
#include "hanja/RadicalArtwork.h"
#include "hanja/RadicalPicker.h"
#include "hanja/RadicalStrip.h"
#include "hanja/RadicalTable.h"
#include "resources/ControlIds.h"
#include "shell/CSheetMain.h"
#include "tests/hanja/PageTestSupport.h"
#include "widgets/CGridCtrl.h"

namespace soldaon {
namespace {

using namespace test;

// Cell k of the strip as the page shows it: the 16 × 16 square of its picture.
QImage StripCell(const QImage& page, int k) {
    return page.copy(64 + 17 * k, 5, 16, 16);
}

// What cell k shows for radical index r: its picture, with the inside of the cell's box
// (the picture's columns 0 to 14 of rows 1 to 14) inverted when the cell is highlighted.
QImage ExpectedCell(int r, bool highlighted) {
    QImage cell = RadicalPicture(r);
    if (!highlighted) return cell;
    for (int y = 1; y <= 14; ++y) {
        for (int x = 0; x <= 14; ++x) {
            const QRgb p = cell.pixel(x, y);
            cell.setPixel(x, y, qRgb(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p)));
        }
    }
    return cell;
}

QImage WhiteCell() {
    QImage cell(16, 16, QImage::Format_RGB32);
    cell.fill(Qt::white);
    return cell;
}

// The point of cell k's middle.
QPoint CellPoint(int k) {
    return QPoint(63 + 17 * k + 8, 12);
}

// The strip shows the pictures of entries first, first + 1, … in its first count cells,
// white in the others, and the highlight on cell highlighted (none for -1).
void ExpectStrip(const QImage& page, int first, int count, int highlighted) {
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const QImage expected = k < count ? ExpectedCell(first + k, k == highlighted) : WhiteCell();
        EXPECT_TRUE(SamePixels(StripCell(page, k), expected));
    }
}

QStringList Items(const QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items.append(list.itemText(i));
    return items;
}

QStringList RemainingTexts(int r) {
    QStringList texts;
    for (int count : RemainingStrokes(r)) texts.append(QString::number(count));
    return texts;
}

class RadicalPage : public ::testing::Test {
  protected:
    void SetUp() override { HanjaResults().clear(); }
    void TearDown() override { HanjaResults().clear(); }

    // The page shown, its first paint done.
    void Show() {
        page.Create();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        Settle();
    }

    QComboBox* Groups() const { return page.ItemAs<QComboBox>(ctl::radical::kGroupList); }
    QComboBox* Remaining() const { return page.ItemAs<QComboBox>(ctl::radical::kRemainingList); }
    QWidget* Previous() const { return page.Item(ctl::radical::kPreviousButton); }
    QWidget* Next() const { return page.Item(ctl::radical::kNextButton); }
    CGridCtrl* Grid() const { return page.ItemAs<CGridCtrl>(ctl::radical::kGrid); }
    QLineEdit* Detail() const { return page.ItemAs<QLineEdit>(ctl::lookup::kDetail); }
    void Search() { Tap(page.Item(ctl::lookup::kSearchButton)); }
    QImage Page() { return Grab(&page); }

    InstalledDictionary dictionary{SmallDictionary()};
    NoticeLog notices;
    CPageBusu page;
};

TEST_F(RadicalPage, OpensOnTheOneStrokeGroupWithoutAHighlightUntilItsNextPaint) {
    page.Create();
    const QImage first = Page();  // the page's very first paint
    const QImage second = Page();

    // The frame from x 62 to 233 and y 4 to 21, and the nine lines between the cells.
    for (const QPoint p : {QPoint(62, 4), QPoint(233, 4), QPoint(62, 21), QPoint(233, 21),
                           QPoint(150, 4), QPoint(150, 21)}) {
        EXPECT_EQ(first.pixelColor(p), Qt::black) << p.x() << "," << p.y();
    }
    for (int k = 1; k < 10; ++k) EXPECT_EQ(first.pixelColor(63 + 17 * k, 12), Qt::black) << k;
    EXPECT_EQ(first.pixelColor(234, 12), Qt::white);
    EXPECT_EQ(first.pixelColor(150, 22), Qt::white);

    ExpectStrip(first, 0, 6, -1);
    ExpectStrip(second, 0, 6, 0);
    EXPECT_EQ(Groups()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(Items(*Remaining()), RemainingTexts(0));
    EXPECT_EQ(Remaining()->currentIndex(), 0);
    EXPECT_TRUE(Previous()->isHidden());
    EXPECT_TRUE(Next()->isHidden());
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
    EXPECT_TRUE(notices.texts().empty());
}

// Under a fractional display scale (the program's 1.5 on a 700-pixel screen) a 16-pixel
// picture covers a fraction of a device pixel more than its cell: the frame and the lines
// between the cells must still show whole, under the pictures as beside them.
TEST(RadicalStripPainting, TheFrameStaysWholeUnderThePicturesAtAFractionalScale) {
    RadicalPicker picker;  // the 1-stroke group: pictures in cells 0 to 5, cells 6 to 9 empty
    for (const qreal scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        QImage image(QSize(480, 60), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::red);
        {
            QPainter painter(&image);
            PaintRadicalStrip(painter, picker, TheRadicalArtwork().Strip(), false);
        }
        QRect painted;  // in device pixels
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != Qt::red) painted |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(painted.isEmpty());
        int gaps = 0;
        for (int x = painted.left(); x <= painted.right(); ++x) {
            gaps += image.pixelColor(x, painted.top()) != Qt::black;
            gaps += image.pixelColor(x, painted.bottom()) != Qt::black;
        }
        EXPECT_EQ(gaps, 0);
        // Every line between two cells runs from the top of the frame to its bottom: some
        // device column of the line's logical pixel is black all the way down.
        for (int k = 1; k < 10; ++k) {
            const int line = 63 + 17 * k;
            bool whole = false;
            for (int x = static_cast<int>(line * scale);
                 x < static_cast<int>((line + 1) * scale) + 1 && !whole; ++x) {
                int black = 0;
                for (int y = painted.top(); y <= painted.bottom(); ++y) {
                    black += image.pixelColor(x, y) == Qt::black;
                }
                whole = black == painted.height();
            }
            EXPECT_TRUE(whole) << k;
        }
    }
}

TEST_F(RadicalPage, EachPageOfAGroupShowsItsTenPicturesAndTheButtonsThatLeadOn) {
    Show();
    struct Case {
        int group;
        int pages;
    };
    for (const Case c : {Case{1, 3}, Case{3, 5}, Case{6, 2}, Case{15, 1}}) {
        SCOPED_TRACE(c.group);
        ChooseItem(Groups(), c.group);
        const RadicalGroup group = RadicalGroupOf(c.group);
        for (int p = 0; p < c.pages; ++p) {
            SCOPED_TRACE(p);
            if (p > 0) Tap(Next());
            EXPECT_EQ(page.RadicalIndex(), group.first + 10 * p);
            ExpectStrip(Page(), group.first + 10 * p, std::min(10, group.size - 10 * p), 0);
            EXPECT_EQ(Previous()->isHidden(), p == 0);
            EXPECT_EQ(Next()->isHidden(), p == c.pages - 1);
            EXPECT_EQ(Items(*Remaining()), RemainingTexts(group.first + 10 * p));
        }
        for (int p = c.pages - 2; p >= 0; --p) {
            Tap(Previous());
            EXPECT_EQ(page.RadicalIndex(), group.first + 10 * p);
        }
        EXPECT_TRUE(Previous()->isHidden());
    }
    EXPECT_TRUE(notices.texts().empty());
}

TEST_F(RadicalPage, TheSeventeenStrokeGroupShowsOnePictureAndIgnoresTheEmptyCells) {
    Show();
    ChooseItem(Groups(), 16);
    // 피리약 files no character: the list stays empty and the page says so at once.
    EXPECT_EQ(notices.texts(), Strings({5}));
    EXPECT_EQ(Remaining()->count(), 0);
    EXPECT_EQ(page.RadicalIndex(), 233);
    EXPECT_TRUE(Previous()->isHidden());
    EXPECT_TRUE(Next()->isHidden());
    const QImage before = Page();
    ExpectStrip(before, 233, 1, 0);

    for (int k = 0; k < 10; ++k) TapAt(&page, CellPoint(k));
    EXPECT_EQ(page.RadicalIndex(), 233);
    EXPECT_EQ(notices.texts(), Strings({5}));  // no refill, so no second notice
    EXPECT_EQ(Page(), before);
}

TEST_F(RadicalPage, OnTheLastPageOfTheFourStrokeGroupOnlyItsThreeCellsCanBeTapped) {
    Show();
    ChooseItem(Groups(), 3);
    for (int p = 0; p < 4; ++p) Tap(Next());
    ASSERT_EQ(page.RadicalIndex(), 108);
    ExpectStrip(Page(), 108, 3, 0);
    for (int k = 3; k < 10; ++k) TapAt(&page, CellPoint(k));
    EXPECT_EQ(page.RadicalIndex(), 108);
    EXPECT_EQ(Items(*Remaining()), RemainingTexts(108));

    TapAt(&page, CellPoint(2));
    EXPECT_EQ(page.RadicalIndex(), 110);
    EXPECT_EQ(Items(*Remaining()), RemainingTexts(110));
    EXPECT_EQ(Remaining()->currentIndex(), 0);
    ExpectStrip(Page(), 108, 3, 2);
    EXPECT_TRUE(notices.texts().empty());
}

TEST_F(RadicalPage, OnlyTapsStrictlyInsideTheStripPickACell) {
    Show();
    ChooseItem(Groups(), 1);  // 25 entries from index 6: page 0 is full
    struct Case {
        QPoint at;
        int cell;  // -1: ignored
    };
    const Case cases[] = {
        {{64, 12}, 0},  {{80, 12}, 1},   {{81, 12}, 1},   {{232, 12}, 9}, {{233, 12}, 9},
        {{235, 12}, 9}, {{236, 12}, -1}, {{63, 12}, -1},  {{100, 5}, 2},  {{100, 24}, 2},
        {{100, 4}, -1}, {{100, 25}, -1}, {{150, 40}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x() * 1000 + c.at.y());
        // From cell 5, which no case picks.
        TapAt(&page, CellPoint(5));
        ASSERT_EQ(page.RadicalIndex(), 11);
        TapAt(&page, c.at);
        EXPECT_EQ(page.RadicalIndex(), 6 + (c.cell < 0 ? 5 : c.cell));
    }
}

TEST_F(RadicalPage, TheChosenCellAndTheRemainingStrokesOnlyRepaintTheStrip) {
    Show();
    ASSERT_EQ(Remaining()->count(), 6);
    ChooseItem(Remaining(), 2);
    EXPECT_EQ(Remaining()->currentText(), QStringLiteral("2"));
    // Tapping the chosen cell neither moves nor refills anything.
    TapAt(&page, CellPoint(0));
    EXPECT_EQ(Remaining()->currentIndex(), 2);
    // Choosing a count searches nothing.
    EXPECT_TRUE(HanjaResults().empty());
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
    EXPECT_TRUE(notices.texts().empty());

    TapAt(&page, CellPoint(1));
    EXPECT_EQ(Items(*Remaining()), RemainingTexts(1));
    EXPECT_EQ(Remaining()->currentIndex(), 0);
}

TEST_F(RadicalPage, SearchFindsTheRadicalsCharactersOfTheChosenRemainingStrokes) {
    Show();
    ChooseItem(Remaining(), 1);  // 한일 with 1 remaining stroke: 丁 and 七
    Search();
    EXPECT_TRUE(notices.texts().empty());
    QStringList found = GridColumn(*Grid(), 0);
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("丁"), QStringLiteral("七")}));
    EXPECT_TRUE(GridShowsResults(*Grid()));
    EXPECT_EQ(Grid()->FirstSelectedRow(), 1);
    const auto explanation = [](size_t i) {
        return QString::fromStdU16String(SplitResultLine(HanjaResults()[i])[6]);
    };
    EXPECT_EQ(Detail()->text(), explanation(0));  // drawn without a tap
    QImage panel = PanelImage(page);
    EXPECT_FALSE(AllWhite(panel, kPanelHanja));
    EXPECT_EQ(PanelRadical(panel), RadicalPicture(0));
    TapRow(Grid(), 2);
    EXPECT_EQ(Detail()->text(), explanation(1));
    TapRow(Grid(), 0);
    EXPECT_EQ(Grid()->FirstSelectedRow(), 2);

    // The radical has characters, none with 2 remaining strokes: no notice, an empty grid.
    ChooseItem(Remaining(), 2);
    Search();
    EXPECT_TRUE(notices.texts().empty());
    EXPECT_TRUE(HanjaResults().empty());
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
    EXPECT_EQ(Detail()->text(), QString());
    EXPECT_TRUE(PanelIsEmpty(PanelImage(page)));

    // 뚫을곤 files no character of this dictionary.
    TapAt(&page, CellPoint(1));
    Search();
    EXPECT_EQ(notices.texts(), Strings({1}));
    EXPECT_TRUE(GridColumn(*Grid(), 0).isEmpty());
}

TEST(RadicalPageInTheSheet, TurningToAnotherPageAndBackResetsItToItsFirstRadical) {
    InstalledDictionary dictionary(SmallDictionary());
    NoticeLog notices;
    CSheetMain sheet;
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTabBar* tabs = sheet.Tabs();
    TapAt(tabs, tabs->tabRect(1).center());
    auto* page = qobject_cast<CPageBusu*>(sheet.Page(1));
    ASSERT_EQ(sheet.CurrentPage(), page);
    auto* groups = page->ItemAs<QComboBox>(ctl::radical::kGroupList);
    auto* remaining = page->ItemAs<QComboBox>(ctl::radical::kRemainingList);
    auto* grid = page->ItemAs<CGridCtrl>(ctl::radical::kGrid);
    ChooseItem(groups, 3);
    Tap(page->Item(ctl::radical::kNextButton));
    TapAt(page, CellPoint(6));  // 나무목
    ASSERT_EQ(page->RadicalIndex(), 84);
    Tap(page->Item(ctl::lookup::kSearchButton));
    ASSERT_EQ(GridColumn(*grid, 0), QStringList{QStringLiteral("木")});

    TapAt(tabs, tabs->tabRect(0).center());
    EXPECT_TRUE(HanjaResults().empty());
    TapAt(tabs, tabs->tabRect(1).center());
    ASSERT_EQ(sheet.CurrentPage(), page);
    EXPECT_EQ(groups->currentText(), QStringLiteral("1"));
    EXPECT_EQ(page->RadicalIndex(), 0);
    EXPECT_EQ(Items(*remaining), RemainingTexts(0));
    EXPECT_TRUE(page->Item(ctl::radical::kPreviousButton)->isHidden());
    EXPECT_TRUE(page->Item(ctl::radical::kNextButton)->isHidden());
    EXPECT_TRUE(GridColumn(*grid, 0).isEmpty());
    EXPECT_TRUE(PanelIsEmpty(PanelImage(*page)));
    // Not the page's first paint: cell 0 is highlighted.
    ExpectStrip(Grab(page), 0, 6, 0);
    EXPECT_TRUE(notices.texts().empty());
}

}  // namespace
}  // namespace soldaon
