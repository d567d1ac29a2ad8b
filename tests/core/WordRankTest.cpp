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

// How widely a character is used: the common words holding it, each word once, at the
// character's unified code whichever code the form writes.
TEST(WordRankTest, CountsTheCommonWordsThatHoldACharacter) {
    WordRank rank;
    ASSERT_TRUE(
        rank.Parse("# head\n"
                   "낙원\t\uF914園\t1200\n"  // 樂 at its compatibility code
                   "음악\t音樂\t1480\n"
                   "악악\t樂樂\t1300\n"    // one word, though 樂 stands twice
                   "악기\t樂器\t1099\n"))  // below the common score
    ;
    EXPECT_EQ(rank.CommonWordsWith(U'樂'), 3);
    EXPECT_EQ(rank.CommonWordsWith(U'音'), 1);
    EXPECT_EQ(rank.CommonWordsWith(U'器'), 0);
    EXPECT_EQ(rank.CommonWordsWith(U'學'), 0);
    EXPECT_FALSE(rank.Parse("# head\n음악\t音樂\t15x\n"));
    EXPECT_EQ(rank.CommonWordsWith(U'音'), 0);  // a refused table holds nothing
}

TEST(WordRankTest, KnowsTheSpellingsMarkedNonStandard) {
    WordRank rank;
    ASSERT_TRUE(rank.Parse("# head\n녀가\t女家\t1000\tn\n낙원\t\uF914園\t1200\n"));
    EXPECT_TRUE(rank.IsNonStandard(u"女家", u"녀가"));
    EXPECT_EQ(rank.Score(u"女家", u"녀가"), 1000);
    EXPECT_FALSE(rank.IsNonStandard(u"樂園", u"낙원"));
    EXPECT_FALSE(rank.IsNonStandard(u"女家", u"여가"));
}

TEST(WordRankTest, RefusesAMalformedTableWhole) {
    for (const char* text : {
             "",                                     // no head line
             "학교\t學校\t1521\n",                   // no head line, a row first
             "# head\n학교\t學校\n",                 // no score
             "# head\n학교\t學校\t15x\n",            // not a number
             "# head\n학교\t學校\t2001\n",           // above the largest score
             "# head\n학교\t學校\t10\n\t學校\t1\n",  // no word
             "# head\n학교\t學校\t10\tx\n",          // not the mark
         }) {
        WordRank rank;
        EXPECT_FALSE(rank.Parse(text)) << text;
        EXPECT_TRUE(rank.empty()) << text;
        EXPECT_EQ(rank.Score(u"學校", u"학교"), -1) << text;
    }
}

}  // namespace
}  // namespace soldaon
