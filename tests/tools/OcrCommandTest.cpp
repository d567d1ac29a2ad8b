// SPDX-License-Identifier: MIT
// soldaon-dict ocr, run as a program: the text of a picture line by line, one line per glyph
// with --tsv, and the pictures and arguments it refuses with exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

struct ToolRun {
    int status = -1;
    std::string out;
};

// Runs the program with a home of its own (no settings, no user folder of the machine's);
// prefix goes before the command's arguments.
ToolRun Program(const std::string& prefix, const std::string& args) {
    static test::TempDir home;
    const std::string command = "HOME='" + home.path() + "' XDG_DATA_HOME='" + home.File("data") +
                                "' XDG_CONFIG_HOME='" + home.File("config") +
                                "' OMP_THREAD_LIMIT=1 '" SOLDAON_DICT_PROGRAM "' " + prefix + " " +
                                args + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ToolRun Tool(const std::string& args) {
    return Program("ocr", args);
}

const std::string kData = SOLDAON_SOURCE_DIR "/tests/data/ocr/";

TEST(OcrCommand, WritesThePictureTextLineByLine) {
    std::ifstream truth(kData + "line.txt");
    std::string expected;
    std::getline(truth, expected);
    const ToolRun run = Tool("'" + kData + "line-noise.png'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, expected + "\n");
}

TEST(OcrCommand, ReadGivesTheReadingOfThePictureText) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    ASSERT_EQ(Program("build", "'" + dir.File("dict") + "'").status, 0);
    const ToolRun run =
        Program("--dir '" + dir.File("dict") + "' ocr", "--read '" + kData + "line-clean.png'");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "학교에서 교육을 받는 학생들은 청년의 정열로 산업을 일으켰다.\n");
}

TEST(OcrCommand, TsvGivesEveryGlyphWithItsBoxAndKind) {
    const ToolRun run = Tool("--tsv '" + kData + "line-clean.png'");
    ASSERT_EQ(run.status, 0);
    // The first glyph, 學, is a hanja on the first line.
    const std::string first = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(first.substr(0, 2), "1\t");
    EXPECT_NE(first.find("\t學\thanja\t"), std::string::npos) << first;
    EXPECT_NE(run.out.find("\t에\tother\t"), std::string::npos);
}

TEST(OcrCommand, RefusesWhatIsNoPictureAndBadArgumentsWithStatusTwo) {
    test::TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::ofstream(dir.File("words.txt")) << "學校\n";
    const struct {
        std::string args;
        std::string said;
    } cases[] = {
        {"'" + dir.File("words.txt") + "'", dir.File("words.txt")},
        {"'" + dir.File("none.png") + "'", dir.File("none.png")},
        {"", "사용법"},
        {"--bogus '" + kData + "line-clean.png'", "사용법"},
        {"--models '" + dir.path() + "' '" + kData + "line-clean.png'", "kor"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << c.args << ": " << run.out;
    }
}

}  // namespace
}  // namespace soldaon
