// SPDX-License-Identifier: MIT
// The tables the stroke medians are written with: the Korean stroke order and the forms that
// draw characters the stroke data lacks, on small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tools/handwriting/StrokeForms.h"
#include "tools/handwriting/StrokeOrderTable.h"
#include "tools/handwriting/StrokePackage.h"

namespace soldaon::handwriting {
namespace {

// Three strokes told apart by their first point.
const Ink kThree{{{{10, 10}, {20, 20}}, {{30, 30}, {40, 40}}, {{50, 50}, {60, 60}}}};

TEST(StrokeOrderTableTest, ReordersTheCharactersItListsAndOnlyThose) {
    test::TempDir dir;
    test::WriteFile(dir.path() + "/order.tsv", "# a comment\n右\t2 1 3\n\n田\t1 3 2\n");
    StrokeOrderTable table;
    std::string error;
    ASSERT_TRUE(table.Load(dir.path() + "/order.tsv", &error)) << error;
    EXPECT_EQ(table.size(), 2u);

    Ink ink = kThree;
    bool changed = false;
    ASSERT_TRUE(table.Apply(U'右', &ink, &changed, &error)) << error;
    EXPECT_TRUE(changed);
    EXPECT_EQ(ink.strokes,
              (std::vector<InkStroke>{kThree.strokes[1], kThree.strokes[0], kThree.strokes[2]}));
    ink = kThree;
    ASSERT_TRUE(table.Apply(U'左', &ink, &changed, &error));
    EXPECT_FALSE(changed);
    EXPECT_EQ(ink, kThree);
    // The data with another stroke count than the row's is an error, not a guess.
    Ink two{{kThree.strokes[0], kThree.strokes[1]}};
    EXPECT_FALSE(table.Apply(U'田', &two, &changed, &error));
    EXPECT_NE(error.find("田"), std::string::npos) << error;
}

TEST(StrokeOrderTableTest, RefusesRowsThatAreNotAnOrderOfEveryStroke) {
    for (const char* bad : {"右\t1 1 3\n", "右\t0 1 2\n", "右\t2 3 4\n", "右\t1 2 x\n", "右\t\n",
                            "右右\t1 2\n", "右\n", "右\t1 2\n右\t2 1\n"}) {
        test::TempDir dir;
        test::WriteFile(dir.path() + "/order.tsv", std::string("# first\n") + bad);
        StrokeOrderTable table;
        std::string error;
        EXPECT_FALSE(table.Load(dir.path() + "/order.tsv", &error)) << bad;
        EXPECT_NE(error.find("order.tsv:"), std::string::npos) << bad << error;
    }
}

// A package of the layout of hanzi-writer-data with two one-stroke characters: 一 across the
// top of its box, 丨 down its middle (source y grows upwards).
class StrokeFormsTest : public testing::Test {
  protected:
    void SetUp() override {
        test::WriteFile(package_.path() + "/ARPHICPL.TXT", "licence");
        test::WriteFile(package_.path() + "/一.json",
                        R"({"strokes": ["M 0 0 Z"], "medians": [[[100, 800], [900, 800]]]})");
        test::WriteFile(package_.path() + "/丨.json",
                        R"({"strokes": ["M 0 0 Z"], "medians": [[[500, 800], [500, 0]]]})");
    }
    bool Load(const std::string& table, std::string* error) {
        test::WriteFile(dir_.path() + "/forms.tsv", table);
        return forms_.Load(dir_.path() + "/forms.tsv", error);
    }
    test::TempDir package_;
    test::TempDir dir_;
    StrokeForms forms_;
};

TEST_F(StrokeFormsTest, DrawsAVariantAsItIsAndPartsIntoTheirShareOfTheBox) {
    std::string error;
    ASSERT_TRUE(Load("# forms\n丅\t一\n十\t⿰一丨\t0.3\n干\t⿱一⿰丨一\t0.25 0.5\n", &error))
        << error;
    const StrokePackage package(package_.path());
    Ink ink;
    ASSERT_TRUE(forms_.Draw(U'丅', package, &ink, &error)) << error;
    ASSERT_EQ(ink.strokes.size(), 1u);
    EXPECT_EQ(ink.strokes[0].front().y, ink.strokes[0].back().y);

    // Left and right: 一 in the left 30% of the box (100 to 900), 丨 in the rest, in that order.
    ASSERT_TRUE(forms_.Draw(U'十', package, &ink, &error)) << error;
    ASSERT_EQ(ink.strokes.size(), 2u);
    EXPECT_EQ(ink.strokes[0].front().x, 100);
    EXPECT_LE(ink.strokes[0].back().x, 100 + 240);
    EXPECT_GE(ink.strokes[1].front().x, 100 + 240);
    EXPECT_EQ(ink.strokes[1].front().y, 100);
    EXPECT_EQ(ink.strokes[1].back().y, 900);

    // Nested: 一 above in a quarter of the height, then 丨 and 一 side by side below.
    ASSERT_TRUE(forms_.Draw(U'干', package, &ink, &error)) << error;
    ASSERT_EQ(ink.strokes.size(), 3u);
    EXPECT_LE(ink.strokes[0].front().y, 100 + 200);
    EXPECT_GE(ink.strokes[1].front().y, 100 + 200);
    EXPECT_LE(ink.strokes[1].front().x, 500);
    EXPECT_GE(ink.strokes[2].front().x, 500);

    // No row: false with no error; a part the package lacks: false, named.
    EXPECT_FALSE(forms_.Draw(U'土', package, &ink, &error));
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_TRUE(Load("土\t⿱一丄\n", &error)) << error;
    EXPECT_FALSE(forms_.Draw(U'土', package, &ink, &error));
    EXPECT_NE(error.find("丄"), std::string::npos) << error;
}

TEST_F(StrokeFormsTest, RefusesRowsThatAreNotAForm) {
    for (const char* bad :
         {"十\t⿰一\n", "十\t⿰一丨一\n", "十\t一丨\n", "十\t\n", "十\n", "十\t⿰一丨\t0.3 0.4\n",
          "十\t⿰一丨\t0.95\n", "十\t⿰一丨\tx\n", "十十\t一\n", "十\t一\n十\t丨\n"}) {
        std::string error;
        EXPECT_FALSE(Load(bad, &error)) << bad;
        EXPECT_NE(error.find("forms.tsv:"), std::string::npos) << bad << error;
    }
}

}  // namespace
}  // namespace soldaon::handwriting
