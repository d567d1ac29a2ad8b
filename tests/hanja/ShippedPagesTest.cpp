// SPDX-License-Identifier: MIT
// Each lookup page once on the shipped hanja dictionary, built by the dictionary builder
// from the installed sources into a folder of the run (once for the whole suite), with a
// character every user knows: 家 under 가, 林 among the 8 strokes, 木 under 나무목 with no
// remaining stroke.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "core/hanja/HanjaResults.h"
#include "hanja/CPageBusu.h"
#include "hanja/CPageChong.h"
#include "hanja/CPageSound.h"
#include "resources/ControlIds.h"
#include "tests/hanja/PageTestSupport.h"
#include "tools/builder/DecompositionTable.h"
#include "tools/builder/DictionaryBuild.h"
#include "tools/builder/DictionaryWriter.h"
#include "tools/builder/HanjaCatalog.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/RadicalForms.h"
#include "tools/builder/UnihanDatabase.h"
#include "widgets/CGridCtrl.h"

namespace soldaon {
namespace {

using namespace test;

// Writes the five files of the hanja dictionary into dir as the shipped build makes them
// (the word dictionary, which these pages never read, is left out).
bool BuildHanjaDictionary(const std::string& dir, std::string* error) {
    const builder::BuildOptions sources;
    builder::UnihanDatabase unihan;
    builder::HanjaTableFile table;
    builder::DecompositionTable decompositions;
    if (!unihan.Load(sources.unihanDirectory, error)) return false;
    if (!table.Load(sources.hanjaTable, error)) return false;
    if (!decompositions.LoadBuiltin(error)) return false;
    builder::HanjaCatalog catalog;
    if (!catalog.Build({unihan, table, decompositions, builder::RadicalForms::Builtin()}, error)) {
        return false;
    }
    return builder::DictionaryWriter(dir).WriteHanja(catalog.records(), error);
}

class ShippedPages : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempDir();
        error_ = new std::string();
        built_ = folder_->ok() && BuildHanjaDictionary(folder_->path(), error_);
    }
    static void TearDownTestSuite() {
        delete folder_;
        delete error_;
        folder_ = nullptr;
        error_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(built_) << *error_;
        ASSERT_TRUE(WriteSetting(u"InstallDir", folder_->dir()));
        HanjaResults().clear();
    }
    void TearDown() override {
        RemoveSetting(u"InstallDir");
        HanjaResults().clear();
    }

    // Creates and shows the page.
    static void Open(SheetPage& page) {
        page.Create();
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }

    // Taps the row of hanja and checks that the panel and the detail field show it.
    static void TapAndExpectShown(SheetPage& page, CGridCtrl* grid, const QString& hanja,
                                  int radical) {
        const int row = static_cast<int>(GridColumn(*grid, 0).indexOf(hanja)) + 1;
        ASSERT_GT(row, 0) << hanja.toStdString();
        TapRow(grid, row);
        ASSERT_EQ(grid->FirstSelectedRow(), row);
        const std::vector<std::u16string> parts =
            SplitResultLine(HanjaResults().at(static_cast<size_t>(row - 1)));
        EXPECT_EQ(page.ItemAs<QLineEdit>(ctl::lookup::kDetail)->text(),
                  QString::fromStdU16String(parts[6]));
        const QImage panel = PanelImage(page);
        EXPECT_FALSE(AllWhite(panel, kPanelHanja));
        EXPECT_EQ(PanelRadical(panel), RadicalPicture(radical));
    }

    NoticeLog notices;

    static test::TempDir* folder_;
    static std::string* error_;
    static bool built_;
};

test::TempDir* ShippedPages::folder_ = nullptr;
std::string* ShippedPages::error_ = nullptr;
bool ShippedPages::built_ = false;

TEST_F(ShippedPages, ReadingGaListsHouseWithItsGloss) {
    CPageSound page;
    Open(page);
    Tap(page.Item(ctl::lookup::kSearchButton));  // the page opens on 가
    auto* grid = page.ItemAs<CGridCtrl>(ctl::reading::kGrid);
    EXPECT_TRUE(notices.texts().empty());
    EXPECT_TRUE(GridShowsResults(*grid));
    EXPECT_GT(HanjaResults().size(), 20u);
    for (const QString& reading : GridColumn(*grid, 2)) EXPECT_EQ(reading, QStringLiteral("가"));
    const int row = static_cast<int>(GridColumn(*grid, 0).indexOf(QStringLiteral("家"))) + 1;
    ASSERT_GT(row, 0);
    EXPECT_EQ(grid->ItemText(row, 1), QStringLiteral("10"));
    EXPECT_EQ(grid->ItemText(row, 3), QStringLiteral("집"));
    TapAndExpectShown(page, grid, QStringLiteral("家"), 40);  // 갓머리
}

TEST_F(ShippedPages, EightStrokesListForest) {
    CPageChong page;
    Open(page);
    Tap(page.Item(ctl::strokes::kClearButton));      // CLR
    Tap(page.Item(ctl::strokes::kDigitButtons[8]));  // 8
    Tap(page.Item(ctl::lookup::kSearchButton));
    auto* grid = page.ItemAs<CGridCtrl>(ctl::strokes::kGrid);
    EXPECT_TRUE(notices.texts().empty());
    EXPECT_TRUE(GridShowsResults(*grid));
    for (const QString& strokes : GridColumn(*grid, 1)) EXPECT_EQ(strokes, QStringLiteral("8"));
    TapAndExpectShown(page, grid, QStringLiteral("林"), 84);
}

TEST_F(ShippedPages, TreeUnderNamumokWithNoRemainingStroke) {
    CPageBusu page;
    Open(page);
    ChooseItem(page.ItemAs<QComboBox>(ctl::radical::kGroupList),
               3);                              // 4 strokes: entries 68 to 110
    Tap(page.Item(ctl::radical::kNextButton));  // entries 78 to 87
    TapAt(&page, QPoint(63 + 17 * 6 + 8, 12));  // 84 나무목
    ASSERT_EQ(page.RadicalIndex(), 84);
    auto* remaining = page.ItemAs<QComboBox>(ctl::radical::kRemainingList);
    ASSERT_EQ(remaining->count(), 21);
    EXPECT_EQ(remaining->currentText(), QStringLiteral("0"));
    Tap(page.Item(ctl::lookup::kSearchButton));
    auto* grid = page.ItemAs<CGridCtrl>(ctl::radical::kGrid);
    EXPECT_TRUE(notices.texts().empty());
    EXPECT_TRUE(GridShowsResults(*grid));
    TapAndExpectShown(page, grid, QStringLiteral("木"), 84);
    for (size_t i = 0; i < HanjaResults().size(); ++i) {
        const std::vector<std::u16string> parts = SplitResultLine(HanjaResults()[i]);
        EXPECT_EQ(parts[5], u"84");
        EXPECT_EQ(parts[4], u"0");
    }
}

}  // namespace
}  // namespace soldaon
