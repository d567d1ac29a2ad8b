// SPDX-License-Identifier: MIT
// The picture reader: the Korean forms it folds to, the glyph shapes that decide between its
// two models, and whole pictures of a line (clean and on a noisy grey ground) read with the
// installed models and fonts.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/hanja/HanjaCodes.h"
#include "core/ocr/ChineseForms.h"
#include "core/ocr/GlyphRenderer.h"
#include "core/ocr/GreyImage.h"
#include "core/ocr/PictureReader.h"
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

// Checks character folding and glyph matching on their own, then reads stored pictures with one
// shared reader and compares the lines and boxes with text files beside them. The suite opens that
// reader once, and SetUp stops a fixture test when the opening failed. Tests that expect a reading
// go through the fixture's Read, which loads the picture and passes it on. Those that expect a
// refusal call the reader or the loader directly, so that they can look at the returned flag and
// the error text.
TEST(ChineseForms, FoldsToTheKoreanSetAndLeavesItsOwnFormsAlone) {
    const struct {
        char32_t written;
        char32_t korean;
    } cases[] = {
        {U'青', U'靑'}, {U'產', U'産'}, {U'既', U'旣'},  // the reviewed table
        {U'教', U'敎'}, {U'真', U'眞'}, {U'值', U'値'},  // Unihan's variants
        {U'學', U'學'}, {U'情', U'情'}, {U'靑', U'靑'},  // forms of the set itself
        {U'가', U'가'}, {U'.', U'.'},
    };
    // A failed row prints the written form's code point in decimal, 38738 for 青, which tells
    // look-alike forms apart.
    for (const auto& c : cases)
        EXPECT_EQ(KoreanForm(c.written), c.korean) << static_cast<uint32_t>(c.written);
}

TEST(GlyphShape, AGlyphMatchesItselfInAnotherFaceBetterThanWhatTheModelsMistakeItFor) {
    GlyphRenderer renderer;
    ASSERT_TRUE(renderer.HasFaces());
    // Pairs the two models confuse: the hanja model reads Hangul as hanja and the Hangul model
    // the other way round.
    const std::u32string pairs[][2] = {{U"學", U"뿌"}, {U"의", U"引"}, {U"이", U"以"},
                                       {U"國", U"때"}, {U"고", U"乙"}, {U"民", U"트"}};
    for (const auto& pair : pairs) {
        // Held by reference while Match runs on the same renderer below, so the list must stay
        // valid across those calls.
        const std::vector<GlyphShape>& shapes = renderer.ShapesOf(pair[0]);
        // With no shapes the loop below would check nothing and the pair would pass.
        ASSERT_FALSE(shapes.empty());
        for (const GlyphShape& shape : shapes) {
            // The margin matters as well as the order: a shape scoring 0.7 against its own
            // character needs less than 0.5 against the other.
            EXPECT_GT(renderer.Match(shape, pair[0]), renderer.Match(shape, pair[1]) + 0.2f)
                << static_cast<uint32_t>(pair[0][0]);
        }
    }
}

class PictureReaderTest : public ::testing::Test {
  protected:
    // Only keeps the outcome of Open in opened_; SetUp reports it for each test. The expected text
    // is the first line of line.txt, turned into code points so that one element is one character
    // even outside the basic plane.
    static void SetUpTestSuite() {
        reader_ = new PictureReader();
        std::string error;
        opened_ = reader_->Open(PictureReader::DefaultModels(), &error);
        std::ifstream truth(SOLDAON_SOURCE_DIR "/tests/data/ocr/line.txt");
        std::string line;
        std::getline(truth, line);
        truth_ = CodePoints(Utf8ToUtf16(line));
    }
    static void TearDownTestSuite() { delete reader_; }
    // A fatal failure in SetUp skips the test's body, so no test reads with a reader that did not
    // open.
    void SetUp() override { ASSERT_TRUE(opened_) << "the kor and chi_tra models are installed"; }

    // Returns a value, so it cannot use ASSERT, which needs a void function. After a failure it
    // carries on and returns whatever text it has; callers check the number of lines before
    // indexing.
    static PictureText Read(const std::string& name) {
        GreyImage picture;
        std::string error;
        EXPECT_TRUE(LoadGreyImage(SOLDAON_SOURCE_DIR "/tests/data/ocr/" + name, &picture, &error))
            << error;
        PictureText text;
        EXPECT_TRUE(reader_->Read(picture, &text, &error)) << error;
        return text;
    }

    static PictureReader* reader_;
    static bool opened_;
    static std::u32string truth_;
};
PictureReader* PictureReaderTest::reader_ = nullptr;
bool PictureReaderTest::opened_ = false;
std::u32string PictureReaderTest::truth_;

TEST_F(PictureReaderTest, ReadsEachLineWithItsHanjaInKoreanFormsAndTheirBoxes) {
    for (const char* name : {"line-clean.png", "line-noise.png"}) {
        const PictureText text = Read(name);
        ASSERT_EQ(text.lines.size(), 1u) << name;
        EXPECT_EQ(text.Text(), truth_) << name;
        // Starting at 0 also rejects a box with a negative x. Boxes may touch: after one at x 10
        // with width 20, the next may start at 30 but not at 29.
        int lastRight = 0;
        for (const PictureGlyph& g : text.lines[0].glyphs) {
            EXPECT_EQ(g.hanja, IsHanjaCode(g.character));
            EXPECT_GE(g.box.x, lastRight) << "glyphs left to right, not overlapping";
            EXPECT_GT(g.box.width, 0);
            lastRight = g.box.x + g.box.width;
        }
    }
}

// Three lines set as columns from right to left, and four lines in two columns side by side:
// each line is read whole and in reading order, never joined with its neighbour across the
// blank between them.
TEST_F(PictureReaderTest, ReadsColumnsRightToLeftAndSideBySideColumnsOneAfterTheOther) {
    for (const char* name : {"vertical", "columns"}) {
        const bool vertical = std::string(name) == "vertical";
        std::ifstream truth(SOLDAON_SOURCE_DIR "/tests/data/ocr/" + std::string(name) + ".txt");
        std::vector<std::u32string> lines;
        // The order of lines in the text file is the reading order expected of the picture.
        for (std::string line; std::getline(truth, line);)
            lines.push_back(CodePoints(Utf8ToUtf16(line)));
        const PictureText text = Read(std::string(name) + ".png");
        ASSERT_EQ(text.lines.size(), lines.size()) << name;
        for (size_t n = 0; n < lines.size(); ++n) {
            const PictureLine& line = text.lines[n];
            EXPECT_EQ(line.Text(), lines[n]) << name << " line " << n;
            if (n > 0 && vertical) {
                EXPECT_LT(line.box.x, text.lines[n - 1].box.x) << "right to left";
            }
            if (n == lines.size() / 2 && !vertical) {
                EXPECT_GT(line.box.x, text.lines[0].box.x + text.lines[0].box.width)
                    << "the right column after the left";
            }
            // Set anew for each line, and below 0 so that a first glyph at the very edge passes.
            // Two glyphs with the same start fail.
            int last = -1;
            for (const PictureGlyph& g : line.glyphs) {
                const int start = vertical ? g.box.y : g.box.x;
                EXPECT_GT(start, last) << name << ": glyphs in reading order";
                last = start;
            }
        }
    }
}

TEST_F(PictureReaderTest, ACancelledReadingGivesNothingAndSaysSo) {
    GreyImage picture;
    std::string error;
    ASSERT_TRUE(
        LoadGreyImage(SOLDAON_SOURCE_DIR "/tests/data/ocr/line-clean.png", &picture, &error));
    PictureText text;
    // Filled beforehand, so the final check proves that a cancelled Read clears old lines rather
    // than leaving them.
    text.lines.resize(3);
    int calls = 0;
    // The callback answers false five times and true from the sixth call on, so the reading has to
    // ask at least six times for this to pass.
    EXPECT_FALSE(reader_->Read(picture, &text, &error, [&](int, int) { return ++calls > 5; }));
    EXPECT_EQ(error, "cancelled");
    EXPECT_TRUE(text.lines.empty());
}

TEST_F(PictureReaderTest, RefusesAnEmptyPicture) {
    PictureText text;
    std::string error;
    EXPECT_FALSE(reader_->Read(GreyImage{}, &text, &error));
    EXPECT_FALSE(error.empty());
}

TEST(GreyImage, EveryFileThatIsNoPictureIsRefusedByName) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    // The unnamed stream closes at the end of this statement, so the words are in the file before
    // it is loaded.
    std::ofstream(dir.File("words.txt")) << "學校\n";
    for (const std::string& path : {dir.File("missing.png"), dir.path(), dir.File("words.txt")}) {
        GreyImage picture;
        // Fresh for each path, so a message left by the one before cannot satisfy the search
        // below.
        std::string error;
        EXPECT_FALSE(LoadGreyImage(path, &picture, &error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace soldaon
