// SPDX-License-Identifier: MIT
// soldaon-dict end to end: the built program run on fixture folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/app/Messages.h"
#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordSchema.h"
#include "platform/ByteOrder.h"
#include "platform/File.h"
#include "platform/RollbackJournal.h"
#include "platform/Utf8.h"
#include "tests/support/DictionaryFixture.h"

namespace soldaon {
namespace {

using test::Bytes;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// What one run of the program left behind. A default-made object already reads as a failed run,
// since -1 is none of the statuses 0, 1 and 2 that the tests expect.
struct ToolRun {
    int status = -1;  // exit status, or -1 when the program did not end in time
    std::string out;
    std::string err;
    // Splits the output at each newline. Text after the last newline is dropped, so a final line
    // without its line end shows up as a missing line in a comparison; empty output gives no
    // lines, not one empty line.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        size_t start = 0;
        for (size_t at; (at = out.find('\n', start)) != std::string::npos; start = at + 1) {
            lines.push_back(out.substr(start, at - start));
        }
        return lines;
    }
};

// Applies to each run of the program on its own, not to a whole test.
constexpr std::chrono::seconds kTimeLimit{20};

std::string U8(const std::u16string& text) {
    return Utf16ToUtf8(text);
}

// GoogleTest makes a new fixture object for each test, so each one starts from fresh folders and
// the same records. Within one test the folders persist from run to run: settings, added words and
// damage made by one command are there for the next.
class SoldaonDictTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dict_.ok());
        ASSERT_TRUE(home_.ok());
        // A fatal failure inside a helper only returns from that helper. The macro looks for one
        // afterwards and leaves SetUp too, so that no test body runs on a half-written dictionary.
        ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(dict_.path(), kHanja));
        ASSERT_NO_FATAL_FAILURE(test::WriteWordDictionary(dict_.path(), kWords));
        test::WriteReadme(dict_.path(), u"솔다온 읽어보기");
    }

    // Runs the program with its own settings folder and device root; the output and messages
    // go through files, and a program that does not end within the limit is killed.
    ToolRun Tool(const std::vector<std::string>& args) {
        // Both files live in the home folder and not in the dictionary folder, otherwise each run
        // would change what Snapshot() sees. O_TRUNC below clears the text of the run before.
        const std::string outPath = home_.File("out.txt");
        const std::string errPath = home_.File("err.txt");
        const pid_t pid = fork();
        if (pid == 0) {
            int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            // Set after the fork, so the variables reach the program through execv while the
            // environment of the test process stays as it is.
            setenv("XDG_CONFIG_HOME", home_.File("config").c_str(), 1);
            setenv("HOME", home_.path().c_str(), 1);
            setenv("SOLDAON_DEVICE_ROOT", home_.File("device").c_str(), 1);
            // The first element is the program's own name by convention; the arguments proper
            // start at index 1. The pointers lead into args, which stays alive until execv
            // replaces the process.
            std::vector<char*> argv = {const_cast<char*>(SOLDAON_DICT_PROGRAM)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            // execv finds the end of the list by this null pointer.
            argv.push_back(nullptr);
            execv(SOLDAON_DICT_PROGRAM, argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the test process, which would otherwise run or be written twice; 127
            // matches no status a test expects.
            _exit(127);
        }
        ToolRun run;
        const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can watch the
        // clock instead of blocking on a program that hangs.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // Collects the killed child, which would otherwise remain as a zombie. This wait
                // may block because SIGKILL cannot be ignored.
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "soldaon-dict did not end in time";
                // Leaves with status -1 and empty texts, so the caller's own checks fail as well.
                return run;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A program ended by a signal, such as a crash, has no exit status and keeps the -1.
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        // Read only after the child has ended, when nothing more can be written to the files.
        Bytes out = ReadBytes(outPath);
        Bytes err = ReadBytes(errPath);
        run.out.assign(out.begin(), out.end());
        run.err.assign(err.begin(), err.end());
        return run;
    }
    // Takes the arguments by value because it puts the option in front of them. An empty list
    // therefore still runs the program with a folder but without a command.
    ToolRun InDir(std::vector<std::string> args) {
        args.insert(args.begin(), {"--dir", dict_.path()});
        return Tool(args);
    }

    // Every file of the fixture folder, by name.
    std::map<std::string, Bytes> Snapshot() const {
        // Comparing two of these maps compares names and contents together, so a file that was
        // added, removed or altered makes them differ.
        std::map<std::string, Bytes> files;
        for (const auto& e : std::filesystem::directory_iterator(dict_.path())) {
            files[e.path().filename().string()] = ReadBytes(e.path().string());
        }
        return files;
    }

    static const std::vector<test::HanjaRecord> kHanja;
    static const std::vector<test::WordRecord> kWords;
    TempDir dict_;
    TempDir home_;
};

// The lookups match the third column (radical), the fourth (its second argument) and the fifth
// (strokes). The rows are chosen so that reading 가, strokes 5 and radical 30 with 2 each find two
// rows, and 可 is among them each time with its line break.
const std::vector<test::HanjaRecord> SoldaonDictTest::kHanja = {
    {u"가", u"家", u"40", u"7", u"10", u"집@집 가"},
    {u"가", u"可", u"30", u"2", u"5", u"옳을@옳을 가\r\n허락할 가"},
    {u"구", u"口", u"30", u"0", u"3", u"입@입 구"},
    {u"구", u"句", u"30", u"2", u"5", u"글귀@글귀 구"},
    {u"난", u"鸞", u"200", u"19", u"30", u"난새@난새 란"},
};

// The text holds the hanja form, an '@' and the explanation, which may be empty. The rows are
// deliberately not in sorted order, so a listing in index order differs from one in table order.
const std::vector<test::WordRecord> SoldaonDictTest::kWords = {
    {u"가구", u"家具@살림에 쓰는 기구"},
    {u"가구", u"家口@집안 식구"},
    {u"구가", u"謳歌@"},
    {u"난초", u"蘭草@"},
    {u"가난", u"艱難@"},
    {u"하마", u"河馬@"},
};

TEST_F(SoldaonDictTest, HanjaLookupsPrintTheResultLinesAsTabSeparatedParts) {
    struct Case {
        std::vector<std::string> args;
        int mode;
        std::u16string key;
        std::u16string filter;
    };
    const Case cases[] = {
        {{"reading", "가"}, kByReading, u"가", u""},
        {{"strokes", "5"}, kByStrokes, u"5", u""},
        {{"radical", "30", "2"}, kByRadical, u"30", u"2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // The lines the store itself makes, in its order.
        std::vector<FoundHanja> records;
        ASSERT_GT(FindHanjaIn(dict_.dir(), c.mode, c.key, c.filter, records).matches, 0);
        std::vector<std::string> expected;
        for (const FoundHanja& record : records) {
            std::vector<std::u16string> parts = SplitResultLine(JoinResultLine(record));
            std::string text = U8(parts[0]);
            for (size_t i = 1; i < parts.size(); ++i) text += "\t" + U8(parts[i]);
            expected.push_back(text);
        }
        const ToolRun run = InDir(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        std::vector<std::string> lines = run.Lines();
        // The line break inside 可's explanation is written as \n.
        for (std::string& e : expected) {
            for (size_t at; (at = e.find("\r\n")) != std::string::npos;) e.replace(at, 2, "\\n");
        }
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(lines.size(), 2u);
    }
    EXPECT_EQ(InDir({"strokes", "3"}).Lines(),
              std::vector<std::string>{"口\t3\t구\t입\t0\t30\t입 구"});
}

TEST_F(SoldaonDictTest, LookupsThatFindNothingExitWithOne) {
    // Strokes 7 finds nothing although 家 has a 7, because that 7 stands in the fourth column and
    // not in the fifth. Status 1 means a valid question without an answer; bad arguments give 2.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"reading", "나"}, {"strokes", "7"}, {"radical", "30", "9"}, {"radical", "31", "0"}}) {
        const ToolRun run = InDir(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "찾는 한자가 없습니다.\n");
    }
    const ToolRun run = InDir({"word", "나비"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "찾는 단어가 사전에 등록되어있지 않습니다.\n");
}

TEST_F(SoldaonDictTest, WordsListsPositionsAndWordListsFormsInIndexOrder) {
    // Without arguments the listing stops after five of the six words.
    EXPECT_EQ(InDir({"words"}).Lines(),
              (std::vector<std::string>{"0\t가구", "1\t가구", "2\t가난", "3\t구가", "4\t난초"}));
    // Asking beyond the end prints what there is, but a start at 6, one past the last position,
    // counts as finding nothing.
    EXPECT_EQ(InDir({"words", "4", "9"}).Lines(), (std::vector<std::string>{"4\t난초", "5\t하마"}));
    EXPECT_EQ(InDir({"words", "6"}).status, 1);

    const ToolRun run = InDir({"word", "가구"});
    EXPECT_EQ(run.status, 0);
    // Equal words keep the order the index holds them in.
    std::vector<std::string> expected;
    // The order of the two equal keys is read from the index itself, so the test does not depend
    // on how the fixture happened to sort them.
    for (int32_t address : test::EntryAddresses(dict_.File("WordDic.idx"), 15)) {
        // Turns a record's address into its row in kWords: records of 19 bytes follow an 8-byte
        // head, so address 27 gives (27 - 8) / 19 = 1, the row of 家口. This holds while the table
        // keeps the rows in the order of kWords.
        const test::WordRecord& r = kWords[static_cast<size_t>((address - 8) / 19)];
        if (r.word != u"가구") continue;
        const size_t at = r.text.find(u'@');
        expected.push_back(U8(r.text.substr(0, at)) + "\t" + U8(r.text.substr(at + 1)));
    }
    EXPECT_EQ(run.Lines(), expected);
    EXPECT_EQ(expected.size(), 2u);
}

TEST_F(SoldaonDictTest, AddedWordIsListedWithItsExplanationAndDeletedAgain) {
    ToolRun run = InDir({"add-word", "한자", "漢字", "첫 줄\\n둘째 줄 \\\\ 끝"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, U8(msg::kRegistered) + "\n");
    EXPECT_EQ(InDir({"word", "한자"}).Lines(),
              std::vector<std::string>{"漢字\t첫 줄\\n둘째 줄 \\\\ 끝"});
    {
        // Stored as the registration page stores it: the line break is "\r\n".
        WordDictionary words(WordDictionaryPaths::In(dict_.dir()));
        ASSERT_EQ(words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith),
                  WordStatus::kOk);
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(words.FindWord(u"한자", first, last), WordStatus::kOk);
        WordEntry entry;
        ASSERT_EQ(words.EntryAt(first, entry), WordStatus::kOk);
        EXPECT_EQ(entry.explanation, u"첫 줄\r\n둘째 줄 \\ 끝");
    }
    EXPECT_EQ(InDir({"check"}).status, 0);

    // Of the two forms of 가구 only the one named goes.
    run = InDir({"delete-word", "가구", "家口"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(InDir({"word", "가구"}).Lines(), std::vector<std::string>{"家具\t살림에 쓰는 기구"});
    EXPECT_EQ(InDir({"delete-word", "가구", "家口"}).status, 1);
    EXPECT_EQ(InDir({"delete-word", "한자", "漢字"}).status, 0);
    EXPECT_EQ(InDir({"word", "한자"}).status, 1);
    EXPECT_EQ(InDir({"words", "0", "9"}).Lines().size(), 5u);

    const ToolRun check = InDir({"check"});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "");
}

// A file that cannot be opened is named in the message, with the system's reason on the line
// below the message itself.
TEST_F(SoldaonDictTest, AFileThatCannotBeOpenedIsNamedWithTheSystemsReason) {
    ASSERT_EQ(std::remove(dict_.File("WordDic.mem").c_str()), 0);
    ToolRun run = InDir({"add-word", "한자", "漢字"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, U8(WordStatusText(WordStatus::kMemoError)) + "\n" +
                           dict_.File("WordDic.mem") + ": " + std::strerror(ENOENT) + "\n");

    ASSERT_EQ(::mkdir(dict_.File("WordDic.mem").c_str(), 0755), 0);
    run = InDir({"add-word", "한자", "漢字"});
    EXPECT_EQ(run.err, U8(WordStatusText(WordStatus::kMemoError)) + "\n" +
                           dict_.File("WordDic.mem") + ": " + std::strerror(EISDIR) + "\n");
}

// compact after a deletion: one line per file with its sizes before and after, the deleted
// entry's slot and blocks given back, every other entry kept; a second compact changes nothing.
TEST_F(SoldaonDictTest, CompactGivesBackWhatADeletionFreedAndKeepsTheRest) {
    ASSERT_EQ(InDir({"delete-word", "가구", "家口"}).status, 0);
    const std::vector<std::string> words = InDir({"words", "0", "100"}).Lines();
    const int64_t table = static_cast<int64_t>(ReadBytes(dict_.File("WordDic.dat")).size());
    ToolRun run = InDir({"compact"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.Lines().size(), 3u);
    EXPECT_EQ(run.Lines()[0], "WordDic.dat\t" + std::to_string(table) + "\t" +
                                  std::to_string(table - WordSchema::kRecord.RecordSize()));
    EXPECT_EQ(run.Lines()[1].rfind("WordDic.idx\t", 0), 0u);
    EXPECT_EQ(run.Lines()[2].rfind("WordDic.mem\t", 0), 0u);
    EXPECT_NE(run.err.find("줄임"), std::string::npos) << run.err;
    EXPECT_EQ(InDir({"words", "0", "100"}).Lines(), words);
    EXPECT_EQ(InDir({"word", "가구"}).Lines(), std::vector<std::string>{"家具\t살림에 쓰는 기구"});
    EXPECT_EQ(InDir({"check"}).status, 0);
    const auto before = Snapshot();
    run = InDir({"compact"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("바꾸지 않았습니다"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot().at("WordDic.dat"), before.at("WordDic.dat"));
    EXPECT_EQ(Snapshot().at("WordDic.mem"), before.at("WordDic.mem"));
    EXPECT_EQ(InDir({"compact", "x"}).status, 2);
}

// A broken word dictionary: changes are refused with the way to repair it, lookups go on,
// and repair leaves a sound dictionary with the old files kept and the lost entry listed.
TEST_F(SoldaonDictTest, ABrokenWordDictionaryIsRefusedAndRepaired) {
    Bytes table = ReadBytes(dict_.File("WordDic.dat"));
    StoreI32(table.data(), 8);  // the free chain's head names the live record 가구
    // 8 + 19 + 15 is the text address of the second record, 家口. That entry cannot be rescued,
    // which is why the repair below reports one lost line and five saved words.
    StoreI32(table.data() + 8 + 19 + 15, 1 << 20);  // and a record's text lies past the end
    test::WriteBytes(dict_.File("WordDic.dat"), table);
    // Taken after the damage, so the comparison shows that the refused command wrote nothing, and
    // the kept copy can be checked against the broken table.
    const auto before = Snapshot();
    ToolRun run = InDir({"add-word", "한자", "漢字"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, U8(WordStatusText(WordStatus::kDamaged)) + "\n");
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(InDir({"check"}).status, 1);

    run = InDir({"repair"});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.Lines().size(), 1u);
    EXPECT_NE(run.Lines()[0].find("\t뜻풀이를 읽을 수 없습니다"), std::string::npos);
    EXPECT_NE(run.err.find("5개를 살렸습니다"), std::string::npos) << run.err;
    const ToolRun check = InDir({"check"});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(Snapshot().at("WordDic-broken.dat"), before.at("WordDic.dat"));
    EXPECT_EQ(InDir({"add-word", "한자", "漢字"}).status, 0);
}

// A change that a program left unfinished: check names it, not the faults of the files it
// left half-changed, and the next opening undoes it.
TEST_F(SoldaonDictTest, CheckNamesAnUnfinishedChangeInsteadOfTheFaultsItLeaves) {
    const WordDictionaryPaths paths = WordDictionaryPaths::In(dict_.dir());
    {
        File files[3];
        const std::vector<std::string> names = {paths.table, paths.index, paths.memo};
        for (size_t i = 0; i < 3; ++i) ASSERT_TRUE(files[i].Open(names[i]));
        RollbackJournal journal(paths.Journal());
        ASSERT_TRUE(journal.Begin({&files[0], &files[1], &files[2]}, names));
        // The table's free-chain head and count, cut through a record, as a stopped change
        // may leave them.
        const uint8_t header[8] = {11, 0, 0, 0, 9, 0, 0, 0};
        ASSERT_EQ(files[0].Write(header, 8), 8);
        ASSERT_TRUE(files[0].Flush());
        for (File& f : files) ASSERT_TRUE(f.Close());
        journal.Abandon();
    }
    ToolRun run = InDir({"check"});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.Lines().size(), 1U) << run.out;
    EXPECT_TRUE(run.Lines()[0].starts_with("WordDic.jnl: ")) << run.out;

    EXPECT_EQ(InDir({"words"}).status, 0);
    run = InDir({"check"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
}

// A FIFO in place of a dictionary file is refused at once, by every command that opens it.
TEST_F(SoldaonDictTest, AFifoInPlaceOfAFileIsRefusedAtOnce) {
    // Opening a FIFO for reading normally blocks until a writer appears, so a program that simply
    // opened it would run into the time limit and give -1 instead of the expected status.
    for (const char* name : {"WordDic.dat", "WordDic.mem", "HanjaDic.dat"}) {
        SCOPED_TRACE(name);
        const std::string path = dict_.File(name);
        const Bytes saved = ReadBytes(path);
        // mkfifo fails when the name already exists, so the saved file has to go first.
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        const bool words = std::string(name).starts_with("Word");
        // Each command depends only on its own dictionary: a FIFO among the word files stops
        // add-word but not the reading lookup, and the other way round. In the HanjaDic.dat round
        // 한자 really is added, which does no harm as that round is the last.
        EXPECT_EQ(InDir({"add-word", "한자", "漢字"}).status, words ? 2 : 0);
        EXPECT_EQ(InDir({"reading", "가"}).status, words ? 0 : 2);
        EXPECT_EQ(InDir({"check"}).status, 1);
        // The FIFO must be removed before the file is restored, since opening it for writing would
        // wait for a reader.
        std::filesystem::remove(path);
        test::WriteBytes(path, saved);
    }
}

TEST_F(SoldaonDictTest, OutputNamesHanjaByTheirUnifiedIdeographsAndInputTakesEitherCode) {
    // 樂 under its 낙 code, which decodes to the compatibility ideograph U+F914.
    ASSERT_EQ(InDir({"add-word", "낙원", "\uF914園"}).status, 0);
    EXPECT_EQ(InDir({"word", "낙원"}).Lines(), std::vector<std::string>{"\u6A02園\t"});
    // The entry was added under U+F914 and is deleted here under U+6A02, so the two codes have to
    // be treated as the same character.
    EXPECT_EQ(InDir({"delete-word", "낙원", "\u6A02園"}).status, 0);
    EXPECT_EQ(InDir({"word", "낙원"}).status, 1);
}

TEST_F(SoldaonDictTest, BadArgumentsExitWithTwoAndChangeNothing) {
    // "家具@" and 253 two-byte characters make the 511 bytes a text may hold.
    const std::string longest = [] {
        // In UTF-8 each of these characters takes three bytes, 759 in all, so the limit is not
        // counted on the argument as passed. One more "a" makes 512 and must be refused.
        std::string s;
        for (int i = 0; i < 253; ++i) s += "가";
        return s;
    }();
    // Run through InDir, so each list follows a valid --dir. The eight-syllable word needs 16
    // bytes in CP949, while a record has 15 before its text address; the emoji has no CP949 code
    // at all.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"nonsense"},
        {"--dir"},
        {"reading"},
        {"reading", "가나"},
        {"reading", "a"},
        {"reading", "ㄱ"},
        {"strokes", "x"},
        {"strokes", "123"},
        {"radical", "234", "1"},
        {"radical", "30"},
        {"words", "x"},
        {"word", "가"},
        {"add-word", "가", "家"},
        {"add-word", "가나다라마바사아", "家家家家家家家家"},
        {"add-word", "ab", "家具"},
        {"add-word", "가구", "家"},
        {"add-word", "가구", "家a"},
        {"add-word", "가구", "가구"},
        {"add-word", "가구"},
        {"add-word", "가구", "家具", longest + "a"},
        {"add-word", "가구", "家具", "웃음 😀"},
        {"delete-word", "가구"},
        {"delete-word", "가구", "가구"},
    };
    const std::map<std::string, Bytes> before = Snapshot();
    for (const std::vector<std::string>& args : cases) {
        const ToolRun run = InDir(args);
        // The command name and the argument count together help to tell apart cases that share a
        // command.
        EXPECT_EQ(run.status, 2) << (args.empty() ? "(none)" : args[0]) << " " << args.size();
        EXPECT_NE(run.err, "");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Tool({}).status, 2);

    // The same text without the extra letter is accepted, which shows that the refusal above was
    // about the length alone.
    EXPECT_EQ(InDir({"add-word", "가구", "家具", longest}).status, 0);
}

// Without --dir and without InstallDir the tool works on the user's folder made from the
// data installed beside it (the build's own share/soldaon), or, where there is none, says the
// installation is bad.
TEST_F(SoldaonDictTest, WithoutDirTheInstalledFolderIsUsed) {
    const std::filesystem::path installed =
        std::filesystem::path(SOLDAON_DICT_PROGRAM).parent_path().parent_path() / "share" /
        "soldaon";
    ToolRun run = Tool({"reading", "가"});
    if (std::filesystem::exists(installed / "HanjaDic.dat")) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_GT(run.Lines().size(), 10u);
        const std::string user = home_.path() + "/.local/share/soldaon/dict";
        EXPECT_EQ(ReadBytes(user + "/WordDic.dat"), ReadBytes(installed / "WordDic.dat"));
        EXPECT_EQ(Tool({"setup", home_.File("no such folder")}).status, 2);
    } else {
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, U8(msg::kBadInstall) + "\n");
    }

    TempDir other;
    ASSERT_TRUE(other.ok());
    for (const auto& e : std::filesystem::directory_iterator(dict_.path())) {
        std::filesystem::copy(e.path(), other.path());
    }
    run = Tool({"setup", dict_.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Lines(), (std::vector<std::string>{"InstallDir\t" + dict_.path(),
                                                     "DeviceRoot\t" + home_.File("device")}));
    // A second set-up keeps the setting it finds.
    run = Tool({"setup", other.path()});
    EXPECT_EQ(run.Lines().at(0), "InstallDir\t" + dict_.path());

    EXPECT_EQ(Tool({"reading", "구"}).Lines().size(), 2u);
    EXPECT_EQ(Tool({"words", "5"}).Lines(), std::vector<std::string>{"5\t하마"});
    EXPECT_EQ(Tool({"setup", home_.File("no such folder")}).status, 2);
}

// A folder set-up cannot use is refused with what is wrong, and no setting is written: one
// without the dictionaries' files, and one whose path holds a "\\", which the device paths
// take for a separator.
TEST_F(SoldaonDictTest, SetupRefusesAFolderWithoutDictionariesOrWithABackslash) {
    TempDir empty;
    ASSERT_TRUE(empty.ok());
    const std::string slashed = home_.File("a\\b");
    std::filesystem::create_directory(slashed);
    for (const auto& e : std::filesystem::directory_iterator(dict_.path())) {
        std::filesystem::copy(e.path(), slashed);
    }
    const struct {
        std::string folder;
        const char* message;
    } cases[] = {
        {empty.path(),
         "설치 폴더에 사전 파일이 없습니다(HanjaDic.dat, HanjaDic.mem, WordDic.dat, "
         "WordDic.mem): "},
        {slashed, "설치 폴더의 경로에 \"\\\"가 있어 쓸 수 없습니다: "},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool({"setup", c.folder});
        EXPECT_EQ(run.status, 2) << c.folder;
        EXPECT_EQ(run.err, c.message + c.folder + "\n");
        EXPECT_EQ(run.out, "");
    }
    const ToolRun run = Tool({"setup", dict_.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Lines().at(0), "InstallDir\t" + dict_.path());
}

// Offsets into the word dictionary's files.
constexpr size_t kRecord = 19;
// Size of an entry in WordDic.idx. It equals kRecord in value but describes another file, so the
// two are kept apart.
constexpr size_t kEntry = 19;

TEST_F(SoldaonDictTest, CheckReportsEachInjectedFaultInBoundedTime) {
    // Two free slots (a chain to loop) and a text of two blocks (a chain to cycle).
    {
        WordDictionary words(WordDictionaryPaths::In(dict_.dir()));
        ASSERT_EQ(words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith),
                  WordStatus::kOk);
        // The explanation has to be longer than one block, or its chain would have no second block
        // to bend back.
        ASSERT_EQ(words.AddEntry(u"나비", u"羅飛", u"이 뜻 풀이는 블록 하나보다 깁니다"),
                  WordStatus::kOk);
        // 가구 가구 가난 구가 나비 난초 하마
        ASSERT_EQ(words.DeleteEntry(6), WordStatus::kOk);  // 하마
        ASSERT_EQ(words.DeleteEntry(5), WordStatus::kOk);  // 난초
    }
    // The files must be sound before any damage, or a reported fault could not be put down to the
    // case that injected it.
    const ToolRun sound = InDir({"check"});
    ASSERT_EQ(sound.status, 0) << sound.out;

    const Bytes table = ReadBytes(dict_.File("WordDic.dat"));
    const Bytes index = ReadBytes(dict_.File("WordDic.idx"));
    const Bytes memo = ReadBytes(dict_.File("WordDic.mem"));
    const int32_t head = LoadI32(table.data());
    // A free slot starts with the address of the next one. The chain ends with the table's size,
    // so the assertion below makes sure that the second link is a real slot.
    const int32_t second = LoadI32(table.data() + head);
    ASSERT_NE(second, static_cast<int32_t>(table.size()));

    // The record of 나비 and the first block of its text.
    size_t nabi = 0;
    for (size_t at = 8; at + kRecord <= table.size(); at += kRecord) {
        // Compares up to the first zero byte, which ends the word in its field. Since records
        // start at 8, a result of 0 can only mean that the word was not found.
        if (test::Cp949(u"나비") == reinterpret_cast<const char*>(table.data() + at)) nabi = at;
    }
    ASSERT_NE(nabi, 0u);
    const int32_t text = LoadI32(table.data() + nabi + 15);
    // A block starts with the address of the block after it; a value above 0 shows that the text
    // does go on in a second block.
    const int32_t next = LoadI32(memo.data() + text);
    ASSERT_GT(next, 0);

    struct Case {
        const char* name;
        const char* file;
        // Changes the bytes of the file in memory. The lambdas refer to the addresses worked out
        // above, which stay alive for the whole test.
        std::function<void(Bytes&)> damage;
        std::string expected;  // in one line of the report
    };
    // The loop links second back to head, and the cycle links next back to text. Seven words less
    // two leave five entries, so cutting one gives 4 against 5. Swapping the first and last
    // entries puts 나비 in front of 가구, so entry 1 is the first one smaller than its predecessor.
    const Case cases[] = {
        {"free-chain loop", "WordDic.dat", [&](Bytes& b) { StoreI32(b.data() + second, head); },
         "WordDic.dat: 빈 슬롯 목록이 순환"},
        {"memo cycle", "WordDic.mem", [&](Bytes& b) { StoreI32(b.data() + next, text); },
         "WordDic.mem: 레코드 " + std::to_string(nabi) + "의 글이 블록(" + std::to_string(text) +
             ")에서 순환"},
        {"short index", "WordDic.idx", [&](Bytes& b) { b.resize(b.size() - kEntry); },
         "WordDic.idx: 항목 수(4)가 레코드 수(5)와 다릅니다"},
        {"index out of order", "WordDic.idx",
         [&](Bytes& b) { std::swap_ranges(b.begin(), b.begin() + kEntry, b.end() - kEntry); },
         "WordDic.idx: 항목 1의 키가 앞 항목의 키보다 작습니다"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dict_.File(c.file);
        Bytes damaged = ReadBytes(path);
        const Bytes original = damaged;
        c.damage(damaged);
        WriteBytes(path, damaged);
        const std::map<std::string, Bytes> before = Snapshot();

        const ToolRun run = InDir({"check"});
        EXPECT_EQ(run.status, 1);
        bool found = false;
        // The expected text must open a line, but other lines may stand beside it, as one fault
        // can lead to further reports.
        for (const std::string& line : run.Lines()) found = found || line.find(c.expected) == 0;
        EXPECT_TRUE(found) << run.out;
        EXPECT_EQ(Snapshot(), before);  // nothing changed, not even the damage repaired
        // Puts the file back so that the next case has only its own damage.
        WriteBytes(path, original);
    }
    EXPECT_EQ(InDir({"check"}).status, 0);
}

// --help, the manual page and the shell completion name the same commands.
TEST_F(SoldaonDictTest, HelpManualPageAndCompletionListTheSameCommands) {
    const ToolRun help = Tool({"--help"});
    ASSERT_EQ(help.status, 0);
    std::set<std::string> helped;
    const std::regex helpLine("^  ([a-z][a-z-]*)");
    for (const std::string& line : help.Lines()) {
        std::smatch m;
        if (std::regex_search(line, m, helpLine)) helped.insert(m[1]);
    }
    EXPECT_GT(helped.size(), 15u);

    const Bytes manual = ReadBytes(SOLDAON_SOURCE_DIR "/packaging/soldaon-dict.1");
    const std::string page(manual.begin(), manual.end());
    const size_t from = page.find(".SH COMMANDS");
    ASSERT_NE(from, std::string::npos);
    std::string commands = page.substr(from, page.find(".SH ", from + 1) - from);
    commands = std::regex_replace(commands, std::regex(R"(\\-)"), "-");
    std::set<std::string> paged;
    const std::regex entry(R"(\.TP\n\.B[IR]? ([a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(commands.begin(), commands.end(), entry);
         it != std::sregex_iterator(); ++it) {
        paged.insert((*it)[1]);
    }
    EXPECT_EQ(paged, helped);

    const Bytes script = ReadBytes(SOLDAON_SOURCE_DIR "/packaging/soldaon-dict.bash");
    const std::string completion(script.begin(), script.end());
    std::smatch list;
    ASSERT_TRUE(std::regex_search(completion, list, std::regex("local commands=\"([^\"]*)\"")));
    std::set<std::string> completed;
    std::istringstream words(list[1].str());
    for (std::string word; words >> word;) completed.insert(word);
    EXPECT_EQ(completed, helped);
}

TEST_F(SoldaonDictTest, CheckEndsOnGarbage) {
    // Every file made of bytes that point back into themselves.
    for (const char* name : {"HanjaDic.dat", "HanjaDic.mem", "HanjaDic1.idx", "HanjaDic2.idx",
                             "HanjaDic3.idx", "WordDic.dat", "WordDic.idx", "WordDic.mem"}) {
        // The length is not a multiple of 4 or of 19, so the file also ends in the middle of a
        // number and of a record.
        Bytes garbage(4096 + 7);
        for (size_t i = 0; i + 4 <= garbage.size(); i += 4) {
            // The remainder keeps each number below 4096, inside the file, so following it as an
            // address leads to more garbage and not past the end. For i = 4 the result is 1732.
            StoreI32(garbage.data() + i, static_cast<int32_t>((i * 2654435761u) % 4096));
        }
        WriteBytes(dict_.File(name), garbage);
    }
    const ToolRun run = InDir({"check"});
    // Status 1 shows that the check came to its end and reported; a hang or a crash would give -1.
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.Lines().empty());
}

}  // namespace
}  // namespace soldaon
