// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "tools/builder/RadicalFiler.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {
namespace {

// A few characters with the Unihan fields and decompositions the sources give them.
class RadicalFilerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(
            unihan_.AddText("U+6C5F\tkRSKangXi\t85.3\n"  // 江
                            "U+6CF0\tkRSKangXi\t85.5\n"  // 泰
                            "U+6C34\tkRSKangXi\t85.0\n"  // 水
                            "U+62F3\tkRSKangXi\t64.6\n"  // 拳
                            "U+6253\tkRSKangXi\t64.2\n"  // 打
                            "U+624D\tkRSKangXi\t64.0\n"  // 才
                            "U+624D\tkTotalStrokes\t3\n"
                            "U+738B\tkRSKangXi\t96.-1\n"  // 王
                            "U+738B\tkTotalStrokes\t4\n"
                            "U+7389\tkRSKangXi\t96.0\n"   // 玉
                            "U+74A7\tkRSKangXi\t96.13\n"  // 璧
                            "U+73E0\tkRSKangXi\t96.6\n"   // 珠
                            "U+82B1\tkRSKangXi\t140.4\n"  // 花
                            "U+82B1\tkKoreanEducationHanja\t2007\n"
                            "U+82A5\tkRSKangXi\t140.4\n"  // 芥
                            "U+8278\tkRSKangXi\t140.0\n"  // 艸
                            "U+798F\tkRSKangXi\t113.9\n"  // 福
                            "U+796D\tkRSKangXi\t113.6\n"  // 祭
                            "U+590F\tkRSKangXi\t35.7\n"   // 夏
                            "U+8003\tkRSKangXi\t125.0\n"  // 考
                            "U+8003\tkTotalStrokes\t6\n"
                            "U+967D\tkRSKangXi\t170.9\n"  // 陽
                            "U+90E1\tkRSKangXi\t163.7\n"  // 郡
                            "U+9B3C\tkRSKangXi\t194.0\n"  // 鬼
                            "U+9B3C\tkTotalStrokes\t9\n"
                            "U+FA2F\tkRSUnicode\t171.8\n"  // 隷, no Kangxi value
                            "U+5BB6\tkRSUnicode\t40.7\n",  // 家
                            &error))
            << error;
        decompositions_.Parse(
            "江:a(氵,工)\n泰:d(37210,氺)\n拳:d(龹,手)\n手:d/t(㇒,扌)\n打:a(扌,丁)\n"
            "璧:d(辟,玉)\n玉:wbr(王,丶)\n珠:a(王,朱)\n花:d(艹,化)\n芥:d(艹,介)\n艸:ra(屮)\n"
            "福:a(礻,畐)\n祭:d(37046,示)\n考:stl(耂,丂)\n陽:a(阝,昜)\n郡:a(君,阝)\n");
    }

    RadicalPlace File(char32_t c) {
        RadicalFiler filer(RadicalForms::Builtin(), decompositions_, unihan_);
        RadicalPlace place;
        std::string error;
        EXPECT_TRUE(filer.File(c, c, &place, &error)) << EncodeUtf8(c) << ": " << error;
        return place;
    }

    UnihanDatabase unihan_;
    DecompositionTable decompositions_;
};

TEST_F(RadicalFilerTest, FilesAndCountsAsKoreanDictionaries) {
    struct Case {
        char32_t c;
        int entry, remaining, total;
    } cases[] = {
        {U'江', 63, 3, 6},   // 삼수변: the decomposition holds 氵
        {U'泰', 94, 5, 9},   // 氺 is no 삼수변: 물수
        {U'水', 94, 0, 4},   // the radical itself
        {U'打', 62, 2, 5},   // 재방변
        {U'拳', 71, 6, 10},  // 手 at the bottom; 手's own 扌 does not count
        {U'才', 71, 0, 3},   // no strokes beyond 手 but not its shape: its own 3 strokes
        {U'王', 106, 0, 4},  // the side form itself, remaining -1 counted as 0
        {U'玉', 111, 0, 5},      {U'璧', 111, 13, 18},  // 玉 holds 王, but 玉 is the full form
        {U'珠', 106, 6, 10},                            // 구슬옥변, counted 4
        {U'花', 107, 4, 8},  // basic education hanja: the four-stroke grass head
        {U'芥', 67, 4, 8},   // other 艹 characters: the three-stroke one, 艹 still counts 4
        {U'艸', 158, 0, 6},      {U'福', 109, 9, 14},  // 礻 counts as 示, 5 strokes
        {U'祭', 129, 6, 11},     {U'夏', 35, 7, 10},   // 夊 has no entry: under 夂
        {U'考', 143, 0, 6},                            // Kangxi counts 考 as 老 itself
        {U'陽', 65, 9, 12},                            // (左)좌부변, 3 strokes
        {U'郡', 66, 7, 10},                            // (右)우부방
        {U'鬼', 213, 0, 10},      // a radical counts its stroke group, not the Chinese 9
        {U'\uFA2F', 189, 8, 16},  // kRSUnicode when kRSKangXi is missing
        {U'家', 40, 7, 10},
    };
    for (const Case& c : cases) {
        RadicalPlace p = File(c.c);
        EXPECT_EQ(p.entry, c.entry) << EncodeUtf8(c.c);
        EXPECT_EQ(p.remaining, c.remaining) << EncodeUtf8(c.c);
        EXPECT_EQ(p.total, c.total) << EncodeUtf8(c.c);
    }
}

TEST_F(RadicalFilerTest, RefusesACharacterWithoutRadical) {
    RadicalFiler filer(RadicalForms::Builtin(), decompositions_, unihan_);
    RadicalPlace place;
    std::string error;
    EXPECT_FALSE(filer.File(U'丁', U'丁', &place, &error));
    EXPECT_FALSE(error.empty());
}

TEST(RadicalFilerRulesTest, SideFormsBelowAFullFormReferencesAndCorrections) {
    UnihanDatabase unihan;
    std::string error;
    ASSERT_TRUE(
        unihan.AddText("U+71C3\tkRSKangXi\t86.12\n"  // 燃
                       "U+71C3\tkTotalStrokes\t16\n"
                       "U+7167\tkRSKangXi\t86.9\n"  // 照
                       "U+7167\tkTotalStrokes\t13\n"
                       "U+653F\tkRSKangXi\t66.4\n"  // 政, one short
                       "U+653F\tkTotalStrokes\t9\n"
                       "U+6574\tkRSKangXi\t66.11\n"  // 整, one short, no second count
                       "U+6574\tkTotalStrokes\t16\n"
                       "U+9F20\tkRSKangXi\t208.0\n"  // 鼠
                       "U+9F20\tkTotalStrokes\t13\n"
                       "U+8005\tkRSKangXi\t125.4\n"  // 者
                       "U+8005\tkTotalStrokes\t8\n"
                       "U+7553\tkRSKangXi\t85.5\n"  // 畓
                       "U+7553\tkTotalStrokes\t9\n",
                       &error))
        << error;
    DecompositionTable decompositions;
    decompositions.Parse(
        "燃:a(火,然)\n然:d(肰,灬)\n照:d(昭,灬)\n政:a(正,⺙)\n整:d(敕,正)\n"
        "敕:a(束,⺙)\n者:d(耂,日)\n");
    StrokeReference reference;
    ASSERT_TRUE(reference.Parse("燃\t16\n照\t13\n政\t9\n鼠\t13\n者\t8\n", &error)) << error;
    Corrections corrections;
    ASSERT_TRUE(
        corrections.Parse("strokes\t-\t者\t9\twith its dot\n"
                          "radical\t-\t畓\t118\tKorean-made\n",
                          &error))
        << error;
    RadicalFiler filer(RadicalForms::Builtin(), decompositions, unihan, reference, corrections);
    struct Case {
        char32_t c;
        int entry, remaining, total;
    } cases[] = {
        {U'燃', 95, 12, 16},  // 火 beside 然: the 灬 inside 然 does not make it 연화발
        {U'照', 96, 9, 13},   // 灬 of its own: 연화발
        {U'政', 74, 5, 9},    // below both references: raised to them
        {U'整', 74, 11, 15},  // below kTotalStrokes only: Kangxi's count stays
        {U'鼠', 227, 0, 13},  // the radical's own strokes, not the page's group of 14
        {U'者', 105, 5, 9},   // the corrections' total
        {U'畓', 118, 4, 9},   // the corrections' entry, its own strokes
    };
    for (const Case& c : cases) {
        RadicalPlace p;
        ASSERT_TRUE(filer.File(c.c, c.c, &p, &error)) << error;
        EXPECT_EQ(p.entry, c.entry) << EncodeUtf8(c.c);
        EXPECT_EQ(p.remaining, c.remaining) << EncodeUtf8(c.c);
        EXPECT_EQ(p.total, c.total) << EncodeUtf8(c.c);
    }
}

}  // namespace
}  // namespace soldaon::builder
