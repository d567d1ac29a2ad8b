// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/app/Messages.h"
#include "core/app/Notices.h"
#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"
#include "platform/CodePage949.h"
#include "platform/SettingsStore.h"
#include "tests/support/DictionaryFixture.h"
#include "tests/support/HanjaLines.h"

namespace soldaon {
namespace {

using test::TempDir;
using Record = test::HanjaRecord;

// Three hanja read 가 (one meaning text ending with "@", one beginning with it), one with two
// "@", radical 30 shared by three records, and total strokes 3 next to 30.
const std::vector<Record> kRecords = {
    {u"가", u"家", u"40", u"7", u"10", u"집@집 가. 가정, 가족"},
    {u"가", u"佳", u"9", u"6", u"8", u"아름다울@"},
    {u"가", u"可", u"30", u"2", u"5", u"@옳을 가"},
    {u"각", u"各", u"30", u"3", u"6", u"각각@각각 각@두 번째"},
    {u"구", u"口", u"30", u"0", u"3", u"입@입 구"},
    {u"난", u"鸞", u"200", u"19", u"30", u"난새@난새 란"},
};

// Bytes per record in the data file. With the 8 bytes before the first record it turns an address
// from an index into a position in kRecords: address 48 gives (48 - 8) / 20 = 2, the record of 可.
constexpr int kRecordSize = 20;

// The result line a record gives: hanja, total, reading, gloss, remaining, radical, explanation.
std::u16string LineOf(const Record& r) {
    const size_t at = r.meaning.find(u'@');
    const std::u16string parts[] = {r.hanja,
                                    r.total,
                                    r.reading,
                                    r.meaning.substr(0, at),
                                    r.remaining,
                                    r.radical,
                                    r.meaning.substr(at + 1)};
    std::u16string line = parts[0];
    for (size_t i = 1; i < 7; ++i) line += kResultSeparator + parts[i];
    return line;
}

// The count includes the descriptor that the directory iterator itself holds open. That one is
// present in every call, so compare two counts with each other and don't read one as an exact
// number.
int OpenDescriptors() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)e;
        ++n;
    }
    return n;
}

class HanjaDictionaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.ok());
        ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(folder_.path(), kRecords));
    }

    // The lines that the entries of index file k (1 to 3) give from first to last, in reverse.
    std::vector<std::u16string> ReversedLines(int k, int keyLength, int first, int last) {
        // The order comes from the index file itself, so the expected lines don't depend on how
        // entries with equal keys happen to be sorted.
        const std::vector<int32_t> addresses =
            test::EntryAddresses(folder_.File("HanjaDic" + std::to_string(k) + ".idx"), keyLength);
        std::vector<std::u16string> lines;
        // Runs from last down to first because a search delivers its matches from the end of the
        // matching range. For 0 to 2 the entries are taken as 2, 1, 0.
        for (int p = last; p >= first; --p) {
            lines.push_back(LineOf(kRecords[static_cast<size_t>(
                (addresses[static_cast<size_t>(p)] - 8) / kRecordSize)]));
        }
        return lines;
    }

    // Searches into records_ and their lines into lines_: the number of matches, 0 for none,
    // -1 for a failure.
    int Find(int mode, const std::u16string& key, const std::u16string& filter = u"") {
        return Count(Search(mode, key, filter));
    }
    HanjaLookup Search(int mode, const std::u16string& key, const std::u16string& filter) {
        const HanjaLookup search = FindHanjaIn(folder_.dir(), mode, key, filter, records_);
        lines_.clear();
        for (const FoundHanja& record : records_) lines_.push_back(JoinResultLine(record));
        return search;
    }
    static int Count(const HanjaLookup& search) { return search.Failed() ? -1 : search.matches; }

    TempDir folder_;
    // The search shows nothing itself: every test checks that no notice was shown.
    NoticeRecorder notices_;
    std::vector<FoundHanja> records_;
    std::vector<std::u16string> lines_;

    void TearDown() override { EXPECT_TRUE(notices_.notices().empty()); }
};

TEST_F(HanjaDictionaryTest, ReadingGivesEveryMatchInReverseIndexOrderWithSevenParts) {
    EXPECT_EQ(Find(kByReading, u"가"), 3);
    // 가 sorts before 각, 구 and 난, so its three entries are the first of the reading index.
    EXPECT_EQ(lines_, ReversedLines(1, 3, 0, 2));
    for (const std::u16string& line : lines_) {
        EXPECT_EQ(std::count(line.begin(), line.end(), kResultSeparator), 6);
    }
}

TEST_F(HanjaDictionaryTest, MeaningTextsSplitAtTheirFirstAt) {
    struct Case {
        std::u16string reading;
        std::vector<std::u16string> parts;  // the seven parts of the one line
    };
    const Case cases[] = {
        {u"각", {u"各", u"6", u"각", u"각각", u"3", u"30", u"각각 각@두 번째"}},
        {u"구", {u"口", u"3", u"구", u"입", u"0", u"30", u"입 구"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Find(kByReading, c.reading), 1);
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(SplitResultLine(lines_[0]), c.parts);
    }
    // An "@" at the end leaves the explanation empty, one at the start the gloss.
    ASSERT_EQ(Find(kByReading, u"가"), 3);
    std::map<std::u16string, std::vector<std::u16string>> byHanja;
    for (const std::u16string& line : lines_) {
        std::vector<std::u16string> parts = SplitResultLine(line);
        byHanja[parts[0]] = parts;
    }
    EXPECT_EQ(byHanja[u"佳"][3], u"아름다울");
    EXPECT_EQ(byHanja[u"佳"][6], u"");
    EXPECT_EQ(byHanja[u"可"][3], u"");
    EXPECT_EQ(byHanja[u"可"][6], u"옳을 가");
}

TEST_F(HanjaDictionaryTest, KeysMatchWholeAndTheRadicalFilterDropsLines) {
    struct Case {
        int mode;
        std::u16string key;
        std::u16string filter;
        int result;
        std::vector<std::u16string> hanja;  // part 0 of each line, in order
    };
    const Case cases[] = {
        {kByStrokes, u"3", u"", 1, {u"口"}},
        {kByStrokes, u"30", u"", 1, {u"鸞"}},
        {kByRadical, u"30", u"3", 3, {u"各"}},
        {kByRadical, u"30", u"9", 3, {}},  // counted, but every line filtered out
        {kByRadical, u"3", u"0", 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.mode, c.key, c.filter), c.result) << c.mode << " " << c.key.size();
        std::vector<std::u16string> hanja;
        for (const std::u16string& line : lines_) hanja.push_back(SplitResultLine(line)[0]);
        EXPECT_EQ(hanja, c.hanja);
    }
}

TEST_F(HanjaDictionaryTest, MissingIndexIsRebuiltByTheFirstSearchOfItsModeOnly) {
    const std::string radicalIndex = folder_.File("HanjaDic2.idx");
    const test::Bytes built = test::ReadBytes(radicalIndex);
    std::filesystem::remove(radicalIndex);

    EXPECT_EQ(Find(kByReading, u"가"), 3);
    EXPECT_EQ(Find(kByStrokes, u"3"), 1);
    EXPECT_FALSE(std::filesystem::exists(radicalIndex));

    EXPECT_EQ(Find(kByRadical, u"30", u"3"), 3);
    EXPECT_EQ(test::ReadBytes(radicalIndex), built);
}

TEST_F(HanjaDictionaryTest, MeaningWithoutAtStopsTheSearchKeepingEarlierLines) {
    std::vector<Record> records = {
        {u"다", u"多", u"36", u"3", u"6", u"많을@많을 다"},
        {u"다", u"茶", u"140", u"6", u"10", u"차 다"},
    };
    // More records than the search makes: none of the earlier ones may be left behind.
    ASSERT_EQ(Find(kByReading, u"가"), 3);
    ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(folder_.path(), records));
    const std::vector<int32_t> order = test::EntryAddresses(folder_.File("HanjaDic1.idx"), 3);
    ASSERT_EQ(order.size(), 2u);
    const bool badIsLast = order[1] == 8 + kRecordSize;  // walked first

    const HanjaLookup search = Search(kByReading, u"다", u"");
    EXPECT_EQ(search.status, HanjaStatus::kMemoError);
    EXPECT_EQ(search.matches, 2);
    if (badIsLast) {
        EXPECT_TRUE(lines_.empty());
    } else {
        EXPECT_EQ(lines_, std::vector<std::u16string>{LineOf(records[0])});
    }
    // The meaning file is damaged, and the result says so.
    EXPECT_EQ(HanjaLookupMessage(search), std::u16string_view(msg::kHanjaMemoError));
}

TEST_F(HanjaDictionaryTest, EachFileErrorHasItsMessageAndClosesEverything) {
    struct Case {
        std::string file;  // replaced by a folder, which the engine can neither open nor make
        int mode;
        std::u16string key;
        const char16_t* message;
        HanjaStatus status;
    };
    const Case cases[] = {
        {"HanjaDic.dat", kByReading, u"가", msg::kHanjaDataError, HanjaStatus::kTableError},
        {"HanjaDic.mem", kByReading, u"가", msg::kHanjaMemoError, HanjaStatus::kMemoError},
        {"HanjaDic1.idx", kByReading, u"가", msg::kReadingIndexError, HanjaStatus::kIndexError},
        {"HanjaDic2.idx", kByRadical, u"30", msg::kRadicalIndexError, HanjaStatus::kIndexError},
        {"HanjaDic3.idx", kByStrokes, u"3", msg::kStrokesIndexError, HanjaStatus::kIndexError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(folder_.path(), kRecords));
        ASSERT_EQ(Find(kByReading, u"가"), 3);
        std::filesystem::remove(folder_.File(c.file));
        std::filesystem::create_directory(folder_.File(c.file));
        const int descriptors = OpenDescriptors();

        const HanjaLookup search = Search(c.mode, c.key, u"3");
        EXPECT_EQ(search.status, c.status);
        EXPECT_EQ(search.matches, 0);
        EXPECT_EQ(HanjaLookupMessage(search), std::u16string_view(c.message));
        EXPECT_TRUE(records_.empty());
        EXPECT_EQ(OpenDescriptors(), descriptors);
        std::filesystem::remove(folder_.File(c.file));
    }
}

// Searches into records of their own on two threads at once, in modes of different key
// lengths, find what each finds alone.
TEST_F(HanjaDictionaryTest, TwoThreadsSearchAtOnce) {
    struct Search {
        int mode;
        std::u16string key;
        std::u16string filter;
        std::vector<std::u16string> alone;
    };
    Search searches[] = {{kByReading, u"가", u"", {}}, {kByRadical, u"30", u"3", {}}};
    for (Search& s : searches) {
        ASSERT_GT(Find(s.mode, s.key, s.filter), 0);
        s.alone = lines_;
    }
    std::atomic<int> wrong{0};
    auto run = [&](const Search& s) {
        std::vector<std::u16string> lines;
        for (int i = 0; i < 200; ++i) {
            test::FindHanjaLines(folder_.dir(), s.mode, s.key, s.filter, lines);
            if (lines != s.alone) ++wrong;
        }
    };
    std::thread other(run, std::cref(searches[1]));
    run(searches[0]);
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The pages' search: InstallDir read at every search, the lines into HanjaResults() only from a
// search that got to its records.
TEST_F(HanjaDictionaryTest, PagesSearchReadsInstallDirEachTimeAndKeepsLinesOfMisses) {
    TempDir settings;
    ASSERT_TRUE(settings.ok());
    SetSettingsFolder(settings.path());

    RemoveSetting(u"InstallDir");
    HanjaResults() = {u"앞의 결과"};
    const HanjaLookup noDir = FindHanja(kByReading, u"가", u"");
    EXPECT_EQ(noDir.status, HanjaStatus::kNoInstallDir);
    EXPECT_EQ(HanjaLookupMessage(noDir), std::u16string_view(msg::kBadInstall));
    EXPECT_EQ(HanjaResults(), std::vector<std::u16string>{u"앞의 결과"});

    ASSERT_TRUE(WriteSetting(u"InstallDir", folder_.dir()));
    EXPECT_EQ(Count(FindHanja(kByReading, u"가", u"")), 3);
    EXPECT_EQ(HanjaResults(), ReversedLines(1, 3, 0, 2));
    EXPECT_EQ(Count(FindHanja(kByReading, u"나", u"")), 0);
    EXPECT_EQ(Count(FindHanja(kByRadical, u"3", u"0")), 0);
    EXPECT_EQ(HanjaResults(), ReversedLines(1, 3, 0, 2));
    // Matches that the filter drops all: the list holds this search's lines, none.
    EXPECT_EQ(Count(FindHanja(kByRadical, u"30", u"9")), 3);
    EXPECT_TRUE(HanjaResults().empty());
    HanjaResults().clear();
}

// Reads a search makes, as the system counts them (read and pread calls of this process).
long ReadCalls() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long value = 0;
    while (io >> name >> value) {
        if (name == "syscr:") return value;
    }
    return -1;
}

// A search whose files are as an earlier one found them answers from what that one read,
// reading nothing; any change of a file (in place, keeping its length, or by a new file in
// its place) is seen by the next search.
TEST_F(HanjaDictionaryTest, AnUnchangedDictionaryIsNotReadAgainAndEveryChangeIsSeen) {
    // Files changed within the file system's clock tick are read every time: these age first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(Find(kByReading, u"가"), 3);
    const std::vector<std::u16string> first = lines_;

    const long base = ReadCalls();
    const long procReads = ReadCalls() - base;  // what reading /proc/self/io costs itself
    const long before = ReadCalls();
    ASSERT_EQ(Find(kByReading, u"가"), 3);
    EXPECT_EQ(ReadCalls() - before, procReads);
    EXPECT_EQ(lines_, first);
    ASSERT_EQ(Find(kByRadical, u"30", u"3"), 3);
    EXPECT_EQ(lines_.size(), 1u);

    // The gloss 집 becomes 갑 in place: same length, same file.
    const std::string memo = folder_.File("HanjaDic.mem");
    test::Bytes bytes = test::ReadBytes(memo);
    const std::string fromText = cp949::Encode(u"집@");
    const std::string toText = cp949::Encode(u"갑@");
    const test::Bytes from(fromText.begin(), fromText.end());
    const test::Bytes to(toText.begin(), toText.end());
    ASSERT_EQ(from.size(), to.size());
    const auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end());
    std::copy(to.begin(), to.end(), at);
    {
        std::fstream out(memo, std::ios::in | std::ios::out | std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_EQ(Find(kByReading, u"가"), 3);
    std::vector<std::u16string> glosses;
    for (const std::u16string& line : lines_) glosses.push_back(SplitResultLine(line)[3]);
    EXPECT_NE(std::find(glosses.begin(), glosses.end(), u"갑"), glosses.end());
    EXPECT_EQ(std::find(glosses.begin(), glosses.end(), u"집"), glosses.end());

    // A dictionary of other records written over it, and a folder in the memo file's place.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(Find(kByReading, u"가"), 3);
    const std::vector<Record> other = {{u"가", u"加", u"19", u"3", u"5", u"더할@더할 가"}};
    ASSERT_NO_FATAL_FAILURE(test::WriteHanjaDictionary(folder_.path(), other));
    EXPECT_EQ(Find(kByReading, u"가"), 1);
    EXPECT_EQ(lines_, std::vector<std::u16string>{LineOf(other[0])});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(Find(kByReading, u"가"), 1);
    std::filesystem::remove(memo);
    std::filesystem::create_directory(memo);
    EXPECT_EQ(Search(kByReading, u"가", u"").status, HanjaStatus::kMemoError);
    std::filesystem::remove(memo);
}

}  // namespace
}  // namespace soldaon
