// The text form of a drawing and the stroke data reader, on small fixtures.
#include <gtest/gtest.h>

#include <string>

#include "core/InkText.h"
#include "core/StrokeData.h"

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
        {" 10, 20  30 ,40 ; -5,1000\r", {{{{10, 20}, {30, 40}}, {{-5, 1000}}}}, "10,20 30,40;-5,1000"},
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

TEST(StrokeDataTest, MediansComeInTheInkBoxWithYDownwards) {
    // Source box 1024 with y upwards about the baseline 900: (0, 900) is the top left corner,
    // (1024, -124) the bottom right.
    const char* json =
        R"({"strokes": ["M 0 0 Z", "M 1 1 Z"], "medians": [[[0, 900], [1024, -124]], [[512, 388]]],)"
        R"( "radStrokes": [0]})";
    CharacterStrokes strokes;
    std::string error;
    ASSERT_TRUE(StrokeData::Parse(json, &strokes, &error)) << error;
    ASSERT_EQ(strokes.outlines.size(), 2u);
    EXPECT_EQ(strokes.outlines[1], "M 1 1 Z");
    const Ink want{{{{0, 0}, {1000, 1000}}, {{500, 500}}}};
    EXPECT_EQ(strokes.medians, want);

    for (const char* bad : {
             R"({"strokes": ["M 0 0 Z"], "medians": []})",
             R"({"strokes": ["M 0 0 Z"], "medians": [[]]})",
             R"({"strokes": ["M 0 0 Z"]})",
             R"({"strokes": ["M 0 0 Z"], "medians": [[[1, 2]]]} x)",
             R"({"strokes": ["M 0 0 Z"], "medians": [[[1, "2"]]]})",
             R"({"strokes": [], "medians": []})",
         }) {
        EXPECT_FALSE(StrokeData::Parse(bad, &strokes, &error)) << bad;
    }
}

}  // namespace
}  // namespace soldaon
