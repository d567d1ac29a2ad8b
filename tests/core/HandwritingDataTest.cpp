// SPDX-License-Identifier: MIT
// The text form of a drawing, the stroke medians and the normalising of a drawing, on small
// fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/handwriting/HandwritingModel.h"
#include "core/handwriting/InkNormalizer.h"
#include "core/handwriting/InkPicture.h"
#include "core/handwriting/InkText.h"
#include "core/handwriting/ShapeClassifier.h"
#include "core/handwriting/StrokeMedians.h"

namespace soldaon {
namespace {

// Feeds small drawings and model files built in memory to the handwriting readers and transforms,
// and compares the outcome with values worked out by hand. Ink, a list of strokes made of points,
// is the common currency: the text parser fills one, the medians store one per character, and the
// normalizer and the picture take one. The readers of model data are tested in pairs, first a
// sound input and then variants with one fault each, where the error text has to name that fault.
// The tests share no state, so they can run in any order; the one on the shipped strokes also
// needs the data file in the source tree.
TEST(InkTextTest, ReadsStrokesAndPointsAndWritesThemBack) {
    struct Case {
        const char* text;
        Ink ink;
        const char* written;
    };
    // Spaces around points and semicolons, and a trailing carriage return, are accepted on reading
    // but not written back, so the last case comes out as "10,20 30,40;-5,1000". Blank text is a
    // drawing without strokes, not an error.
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
    // An empty stroke is refused at the start, in the middle and at the end, although wholly empty
    // text is allowed. 99999999999 is there because it does not fit a 32-bit integer.
    for (const char* text : {"1", "1,", ",2", "1,2,3", "1.5,2", "a,b", "1,2;", ";1,2", "1,2;;3,4",
                             "1,2 x", "99999999999,1"}) {
        // Fresh for each text, so a message left by an earlier one cannot satisfy the check that
        // error is filled.
        Ink ink;
        std::string error;
        EXPECT_FALSE(ParseInkText(text, &ink, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(InkTextTest, RefusesMoreStrokesOrPointsThanADrawingMayHave) {
    // The first point is written before the loop, which adds n - 1 more, so n must be at least 1.
    // The strokes helper counts the same way.
    auto points = [](size_t n) {
        std::string text = "1,1";
        for (size_t i = 1; i < n; ++i) text += " 1,1";
        return text;
    };
    auto strokes = [](size_t n) {
        std::string text = "1,1";
        for (size_t i = 1; i < n; ++i) text += ";1,1";
        return text;
    };
    Ink ink;
    std::string error;
    // Reaches both limits at once: one stroke of 4096 points, then 63 strokes of one point, 64 in
    // all. That makes 4159 points together, which shows that the point limit holds per stroke and
    // not for the whole drawing.
    EXPECT_TRUE(
        ParseInkText(points(kMaxInkPoints) + ";" + strokes(kMaxInkStrokes - 1), &ink, &error))
        << error;
    EXPECT_EQ(ink.strokes.size(), kMaxInkStrokes);
    EXPECT_EQ(ink.strokes[0].size(), kMaxInkPoints);
    // The short stroke in front makes the overlong one the second, so the message has to count
    // strokes from 1.
    EXPECT_FALSE(ParseInkText("1,1;" + points(kMaxInkPoints + 1), &ink, &error));
    EXPECT_EQ(error, "stroke 2 has more than 4096 points");
    EXPECT_FALSE(ParseInkText(strokes(kMaxInkStrokes + 1), &ink, &error));
    EXPECT_EQ(error, "more than 64 strokes");
}

// A model of two classes in the layout, and the same with one fault each.
TEST(HandwritingModelTest, AcceptsAWholeModelAndNamesTheFaultOfADamagedOne) {
    // Writes the low byte first whatever the host's byte order: 1 becomes 01 00 00 00. The case
    // with another version relies on this when it replaces only the byte at offset 4.
    auto u32 = [](std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto f32 = [&](std::string& out, float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        u32(out, bits);
    };
    // Classes as (label, [(index, weight)...]); the header is made for the finished length.
    auto make =
        [&](const std::vector<std::pair<std::string, std::vector<std::pair<int, float>>>>& classes,
            const std::string& tail) {
            // The body is built before the header because the header's first field depends on the
            // finished length.
            std::string body;
            for (const auto& [label, pairs] : classes) {
                std::string field = label;
                // Pads the label with zero bytes to its fixed 16. A label that is itself 16 bytes
                // long leaves no room for a closing zero, which is the fault one of the cases
                // below provokes.
                field.resize(16, '\0');
                body += field;
                f32(body, 0.5F);
                for (const auto& [index, weight] : pairs) {
                    // The index -1 that ends a class's list is stored as 0xFFFFFFFF.
                    u32(body, static_cast<uint32_t>(index));
                    f32(body, weight);
                }
            }
            body += tail;
            std::string model;
            // The 12 is the header's own three fields of 4 bytes. The good model has classes of 44
            // and 28 bytes, so its length is 84 (0x54) and this field is 0x0EF71875. The tail is
            // counted too, so the case with "xyz" passes the length check and fails only at the
            // bytes after the last class.
            u32(model, static_cast<uint32_t>(body.size() + 12) ^ 0x0EF71821U);
            u32(model, 1);
            u32(model, static_cast<uint32_t>(classes.size()));
            return model + body;
        };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Also shows what is allowed: gaps between rising indices, a negative weight, and a class with
    // nothing but its end pair.
    const std::string good = make({{"一", {{1, 0.5F}, {7, -1}, {-1, 0}}}, {"二", {{-1, 0}}}}, "");
    std::string error;
    EXPECT_TRUE(HandwritingModel::Check(good.data(), good.size(), &error)) << error;

    const struct {
        const char* what;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"no end pair", make({{"一", {{1, 0.5F}}}}, ""), "class 1 of 1 (一) runs past the end"},
        {"indices out of order", make({{"一", {{7, 0.5F}, {1, 0.5F}, {-1, 0}}}}, ""),
         "out of order"},
        {"a weight not a number", make({{"一", {{1, nan}, {-1, 0}}}}, ""), "not finite"},
        {"a label of 16 bytes", make({{"0123456789abcdef", {{-1, 0}}}}, ""), "label"},
        {"an empty label", make({{"", {{-1, 0}}}}, ""), "label"},
        {"bytes after the last class", make({{"一", {{-1, 0}}}}, "xyz"), "3 bytes after"},
        {"a header for another length", good.substr(0, good.size() - 8), "not a zinnia model"},
        {"another version", good.substr(0, 4) + '\2' + good.substr(5), "version 2"},
        {"a short header", good.substr(0, 11), "shorter than"},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_FALSE(HandwritingModel::Check(c.bytes.data(), c.bytes.size(), &error)) << c.what;
        // Looks for a part of the message only, so the wording around it may change.
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
    }
}

TEST(StrokeMediansTest, FindsACharacterByItsUnifiedFormAndRefusesABrokenFile) {
    StrokeMedians medians;
    std::string error;
    // Each line is a character, a tab and its strokes in the text form of a drawing.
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

// The shipped stroke data is in the Korean order where it differs from the source's Chinese
// one: the stroke at each place below goes the way the Korean order writes it there.
TEST(StrokeMediansTest, TheShippedStrokesAreInTheKoreanOrder) {
    StrokeMedians medians;
    std::string error;
    ASSERT_TRUE(medians.Load(SOLDAON_SOURCE_DIR "/data/handwriting/stroke-medians.txt", &error))
        << error;
    enum Way { kAcross, kDown, kDownLeft };
    const struct {
        const char16_t* character;
        size_t stroke;  // from 0
        Way way;
    } cases[] = {
        {u"右", 0, kDownLeft}, {u"右", 1, kAcross},  // 丿 before 一
        {u"有", 0, kDownLeft}, {u"左", 0, kAcross},  // 左 keeps 一 first
        {u"田", 2, kDown},     {u"田", 3, kAcross},  // the inner 丨 before the inner 一
        {u"男", 2, kDown},     {u"由", 2, kDown},   {u"王", 1, kDown},
        {u"王", 2, kAcross},   {u"耳", 5, kDown},  // 耳's long vertical last
    };
    for (const auto& c : cases) {
        const Ink* ink = medians.Find(c.character);
        ASSERT_NE(ink, nullptr);
        // Stops the test before the indexing below could run past the strokes.
        ASSERT_LT(c.stroke, ink->strokes.size());
        const InkStroke& s = ink->strokes[c.stroke];
        const int dx = s.back().x - s.front().x;
        const int dy = s.back().y - s.front().y;
        // Judges a stroke by its first and last points alone. With dx 800 and dy 100, 100 is below
        // 400, so it is kAcross; with dx -300 and dy 600, 600 is not below 150 but -300 is below
        // -200, so it is kDownLeft. The flat test has to come first, or a flat stroke running left
        // would count as kDownLeft.
        const Way way = std::abs(dy) < std::abs(dx) / 2 ? kAcross
                        : dx < -std::abs(dy) / 3        ? kDownLeft
                                                        : kDown;
        EXPECT_EQ(way, c.way) << static_cast<int>(c.character[0]) << " stroke " << c.stroke + 1;
    }
}

// The drawing's longer side becomes 80% of the box (800 units) about the middle (500, 500),
// whatever its size and place; its shape and its strokes' order stay.
TEST(InkNormalizerTest, ScalesAndCentresTheDrawingKeepingItsShape) {
    struct Case {
        const char* what;
        Ink ink;
        Ink normalised;
    };
    // In the wide drawing x spans 200 and y 100 about the middle (800, 900), so the scale is 800 /
    // 200 = 4 and (800, 850) goes to (500, 500 - 50 * 4) = (500, 300). A dot has no longer side to
    // divide by, hence its case of its own.
    const Case cases[] = {
        {"a small square in the top left corner",
         {{{{0, 0}, {100, 0}}, {{0, 100}, {100, 100}}}},
         {{{{100, 100}, {900, 100}}, {{100, 900}, {900, 900}}}}},
        {"a wide flat drawing low on the right keeps its height to width",
         {{{{700, 900}, {900, 900}}, {{800, 850}, {800, 950}}}},
         {{{{100, 500}, {900, 500}}, {{500, 300}, {500, 700}}}}},
        {"a drawing larger than the target shrinks",
         {{{{0, 0}, {999, 999}}}},
         {{{{100, 100}, {900, 900}}}}},
        {"a horizontal line spans 80% of the width",
         {{{{10, 20}, {60, 20}}}},
         {{{{100, 500}, {900, 500}}}}},
        {"a dot moves to the middle unscaled", {{{{3, 7}}}}, {{{{500, 500}}}}},
        {"no strokes", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InkNormalizer::Normalize(c.ink), c.normalised) << c.what;
    }
}

// A picture sees neither stroke order nor where one stroke ends: 口 drawn as three strokes, in
// another order, or with its last two strokes in one motion is the same picture; 日 is not.
TEST(InkPictureTest, OrderAndJoinsDoNotChangeThePicture) {
    const InkStroke left = {{100, 100}, {100, 900}};
    const InkStroke top = {{100, 100}, {900, 100}, {900, 900}};
    const InkStroke bottom = {{100, 900}, {900, 900}};
    const InkPicture::Features mouth = InkPicture::Of({{left, top, bottom}});
    // The plain dot product equals the cosine only if both feature vectors have length 1;
    // comparing the mouth with itself below would not give 1 otherwise.
    const auto cosine = [&mouth](const Ink& ink) {
        const InkPicture::Features f = InkPicture::Of(ink);
        float dot = 0;
        for (size_t i = 0; i < f.size(); ++i) dot += f[i] * mouth[i];
        return dot;
    };
    InkStroke joined = top;
    joined.insert(joined.end(), {{100, 900}, {900, 900}});  // back along the bottom, reversed
    EXPECT_NEAR(cosine({{left, top, bottom}}), 1.0, 1e-5);
    EXPECT_NEAR(cosine({{bottom, top, left}}), 1.0, 1e-5);
    // Joined strokes need not match exactly, while the extra bar of 日 must fall below 0.95, which
    // keeps a gap between the two limits.
    EXPECT_GT(cosine({{left, joined}}), 0.97);
    EXPECT_LT(cosine({{left, top, {{100, 500}, {900, 500}}, bottom}}), 0.95);
    const InkPicture::Features none = InkPicture::Of({{{{5, 5}}}});
    // A single point has no length to draw. Comparing with 0 also rules out NaN, which dividing by
    // a zero length would give.
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](float v) { return v == 0; }));
}

TEST(ShapeClassifierTest, ReadsWhatItWritesAndRefusesADamagedFile) {
    InkPicture::Features a{};
    InkPicture::Features b{};
    a[0] = 1;
    // b shares no non-zero feature with a, so their likeness is 0.
    b[1] = 0.5f;
    b[2] = 0.5f;
    const std::string bytes = ShapeClassifier::Format({"口", "日"}, {a, b});
    ShapeClassifier shapes;
    std::string error;
    ASSERT_TRUE(shapes.Parse(bytes, &error)) << error;
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes.Label(1), "日");
    EXPECT_EQ(shapes.Find("日"), 1);
    EXPECT_EQ(shapes.Find("月"), -1);
    const std::vector<float> likeness = shapes.Likeness(a);
    EXPECT_NEAR(likeness[0], 1.0, 1e-6);
    EXPECT_NEAR(likeness[1], 0.0, 1e-6);

    std::string nan = bytes;
    // 口 takes 3 bytes in UTF-8, hence the 3 in the offset. The bytes are the float 0x7FC00000, a
    // quiet NaN, low byte first; the explicit length 4 is needed because the literal starts with
    // zero bytes.
    nan.replace(17 + 3, 4, std::string("\x00\x00\xC0\x7F", 4));  // the first class's scale
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"another magic", "SDSHAPE2" + bytes.substr(8), "not a shape model"},
        {"another feature count", bytes.substr(0, 8) + "\x01" + bytes.substr(9), "features"},
        {"cut short", bytes.substr(0, bytes.size() - 1), "class 2 of 2 is cut short"},
        {"bytes after", bytes + "x", "1 bytes after the last class"},
        {"a scale not a number", nan, "class 1 of 2 has a scale"},
        {"a label twice", ShapeClassifier::Format({"口", "口"}, {a, b}), "repeats the label"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(shapes.Parse(c.bytes, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // The first bad file meets an object still holding the two classes parsed above, so a
        // refused file must also clear what was loaded before.
        EXPECT_TRUE(shapes.empty()) << c.what;
    }
}

}  // namespace
}  // namespace soldaon
