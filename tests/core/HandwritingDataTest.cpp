// SPDX-License-Identifier: MIT
// The text form of a drawing and the stroke medians, on small fixtures.
#include <gtest/gtest.h>

#include <string>

#include "core/handwriting/InkText.h"
#include "core/handwriting/StrokeMedians.h"

namespace soldaon {
namespace {

TEST(InkTextTest, ReadsStrokesAndPointsAndWritesThemBack) {
    struct Case {
        const char* text;
        Ink ink;
        const char* written;
    };
    const Case cases[] = {
        {"", {}, ""},
        {"  ", {}, ""},
        {"1,2", {{{{1, 2}}}}, "1,2"},
        {"1,2 3,4;5,6", {{{{1, 2}, {3, 4}}, {{5, 6}}}}, "1,2 3,4;5,6"},
        {" 10,20   30,40 ; -5,1000\r",
         {{{{10, 20}, {30, 40}}, {{-5, 1000}}}},
         "10,20 30,40;-5,1000"},
    };
    for (const Case& c : cases) {
        Ink ink;
        std::string error;
        ASSERT_TRUE(ParseInkText(c.text, &ink, &error)) << c.text << ": " << error;
        EXPECT_EQ(ink, c.ink) << c.text;
        EXPECT_EQ(FormatInkText(ink), c.written);
    }
}

TEST(InkTextTest, RefusesWhatIsNotAStrokeOfPoints) {
    for (const char* text : {"1", "1,", ",2", "1,2,3", "1.5,2", "a,b", "1,2;", ";1,2", "1,2;;3,4",
                             "1,2 x", "99999999999,1"}) {
        Ink ink;
        std::string error;
        EXPECT_FALSE(ParseInkText(text, &ink, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(StrokeMediansTest, FindsACharacterByItsUnifiedFormAndRefusesABrokenFile) {
    StrokeMedians medians;
    std::string error;
    ASSERT_TRUE(medians.Parse("一\t100,500 900,500\n樂\t1,1;2,2 3,3;4,4\n", &error)) << error;
    EXPECT_EQ(medians.size(), 2u);
    const Ink* one = medians.Find(u"一");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(*one, (Ink{{{{100, 500}, {900, 500}}}}));
    // 樂 read 낙 (U+F914) is the same character as 樂 (U+6A02).
    const Ink* music = medians.Find(u"\uF914");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->strokes.size(), 3u);
    EXPECT_EQ(medians.Find(u"二"), nullptr);

    for (const char* bad : {"一 100,500\n", "\t1,1\n", "一\t\n", "一\t1,1;\n", "一二三\t1,1\n"}) {
        EXPECT_FALSE(medians.Parse(std::string("二\t1,1\n") + bad, &error)) << bad;
        EXPECT_EQ(medians.size(), 0u) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace soldaon
