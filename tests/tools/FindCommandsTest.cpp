// SPDX-License-Identifier: MIT
// soldaon-dict find, hanja, words-with, export-favourites and import, run as a program on the
// shipped dictionaries (built once for the suite by the program's own build command).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/DictionaryFixture.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

struct ToolRun {
    int status = -1;
    std::vector<std::string> lines;
};

class FindCommands : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempDir();
        built_ = folder_->ok() && Tool({"build", folder_->File("dict")}, false).status == 0;
    }
    static void TearDownTestSuite() { delete folder_; }
    void SetUp() override { ASSERT_TRUE(built_); }

    // Runs the program with its data folder in the scratch folder; standard output by lines.
    // With withErrors, standard error comes among the lines too.
    static ToolRun Tool(const std::vector<std::string>& args, bool onDictionary = true,
                        bool withErrors = false) {
        std::string command = "XDG_DATA_HOME='" + folder_->File("data") + "' XDG_CONFIG_HOME='" +
                              folder_->File("config") + "' '" SOLDAON_DICT_PROGRAM "'";
        if (onDictionary) command += " --dir '" + folder_->File("dict") + "'";
        for (const std::string& a : args) command += " '" + a + "'";
        command += withErrors ? " 2>&1" : " 2>/dev/null";
        ToolRun run;
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr) return run;
        std::string text;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
        const int status = pclose(out);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            run.lines.push_back(text.substr(start, end - start));
        }
        return run;
    }
    static bool ReadText(const std::string& path, std::string& text) {
        FILE* file = fopen(path.c_str(), "rb");
        if (file == nullptr) return false;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
        fclose(file);
        return true;
    }
    static bool HasLine(const ToolRun& run, const std::string& prefix) {
        for (const std::string& line : run.lines) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    static test::TempDir* folder_;
    static bool built_;
};

test::TempDir* FindCommands::folder_ = nullptr;
bool FindCommands::built_ = false;

TEST_F(FindCommands, FindHanjaAndWordsWith) {
    const ToolRun learn = Tool({"find", "學"});
    ASSERT_EQ(learn.status, 0);
    ASSERT_FALSE(learn.lines.empty());
    EXPECT_EQ(learn.lines[0].rfind("한자\t學\t학\t배울\t", 0), 0u) << learn.lines[0];

    const ToolRun theory = Tool({"find", "리론"});
    EXPECT_EQ(theory.status, 0);
    // 理 is written with its code read 이.
    EXPECT_TRUE(std::any_of(theory.lines.begin(), theory.lines.end(), [](const std::string& l) {
        return l.rfind("단어\t이론\t", 0) == 0 && l.find(" 다스릴 이 · 論 ") != std::string::npos;
    }));

    const ToolRun card = Tool({"hanja", "樂"});
    ASSERT_EQ(card.status, 0);
    int readings = 0;
    for (const std::string& line : card.lines) readings += line.rfind("음\t", 0) == 0;
    EXPECT_EQ(readings, 4);
    EXPECT_TRUE(HasLine(card, "총획\t15"));
    EXPECT_TRUE(HasLine(card, "부수\t"));

    const ToolRun words = Tool({"words-with", "校", "20"});
    ASSERT_EQ(words.status, 0);
    EXPECT_EQ(words.lines.size(), 20u);
    EXPECT_TRUE(HasLine(words, "학교\t學校"));

    EXPECT_EQ(Tool({"find", "qqqxz"}).status, 1);
    EXPECT_EQ(Tool({"hanja", "ab"}).status, 2);
    EXPECT_EQ(Tool({"words-with", "校", "x"}).status, 2);
}

TEST_F(FindCommands, EverydayWordsComeFirst) {
    // Among the first ten words of each character; the table of forms holds thousands.
    const std::vector<std::pair<std::string, std::vector<std::string>>> everyday = {
        {"學", {"學校", "學生", "大學", "學習"}},
        {"國", {"國家", "國民", "外國"}},
        {"樂", {"音樂", "娛樂"}},
        {"人", {"個人", "人間", "人口", "主人"}},
        {"生", {"生活", "學生", "先生"}},
        {"家", {"國家", "家庭", "家族", "作家"}},
        {"心", {"中心", "心臟", "關心"}},
        {"電", {"電話", "電氣", "電子"}},
        {"韓", {"韓國", "大韓"}},
        {"時", {"時間", "時代", "同時"}},
        {"話", {"電話", "對話", "神話"}},
        {"父", {"父母", "祖父"}},
    };
    for (const auto& [character, words] : everyday) {
        const ToolRun run = Tool({"words-with", character, "10"});
        ASSERT_EQ(run.status, 0) << character;
        std::string listed;
        for (const std::string& line : run.lines) listed += line.substr(line.find('\t') + 1) + " ";
        for (const std::string& w : words) {
            EXPECT_NE(listed.find(w), std::string::npos) << w << " not in: " << listed;
        }
    }
    // The forms of one reading, commonest first.
    for (const auto& [word, form] : std::vector<std::pair<std::string, std::string>>{
             {"학교", "學校"}, {"음악", "音樂"}, {"이론", "理論"}, {"한국", "韓國"}}) {
        const ToolRun run = Tool({"word", word});
        ASSERT_EQ(run.status, 0) << word;
        ASSERT_FALSE(run.lines.empty()) << word;
        EXPECT_EQ(run.lines[0].rfind(form + "\t", 0), 0u) << run.lines[0];
    }
}

TEST_F(FindCommands, ExportedFavouritesRoundTripThroughImport) {
    std::filesystem::create_directories(folder_->File("data/soldaon"));
    test::WriteFile(folder_->File("data/soldaon/favourites.tsv"),
                    "단어\t學校\t학교\n한자\t樂\n단어\t樂園\t낙원\n");
    const std::string cards = folder_->File("cards.tsv");
    ASSERT_EQ(Tool({"export-favourites", cards}).status, 0);

    // Take the two words out, and bring them back from the file.
    const ToolRun before = Tool({"word", "학교"});
    ASSERT_EQ(before.status, 0);
    ASSERT_TRUE(HasLine(before, "學校\t"));
    ASSERT_EQ(Tool({"delete-word", "학교", "學校"}).status, 0);
    EXPECT_FALSE(HasLine(Tool({"word", "학교"}), "學校\t"));
    const ToolRun imported = Tool({"import", cards});
    ASSERT_EQ(imported.status, 0);
    EXPECT_EQ(imported.lines,
              (std::vector<std::string>{"added\t1", "present\t1", "skipped\t1", "refused\t0"}));
    std::vector<std::string> after = Tool({"word", "학교"}).lines;
    std::vector<std::string> expected = before.lines;
    std::sort(after.begin(), after.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(after, expected);
    EXPECT_EQ(Tool({"check"}).status, 0);
}

TEST_F(FindCommands, TheUsersOwnWordsExportAgainstTheShippedDictionary) {
    // A copy of the shipped dictionaries as the user's, with two words of the user's own.
    const std::string mine = folder_->File("mine");
    std::filesystem::create_directories(mine);
    for (const auto& file : std::filesystem::directory_iterator(folder_->File("dict"))) {
        std::filesystem::copy_file(file.path(), mine + "/" + file.path().filename().string());
    }
    auto onMine = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--dir", mine});
        return Tool(args, false);
    };
    ASSERT_EQ(onMine({"add-word", "솔다온", "率多溫", "나의 단어\n둘째 줄"}).status, 0);
    ASSERT_EQ(onMine({"add-word", "학교", "鶴橋"}).status, 0);  // a new form of a known word
    const std::string cards = folder_->File("mine.tsv");
    ASSERT_EQ(onMine({"export-words", folder_->File("dict"), cards}).status, 0);
    std::string text;
    ASSERT_TRUE(ReadText(cards, text));
    EXPECT_EQ(text,
              "솔다온\t率多溫\t나의 단어<br>둘째 줄\t率 거느릴 솔 · 多 많을 다 · 溫 따뜻할 온\n"
              "학교\t鶴橋\t\t鶴 두루미 학 · 橋 다리 교\n");
    // Into the shipped dictionary: the two are new there, and a second import finds them.
    EXPECT_EQ(Tool({"import", cards}).lines,
              (std::vector<std::string>{"added\t2", "present\t0", "skipped\t0", "refused\t0"}));
    EXPECT_EQ(Tool({"import", cards}).lines,
              (std::vector<std::string>{"added\t0", "present\t2", "skipped\t0", "refused\t0"}));
    EXPECT_EQ(onMine({"export-words", folder_->File("dict")}).status, 1);  // none left
}

// An import file in both forms, with lines the dictionary must refuse and a last line cut off
// inside a character: the good lines go in, each bad one is named by its line, and the
// dictionary stays sound; a second import of the same file adds nothing.
TEST_F(FindCommands, ImportTakesBothFormsAndNamesBadLines) {
    const std::string file = folder_->File("import.txt");
    test::WriteFile(file,
                    "# 들여올 낱말\n"
                    "솔다:率多:시험 낱말: 쌍점이 든 풀이\n"
                    "학교\t學校\t\n"
                    "abc\t學\tx\n"
                    "나비\t羅\t\n"
                    "새말\t新語\t새로 생긴 말\n"
                    "가\t家\t집\n"
                    "누리\t世\xEA\xB0");
    const ToolRun first = Tool({"import", file}, true, true);
    EXPECT_EQ(first.status, 0);
    for (const char* line : {"added\t2", "present\t1", "skipped\t1", "refused\t3",
                             "4번째 줄: ", "5번째 줄: ", "8번째 줄: "}) {
        EXPECT_TRUE(HasLine(first, line)) << line;
    }
    EXPECT_EQ(first.lines.size(), 7u);
    EXPECT_EQ(Tool({"check"}).status, 0);
    EXPECT_EQ(Tool({"word", "솔다"}).lines,
              std::vector<std::string>{"率多\t시험 낱말: 쌍점이 든 풀이"});
    EXPECT_EQ(Tool({"word", "새말"}).lines, std::vector<std::string>{"新語\t새로 생긴 말"});

    const ToolRun again = Tool({"import", file});
    EXPECT_EQ(again.lines,
              (std::vector<std::string>{"added\t0", "present\t3", "skipped\t1", "refused\t3"}));
    EXPECT_EQ(Tool({"check"}).status, 0);
}

// What an import refuses whole, before it reads anything into the dictionary, and says why:
// a FIFO and a device (at once), a file too large, a line too long, a file in UTF-16 or in
// code page 949. A UTF-8 file with a byte-order mark is taken from its first line.
TEST_F(FindCommands, ImportRefusesWhatIsNotAWordFileAndTakesAByteOrderMark) {
    const std::string fifo = folder_->File("import.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = folder_->File("large.txt");
    test::WriteFile(large, "");
    ASSERT_EQ(truncate(large.c_str(), (64 << 20) + 1), 0);
    // "가가\t歌歌\n" in UTF-16 (little-endian, with its mark) and in code page 949.
    const std::string utf16("\xFF\xFE\x00\xAC\x00\xAC\x09\x00\x4C\x6B\x4C\x6B\x0A\x00", 14);
    const std::string cp949 = "\xB0\xA1\xB0\xA1\t\xB0\xA1\xB0\xA1\n";
    const struct {
        const char* what;
        std::string path;
        std::string bytes;  // written to path unless empty
        const char* message;
    } cases[] = {
        {"a FIFO", fifo, "", "일반 파일이 아니어서 가져올 수 없습니다"},
        {"a device", "/dev/zero", "", "일반 파일이 아니어서 가져올 수 없습니다"},
        {"a file too large", large, "", "바이트보다 커서 가져올 수 없습니다"},
        {"a line too long", folder_->File("long.txt"),
         "학교\t學校\t\n가구\t家具\t" + std::string(70000, 'x') + "\n",
         "2번째 줄이 65536바이트보다 길어서"},
        {"UTF-16", folder_->File("utf16.txt"), utf16, "UTF-8이어야 합니다. 이 파일은 UTF-16"},
        {"code page 949", folder_->File("cp949.txt"), cp949,
         "UTF-8이어야 합니다. 이 파일은 코드 페이지 949"},
    };
    const std::string before = [] {
        std::string table;
        EXPECT_TRUE(ReadText(folder_->File("dict/WordDic.dat"), table));
        return table;
    }();
    for (const auto& c : cases) {
        if (!c.bytes.empty()) test::WriteFile(c.path, c.bytes);
        const ToolRun run = Tool({"import", c.path}, true, true);
        EXPECT_EQ(run.status, 2) << c.what;
        ASSERT_EQ(run.lines.size(), 1u) << c.what;
        EXPECT_NE(run.lines[0].find(c.message), std::string::npos)
            << c.what << ": " << run.lines[0];
        EXPECT_NE(run.lines[0].find(c.path), std::string::npos) << c.what << ": " << run.lines[0];
    }
    std::string after;
    ASSERT_TRUE(ReadText(folder_->File("dict/WordDic.dat"), after));
    EXPECT_EQ(after, before);

    const std::string marked = folder_->File("marked.txt");
    test::WriteFile(marked, "\xEF\xBB\xBF갈마\t葛麻\t\n벼리\t綱\xEA\xB0\x80\t\n");
    const ToolRun run = Tool({"import", marked}, true, true);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(HasLine(run, "added\t1"));
    EXPECT_TRUE(HasLine(run, "refused\t1"));
    EXPECT_TRUE(HasLine(run, "2번째 줄: "));
    EXPECT_EQ(Tool({"word", "갈마"}).lines, std::vector<std::string>{"葛麻\t"});
}

}  // namespace
}  // namespace soldaon
