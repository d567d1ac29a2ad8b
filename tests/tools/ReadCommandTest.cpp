// SPDX-License-Identifier: MIT
// soldaon-dict read, run as a program on the shipped dictionaries (built once for the suite
// by the program's own build command): its four formats, and the text it refuses.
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

class ReadCommand : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempDir();
        built_ = folder_->ok() && Tool("build '" + folder_->File("dict") + "'", "").status == 0;
    }
    static void TearDownTestSuite() { delete folder_; }
    void SetUp() override { ASSERT_TRUE(built_); }

    // Runs the program on the dictionary with input as its standard input; standard output,
    // and with withErrors standard error after it.
    static ToolRun Tool(const std::string& args, const std::string& input,
                        bool withErrors = false) {
        const std::string in = folder_->File("input.txt");
        std::ofstream(in, std::ios::binary) << input;
        std::string command = "XDG_DATA_HOME='" + folder_->File("data") +
                              "' '" SOLDAON_DICT_PROGRAM "' --dir '" + folder_->File("dict") +
                              "' " + args + " < '" + in + "'";
        command += withErrors ? " 2>&1" : " 2>/dev/null";
        ToolRun run;
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr) return run;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) run.out.append(buffer, n);
        const int status = pclose(out);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    static test::TempDir* folder_;
    static bool built_;
};
test::TempDir* ReadCommand::folder_ = nullptr;
bool ReadCommand::built_ = false;

TEST_F(ReadCommand, WritesEachFormat) {
    const std::string text = "大韓民國의 主權은\n金九와 <行列>\n";
    struct Case {
        const char* args;
        const char* out;
    };
    const Case cases[] = {
        {"read", "대한민국의 주권은\n김구와 <행렬>\n"},
        {"read --format hangul -", "대한민국의 주권은\n김구와 <행렬>\n"},
        {"read --format paren", "대한민국(大韓民國)의 주권(主權)은\n김구(金九)와 <행렬(行列)>\n"},
        {"read --format tsv",
         "1\t1\t大韓民國\t대한민국\t단어\t\n1\t7\t主權\t주권\t단어\t\n2\t1\t金九\t김구\t단어\t\n"
         "2\t6\t行列\t행렬\t단어\t항렬\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tool(c.args, text);
        EXPECT_EQ(run.status, 0) << c.args;
        EXPECT_EQ(run.out, c.out) << c.args;
    }
    const ToolRun ruby = Tool("read --format ruby", text);
    EXPECT_EQ(ruby.status, 0);
    EXPECT_NE(
        ruby.out.find("<ruby>金九<rt>김구</rt></ruby>와 &lt;<ruby>行列<rt>행렬</rt></ruby>&gt;"),
        std::string::npos)
        << ruby.out;
    // A file named on the command line reads as standard input does.
    std::ofstream(folder_->File("text.txt"), std::ios::binary) << text;
    EXPECT_EQ(Tool("read '" + folder_->File("text.txt") + "'", "").out, cases[0].out);
}

TEST_F(ReadCommand, RefusesWhatItCannotRead) {
    // Code page 949 bytes on the third line.
    const ToolRun bad = Tool("read", "첫 줄\n둘째 줄\n\xB4\xEB\xC7\xD1\n", true);
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.out.find("3번째 줄이 UTF-8이 아닙니다"), std::string::npos) << bad.out;
    // A text without hanja is written as it is, as nothing found.
    const ToolRun none = Tool("read", "한글만 있는 글\n");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "한글만 있는 글\n");
    for (const char* args : {"read --format html", "read a b", "read --size 3"}) {
        EXPECT_EQ(Tool(args, "").status, 2) << args;
    }
    EXPECT_EQ(Tool("read '" + folder_->File("missing.txt") + "'", "").status, 2);
}

}  // namespace
}  // namespace soldaon
