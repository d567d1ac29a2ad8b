// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/words/WordRank.h"

namespace soldaon {
namespace {

TEST(WordRankTest, ScoresAFormAtEitherCodeAndKnowsWhatItDoesNotHold) {
    WordRank rank;
    ASSERT_TRUE(
        rank.Parse("# word<TAB>form<TAB>score\n"
                   "낙원\t樂園\t1200\n"
                   "학교\t學校\t1521\n"
                   "학교\t學敎\t1187\n"));
    EXPECT_EQ(rank.size(), 3u);
    EXPECT_EQ(rank.Score(u"學校", u"학교"), 1521);
    EXPECT_EQ(rank.Score(u"學敎", u"학교"), 1187);
    // The word dictionary writes 樂 read 낙 with its compatibility code U+F914.
    EXPECT_EQ(rank.Score(u"\uF914園", u"낙원"), 1200);
    // Another reading of the same form, and a form of the user's, are not held.
    EXPECT_EQ(rank.Score(u"學校", u"학과"), -1);
    EXPECT_EQ(rank.Score(u"學課", u"학과"), -1);
}

TEST(WordRankTest, RefusesAMalformedTableWhole) {
    for (const char* text : {
             "",                                     // no head line
             "학교\t學校\t1521\n",                   // no head line, a row first
             "# head\n학교\t學校\n",                 // no score
             "# head\n학교\t學校\t15x\n",            // not a number
             "# head\n학교\t學校\t2001\n",           // above the largest score
             "# head\n학교\t學校\t10\n\t學校\t1\n",  // no word
         }) {
        WordRank rank;
        EXPECT_FALSE(rank.Parse(text)) << text;
        EXPECT_TRUE(rank.empty()) << text;
        EXPECT_EQ(rank.Score(u"學校", u"학교"), -1) << text;
    }
}

}  // namespace
}  // namespace soldaon
