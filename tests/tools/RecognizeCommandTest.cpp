// SPDX-License-Identifier: MIT
// soldaon-dict recognize end to end, with the shipped model: the output's form, and the
// targets on the held-out set that tools/handwriting/make-held-out.py draws.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <zinnia.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/handwriting/InkText.h"
#include "core/handwriting/ShapeClassifier.h"
#include "core/handwriting/StrokeMedians.h"
#include "core/hanja/CharacterTable.h"
#include "platform/Utf8.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

// Runs the command-line program through the shell and checks its output lines, messages and exit
// status. A test's ink lines go into a file in a temporary folder, the program reads that file as
// standard input, and what it writes to two more files comes back as one ToolRun. Output line i
// answers input line i, and the tests lean on that pairing. Two tests feed characters from the
// stroke data and malformed lines; the last one scores thousands of held-out drawings against
// fixed targets.
struct ToolRun {
    int status = -1;
    std::vector<std::string> lines;
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A newline ends a line, so text that finishes with one gives no empty last part: "a\n\nb\n"
// becomes "a", "" and "b". With another separator the tail is kept even when empty, so an empty
// line split at tabs gives one empty part, not none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    if (separator != '\n' || start < text.size()) parts.push_back(text.substr(start));
    return parts;
}

// Runs the program on the input file; arguments are passed to the shell as they are.
ToolRun Recognize(const test::TempDir& dir, const std::string& input, const std::string& args) {
    const std::string in = dir.path() + "/in.txt";
    test::WriteFile(in, input);
    // The redirections truncate both files, so several runs can share one folder as long as each
    // result is read before the next run starts.
    const std::string command = std::string(SOLDAON_DICT_PROGRAM) + " recognize " + args + " < " +
                                in + " > " + dir.path() + "/out.txt 2> " + dir.path() + "/err.txt";
    const int raw = std::system(command.c_str());
    ToolRun run;
    // std::system returns a wait status, not the exit code. A program ended by a signal is
    // reported as -1, which no test accepts.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.lines = Split(ReadAll(dir.path() + "/out.txt"), '\n');
    run.err = ReadAll(dir.path() + "/err.txt");
    return run;
}

// The character as the stroke data gives it, in a line of the held-out set's form.
std::string NeatInk(const std::string& character) {
    StrokeMedians medians;
    std::string error;
    EXPECT_TRUE(medians.Load(SOLDAON_SOURCE_DIR "/data/handwriting/stroke-medians.txt", &error));
    const Ink* ink = medians.Find(Utf8ToUtf16(character));
    EXPECT_NE(ink, nullptr) << character;
    return ink != nullptr ? FormatInkText(*ink) : std::string();
}

TEST(RecognizeCommandTest, OneLineOfTabSeparatedCandidatesPerDrawingBestFirst) {
    test::TempDir dir;
    const std::string input = NeatInk("永") + "\n\n" + NeatInk("木") + "\n";
    const ToolRun three = Recognize(dir, input, "--top 3");
    ASSERT_EQ(three.status, 0) << three.err;
    ASSERT_EQ(three.lines.size(), 3u);
    const std::vector<std::string> first = Split(three.lines[0], '\t');
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], "永");
    EXPECT_EQ(three.lines[1], "");  // no strokes, no candidates
    EXPECT_EQ(Split(three.lines[2], '\t')[0], "木");

    // Without --top the program gives ten candidates.
    const ToolRun ten = Recognize(dir, NeatInk("永") + "\n", "");
    ASSERT_EQ(ten.status, 0) << ten.err;
    ASSERT_EQ(ten.lines.size(), 1u);
    EXPECT_EQ(Split(ten.lines[0], '\t').size(), 10u);
}

TEST(RecognizeCommandTest, UnreadableLineGivesAnEmptyLineAMessageAndStatusTwo) {
    test::TempDir dir;
    // The unreadable lines stand on both sides of a good one, so the program has to go on after an
    // error and still end with status 2.
    const ToolRun run = Recognize(dir, "1,2 3\n" + NeatInk("永") + "\n10,10;\n", "--top 1");
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), 3u);
    EXPECT_EQ(run.lines[0], "");
    EXPECT_EQ(run.lines[1], "永");
    EXPECT_EQ(run.lines[2], "");
    // Messages count input lines from 1.
    EXPECT_NE(run.err.find("1번째 줄"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("3번째 줄"), std::string::npos) << run.err;

    // Bad arguments and a model that cannot be opened share status 2 with unreadable ink.
    for (const char* bad :
         {"--top 0", "--top x", "--top", "--model /nonexistent/hanja.model", "--color red"}) {
        EXPECT_EQ(Recognize(dir, "", bad).status, 2) << bad;
    }
}

// Past the limits: a line longer than the reader keeps, and more strokes or points than a
// drawing may have, are refused with what is wrong, and the lines after them still read; a
// long stroke within them is thinned and recognised as the same line drawn with two points.
TEST(RecognizeCommandTest, DrawingsPastTheLimitsAreRefusedAndLongStrokesThinned) {
    test::TempDir dir;
    auto line = [](int points) {
        std::string text;
        for (int i = 0; i < points; ++i) {
            if (i > 0) text += ' ';
            text += std::to_string(100 + i * 800 / (points - 1)) + ",500";
        }
        return text;
    };
    std::string strokes65;
    for (int i = 0; i < 65; ++i) strokes65 += (i > 0 ? ";" : "") + std::to_string(i) + ",1";
    const std::string input = line(4000) + "\n" + line(2) + "\n" + strokes65 + "\n" + line(4097) +
                              "\n" + std::string(5 << 20, ' ') + "\n" + NeatInk("永") + "\n";
    const ToolRun run = Recognize(dir, input, "--top 1");
    EXPECT_EQ(run.status, 2);
    ASSERT_EQ(run.lines.size(), 6u) << run.err;
    EXPECT_FALSE(run.lines[0].empty());
    EXPECT_EQ(run.lines[0], run.lines[1]);
    for (size_t i : {2u, 3u, 4u}) EXPECT_EQ(run.lines[i], "") << i;
    EXPECT_EQ(run.lines[5], "永");
    EXPECT_NE(run.err.find("3번째 줄의 획을 읽지 못했습니다: more than 64 strokes"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("4번째 줄의 획을 읽지 못했습니다: stroke 1 has more than 4096 points"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("5번째 줄이 4194304바이트보다 깁니다"), std::string::npos) << run.err;
}

// A damaged model is refused with what is wrong, whatever part of it is damaged; none makes
// the program crash.
TEST(RecognizeCommandTest, ADamagedModelIsRefusedWithWhatIsWrong) {
    test::TempDir dir;
    const std::filesystem::path shipped =
        std::filesystem::path(SOLDAON_DICT_PROGRAM).parent_path().parent_path() / "share" /
        "soldaon" / "hanja.model";
    const std::string model = ReadAll(shipped.string());
    ASSERT_GT(model.size(), 100000u);
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a body overwritten", model.substr(0, 1000) + std::string(model.size() - 1000, '\x11'),
         "a feature weight out of order or not finite"},
        {"cut short", model.substr(0, model.size() - 8), "not a zinnia model"},
        {"empty", "", "shorter than its 12-byte header"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.path() + "/damaged.model";
        test::WriteFile(path, c.bytes);
        const ToolRun run = Recognize(dir, NeatInk("永") + "\n", "--model " + path);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.err.find("필기 인식 모형을 열지 못했습니다: " + path + ": "),
                  std::string::npos)
            << c.what << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
    }
    // A whole model with a damaged shape model beside it is refused too.
    test::WriteFile(dir.path() + "/whole.model", model);
    test::WriteFile(dir.path() + "/whole.shapes", "SDSHAPE0");
    const ToolRun shapes =
        Recognize(dir, NeatInk("永") + "\n", "--model " + dir.path() + "/whole.model");
    EXPECT_EQ(shapes.status, 2);
    EXPECT_NE(shapes.err.find("whole.shapes: not a shape model"), std::string::npos) << shapes.err;
    // A FIFO in the model's place is refused at once.
    const std::string fifo = dir.path() + "/fifo.model";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const ToolRun run = Recognize(dir, "", "--model " + fifo);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
}

// The characters the stroke data lacks, drawn from other forms (data/handwriting/
// stroke-forms.tsv: 敎 as 教, 窓 as 穴 over 厶 over 心, …) into the stroke medians, and the forms
// outside code page 949 that the lists give (data/handwriting/variant-medians.txt: 強 畫 …),
// each drawn as the strokes the models learnt it from: each comes among the first three.
TEST(RecognizeCommandTest, FormsTheStrokeDataLacksAreReturned) {
    test::TempDir dir;
    std::set<std::string> forms;
    for (const std::string& line :
         Split(ReadAll(SOLDAON_SOURCE_DIR "/data/handwriting/stroke-forms.tsv"), '\n')) {
        if (!line.empty() && line[0] != '#') forms.insert(line.substr(0, line.find('\t')));
    }
    std::vector<std::string> lines;
    for (const std::string& line :
         Split(ReadAll(SOLDAON_SOURCE_DIR "/data/handwriting/stroke-medians.txt"), '\n')) {
        if (forms.count(line.substr(0, line.find('\t'))) != 0) lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), forms.size());
    for (const std::string& line :
         Split(ReadAll(SOLDAON_SOURCE_DIR "/data/handwriting/variant-medians.txt"), '\n')) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 41u + 12u);
    std::vector<std::string> characters;
    std::string inks;
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        characters.push_back(line.substr(0, tab));
        inks += line.substr(tab + 1) + "\n";
    }
    const ToolRun run = Recognize(dir, inks, "--top 3");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), characters.size());
    for (size_t i = 0; i < characters.size(); ++i) {
        const std::vector<std::string> candidates = Split(run.lines[i], '\t');
        EXPECT_NE(std::find(candidates.begin(), candidates.end(), characters[i]), candidates.end())
            << characters[i] << ": " << run.lines[i];
    }
}

// Every character of the dictionary's codes and of the basic-education list is a class of the
// zinnia model or of the shape model, so the recogniser can return it; and all of the 1,800 codes
// but two (氷, 鬪, which no form of the stroke data draws) have strokes for the card's stroke order
// (the 12 other forms, outside code page 949, have none yet).
TEST(RecognizeCommandTest, EveryCharacterHasAClassAndEveryBasicOneStrokeOrder) {
    const std::filesystem::path share =
        std::filesystem::path(SOLDAON_DICT_PROGRAM).parent_path().parent_path() / "share" /
        "soldaon";
    // The builds under the sanitizers make no dictionary.
    if (!std::filesystem::exists(share / "HanjaDic.dat")) GTEST_SKIP() << "no dictionary built";
    CharacterTable table;
    ASSERT_EQ(table.Load(share.u16string()), CharacterTable::Status::kOk);
    std::unique_ptr<zinnia::Recognizer> zinnia(zinnia::Recognizer::create());
    ASSERT_TRUE(zinnia->open((share / "hanja.model").c_str()));
    std::set<std::string> classes;
    for (size_t i = 0; i < zinnia->size(); ++i) classes.insert(zinnia->value(i));
    ShapeClassifier shapes;
    std::string error;
    ASSERT_TRUE(shapes.Load(share / "hanja.shapes", &error)) << error;
    for (uint32_t i = 0; i < shapes.size(); ++i) classes.insert(shapes.Label(i));
    StrokeMedians medians;
    ASSERT_TRUE(medians.Load(share / "stroke-medians.txt", &error)) << error;
    std::set<std::string> basic;
    std::vector<std::string> missing;
    std::set<std::string> withoutOrder;
    std::set<std::string> dictionary;
    std::string withoutClass;
    for (const HanjaRecord& record : table.records()) {
        std::u16string utf16;
        if (record.character > 0xFFFF) {
            const char32_t v = record.character - 0x10000;
            utf16 = {static_cast<char16_t>(0xD800 + (v >> 10)),
                     static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
        } else {
            utf16 = {static_cast<char16_t>(record.character)};
        }
        const std::string c = Utf16ToUtf8(utf16);
        if (!record.supplementary && dictionary.insert(c).second && classes.count(c) == 0) {
            withoutClass += c;
        }
        if (record.educationList == 0) continue;
        if (basic.insert(c).second && classes.count(c) == 0) missing.push_back(c);
        if (!record.supplementary && medians.Find(utf16) == nullptr) withoutOrder.insert(c);
    }
    EXPECT_EQ(withoutOrder, (std::set<std::string>{"氷", "鬪"}));
    // Every character of the dictionary's codes, too (the stroke data's, the Japanese model's
    // and the glyph skeletons' classes).
    EXPECT_GE(dictionary.size(), 4622u);
    EXPECT_EQ(withoutClass, "");
    EXPECT_GE(basic.size(), 1790u);
    std::string all;
    for (const std::string& m : missing) all += m;
    EXPECT_TRUE(missing.empty()) << all << " missing, the first "
                                 << (missing.empty() ? "" : missing.front());
}

// Each hand of make-held-out.py with its targets: the natural hand; the same drawings at a
// third of the box anywhere in it and in a corner at half its size (the recogniser places
// the drawing as the models learnt it); and with two strokes in one motion or one stroke
// broken in two at a turn (the shape model sees no strokes).
struct Hand {
    const char* name;
    double first;
    double five;
    const char* script = "make-held-out.py";
};

class HeldOutTest : public testing::TestWithParam<Hand> {};

INSTANTIATE_TEST_SUITE_P(Hands, HeldOutTest,
                         testing::Values(Hand{"natural", 0.97, 0.99}, Hand{"small", 0.97, 0.99},
                                         Hand{"corner", 0.97, 0.99}, Hand{"joined", 0.90, 0.98},
                                         Hand{"split", 0.90, 0.98}),
                         [](const testing::TestParamInfo<Hand>& hand) {
                             return std::string(hand.param.name);
                         });

// The same measure on drawings of another stroke source, which no model learnt from: the
// KanjiVG strokes of Debian's python3-kanjidraw, in the Japanese order and stroke counts,
// each stroke only a line between its two ends (draw-kanjivg-held-out.py). The floors are a
// little under what the shipped models reach, so that a change that loses ground fails.
INSTANTIATE_TEST_SUITE_P(KanjiVg, HeldOutTest,
                         testing::Values(Hand{"neat", 0.85, 0.94, "draw-kanjivg-held-out.py"},
                                         Hand{"natural", 0.77, 0.88, "draw-kanjivg-held-out.py"},
                                         Hand{"joined", 0.50, 0.70, "draw-kanjivg-held-out.py"},
                                         Hand{"swapped", 0.71, 0.85, "draw-kanjivg-held-out.py"}),
                         [](const testing::TestParamInfo<Hand>& hand) {
                             return std::string(hand.param.name);
                         });

TEST_P(HeldOutTest, DrawingsMeetTheTargets) {
    const std::string script = GetParam().script;
    if (script != "make-held-out.py" &&
        !std::filesystem::exists("/usr/lib/python3/dist-packages/kanjidraw/data.json")) {
        GTEST_SKIP() << "python3-kanjidraw is not installed";
    }
    test::TempDir dir;
    const std::string heldOut = dir.path() + "/held-out.tsv";
    const std::string make = std::string("python3 ") + SOLDAON_SOURCE_DIR + "/tools/handwriting/" +
                             script + " --hand " + GetParam().name + " " + heldOut;
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::vector<std::string> answers;
    std::string inks;
    for (const std::string& line : Split(ReadAll(heldOut), '\n')) {
        // CHARACTER, the source's stroke count for KanjiVG, STROKES.
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        answers.push_back(line.substr(0, tab));
        inks += line.substr(line.rfind('\t') + 1) + "\n";
    }
    // Every hanja of code page 949 that the source holds (that has a turn, for split).
    ASSERT_GT(answers.size(), 3500u);
    const ToolRun run = Recognize(dir, inks, "--top 5");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), answers.size());
    size_t first = 0;
    size_t five = 0;
    for (size_t i = 0; i < answers.size(); ++i) {
        const std::vector<std::string> candidates = Split(run.lines[i], '\t');
        first += !candidates.empty() && candidates[0] == answers[i];
        five += std::find(candidates.begin(), candidates.end(), answers[i]) != candidates.end();
    }
    const double n = static_cast<double>(answers.size());
    RecordProperty("top1", std::to_string(first / n));
    RecordProperty("top5", std::to_string(five / n));
    std::printf("held-out drawings (%s) %zu: first %.2f%%, among five %.2f%%\n", GetParam().name,
                answers.size(), 100 * first / n, 100 * five / n);
    EXPECT_GE(first / n, GetParam().first);
    EXPECT_GE(five / n, GetParam().five);
}

}  // namespace
}  // namespace soldaon
