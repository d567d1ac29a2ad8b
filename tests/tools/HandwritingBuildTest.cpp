// SPDX-License-Identifier: MIT
// The handwriting model's builder: the imitated hands, the model layouts, the parallel
// trainer and the shape model, on a few characters of the stroke data.
#include <gtest/gtest.h>
#include <zinnia.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/handwriting/HandwritingRecognizer.h"
#include "core/handwriting/InkText.h"
#include "core/handwriting/ShapeClassifier.h"
#include "core/handwriting/StrokeMedians.h"
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"
#include "tools/handwriting/HandImitator.h"
#include "tools/handwriting/ModelText.h"
#include "tools/handwriting/ModelTrainer.h"
#include "tools/handwriting/ShapeModelBuild.h"

namespace soldaon::handwriting {
namespace {

// Characters of differing stroke counts, some alike in shape (土 士 工, 日 目 曰).
const std::vector<std::string> kCharacters = {"一", "二", "三", "十", "土", "士", "工", "日",
                                              "目", "曰", "口", "木", "本", "永", "水", "火"};

// Loads the stroke data at the first call and keeps it for the whole run, so the tests share one
// copy. A failed load is reported only in the test that made that first call.
const StrokeMedians& Medians() {
    static const StrokeMedians medians = [] {
        StrokeMedians m;
        std::string error;
        EXPECT_TRUE(m.Load(SOLDAON_SOURCE_DIR "/data/handwriting/stroke-medians.txt", &error))
            << error;
        return m;
    }();
    return medians;
}

// Returns a copy of the character's strokes. A character missing from the data fails the test but
// yields an empty Ink, so the caller goes on without a null pointer.
Ink ReadStrokes(const std::string& c) {
    const Ink* ink = Medians().Find(Utf8ToUtf16(c));
    EXPECT_NE(ink, nullptr) << c;
    return ink != nullptr ? *ink : Ink();
}

TEST(HandImitatorTest, SameSeedSameHandAndEveryDrawingStaysInTheBoxWithItsStrokes) {
    const Ink source = ReadStrokes("永");
    ASSERT_EQ(source.strokes.size(), 5u);
    HandImitator a(7, HandStyle());
    HandImitator b(7, HandStyle());
    HandImitator c(8, HandStyle());
    for (int i = 0; i < 20; ++i) {
        // Each of the three hands draws once per round, which keeps them in step: a and b must
        // agree drawing by drawing, not just on the first, while c, with another seed, must differ
        // every time.
        const Ink drawn = a.Draw(source);
        EXPECT_EQ(drawn, b.Draw(source));
        EXPECT_NE(drawn, c.Draw(source));
        ASSERT_EQ(drawn.strokes.size(), source.strokes.size());
        for (const InkStroke& s : drawn.strokes) {
            ASSERT_FALSE(s.empty());
            for (const InkPoint& p : s) {
                // The upper edge is excluded: a coordinate equal to kInkBox already lies outside.
                EXPECT_TRUE(p.x >= 0 && p.x < kInkBox && p.y >= 0 && p.y < kInkBox);
            }
        }
    }
}

TEST(HandImitatorTest, NeatDrawingFillsNineTenthsOfTheBoxAroundItsMiddle) {
    const Ink neat = HandImitator::Neat(ReadStrokes("一"));
    ASSERT_EQ(neat.strokes.size(), 1u);
    const InkStroke& s = neat.strokes[0];
    const auto [left, right] = std::minmax_element(
        s.begin(), s.end(), [](const InkPoint& p, const InkPoint& q) { return p.x < q.x; });
    // Nine tenths of a box 1000 units wide is 900, which leaves a margin of 50 on either side: 50
    // to 950.
    EXPECT_NEAR(left->x, 50, 1);
    EXPECT_NEAR(right->x, 950, 1);
    // Sampled every 12 units: the points of a 900-unit stroke.
    EXPECT_GE(s.size(), 75u);
}

TEST(ModelTextTest, LinesConvertToTheBinaryLayoutAndReadBackToTheSameFloats) {
    test::TempDir dir;
    // Values such as -0.123456789f and 1.0f / 3.0f have no short decimal form. They come back
    // equal only if the text line carries enough digits for a float.
    ModelClass a{"永", -0.123456789f, {{1, 0.5f}, {2000000, -1.0e-3f}, {42, 3.14159274f}}};
    ModelClass b{"水", 7.0f, {{3, 1.0f / 3.0f}, {4, -2.5f}}};
    const std::string text = dir.path() + "/m.txt";
    const std::string binary = dir.path() + "/m.model";
    {
        std::ofstream out(text);
        out << TextModelLine(a) << '\n' << TextModelLine(b) << '\n';
    }
    // The block above has closed the text file, so all of it is on disk before zinnia reads it.
    // The last argument is zinnia's compression threshold; at 0.0 a small weight such as -0.001 is
    // kept.
    ASSERT_TRUE(zinnia::Trainer::convert(text.c_str(), binary.c_str(), 0.0));
    std::vector<ModelClass> read;
    std::string error;
    ASSERT_TRUE(ReadBinaryModel(binary, &read, &error)) << error;
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const ModelClass& want = i == 0 ? a : b;
        EXPECT_EQ(read[i].label, want.label);
        // Compared exactly, without a tolerance, because the conversion through text must lose
        // nothing.
        EXPECT_EQ(read[i].bias, want.bias);
        EXPECT_EQ(read[i].weights, want.weights);
    }
    // A cut-off file is refused.
    std::ifstream in(binary, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Five bytes are taken from the end only. The start of the file is still right, so the reader
    // has to notice the missing end to refuse it.
    test::WriteFile(binary, bytes.substr(0, bytes.size() - 5));
    EXPECT_FALSE(ReadBinaryModel(binary, &read, &error));
}

// Gives six samples per character, one neat and five imitated, so 96 for the 16 characters.
std::vector<TrainingSample> Samples() {
    std::vector<TrainingSample> samples;
    for (const std::string& c : kCharacters) {
        const Ink source = ReadStrokes(c);
        // A new hand with the same seed for each character makes its drawings independent of the
        // other characters and of their order in the list.
        HandImitator hand(11, HandStyle());
        samples.push_back({c, HandImitator::Neat(source)});
        for (int i = 0; i < 5; ++i) samples.push_back({c, hand.Draw(source)});
    }
    return samples;
}

// Trains with a fixed number of chunks while the caller varies the number of jobs, so a difference
// between two results can come only from how the work was run. The lines returned are the classes
// in zinnia's text form.
std::vector<std::string> Train(const std::vector<TrainingSample>& samples, int jobs,
                               const std::string& folder) {
    TrainingPlan plan;
    plan.chunks = 5;
    plan.jobs = jobs;
    plan.workFolder = folder;
    std::vector<std::string> lines;
    std::string error;
    EXPECT_TRUE(TrainClasses(samples, plan, &lines, &error)) << error;
    return lines;
}

TEST(ModelTrainerTest, ChunksGiveTheSameClassesHoweverManyProcessesRunAndTheyRecognise) {
    test::TempDir dir;
    const std::vector<TrainingSample> samples = Samples();
    const std::vector<std::string> one = Train(samples, 1, dir.path());
    const std::vector<std::string> three = Train(samples, 3, dir.path());
    ASSERT_EQ(one.size(), kCharacters.size());
    // Compares the order as well as the contents, so the result must not depend on which process
    // finishes first.
    EXPECT_EQ(one, three);
    EXPECT_TRUE(std::is_sorted(one.begin(), one.end()));

    // The classes make a model that knows fresh drawings of its characters.
    const std::string text = dir.path() + "/model.txt";
    const std::string binary = dir.path() + "/hanja.model";
    {
        std::ofstream out(text);
        for (const std::string& line : one) out << line << '\n';
    }
    ASSERT_TRUE(zinnia::Trainer::convert(text.c_str(), binary.c_str(), 0.0));
    HandwritingRecognizer recognizer;
    std::string error;
    ASSERT_TRUE(recognizer.Open(binary, &error)) << error;
    EXPECT_EQ(recognizer.CharacterCount(), kCharacters.size());
    int right = 0;
    for (const std::string& c : kCharacters) {
        // Seed 99 differs from the training seed 11, so the model is asked about drawings it was
        // not trained on.
        HandImitator fresh(99, HandStyle());
        const auto candidates = recognizer.Recognize(fresh.Draw(ReadStrokes(c)), 1);
        ASSERT_EQ(candidates.size(), 1u);
        right += Utf16ToUtf8(candidates[0].character) == c;
    }
    // One miss is allowed, 15 right of 16, since the list holds characters as alike as 土 and 士 or
    // 日 and 曰.
    EXPECT_GE(right, static_cast<int>(kCharacters.size()) - 1);
}

// The shape model of a few characters is the same bytes at every build, and it knows each
// character from drawings it never saw, with two strokes joined in one motion.
TEST(ShapeModelBuildTest, BuildsTheSameBytesAndKnowsJoinedDrawings) {
    test::TempDir dir;
    std::string medians;
    // Writes a stroke file with just these characters, one line each with a tab before the
    // strokes, which keeps the build small.
    for (const std::string& c : kCharacters)
        medians += c + "\t" + FormatInkText(ReadStrokes(c)) + "\n";
    test::WriteFile(dir.path() + "/medians.txt", medians);
    ShapeBuildOptions options;
    options.medians = dir.path() + "/medians.txt";
    std::string bytes[2];
    for (int i = 0; i < 2; ++i) {
        // Each build writes to its own file, so the second cannot pass by leaving the first one's
        // output in place.
        options.output = dir.path() + "/shapes" + std::to_string(i);
        int classes = 0;
        std::string error;
        ASSERT_TRUE(BuildShapes(options, &classes, &error)) << error;
        EXPECT_EQ(classes, static_cast<int>(kCharacters.size()));
        std::ifstream in(options.output, std::ios::binary);
        bytes[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(bytes[0], bytes[1]);

    ShapeClassifier shapes;
    std::string error;
    ASSERT_TRUE(shapes.Parse(bytes[0], &error)) << error;
    ASSERT_EQ(shapes.size(), kCharacters.size());
    // One hand draws for all the characters in turn, so changing the list or the number of
    // drawings may change the later ones.
    HandImitator hand(99, HandStyle());
    int right = 0;
    int drawn = 0;
    for (const std::string& c : kCharacters) {
        for (int i = 0; i < 5; ++i) {
            const std::vector<float> likeness =
                shapes.Likeness(InkPicture::Of(hand.DrawJoined(ReadStrokes(c))));
            const auto best = std::max_element(likeness.begin(), likeness.end());
            // The place of the highest likeness is the class number, which Label turns back into
            // the character. On a tie max_element takes the first.
            right += shapes.Label(static_cast<uint32_t>(best - likeness.begin())) == c;
            ++drawn;
        }
    }
    // Five drawings of 16 characters make 80, of which at least 80 * 9 / 10 = 72 must be right.
    // The bound is looser than a single miss because joined strokes are harder to tell apart.
    EXPECT_GE(right, drawn * 9 / 10) << right << " of " << drawn;
}

}  // namespace
}  // namespace soldaon::handwriting
