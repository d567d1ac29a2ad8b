// SPDX-License-Identifier: MIT
// The shipped dictionaries built from the installed sources (Debian's unicode-data and
// libhangul-data, and the files of data/), read back through the engine and checked against
// those sources.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/hanja/CharacterTable.h"
#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaLevels.h"
#include "core/hanja/HanjaResults.h"
#include "core/hanja/HanjaSchema.h"
#include "core/hanja/NameCharacters.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "platform/CodePage949.h"
#include "platform/Utf8.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"
#include "tests/support/TempDir.h"
#include "tools/builder/Corrections.h"
#include "tools/builder/DictionaryBuild.h"
#include "tools/builder/DictionaryWriter.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/MeaningComposer.h"
#include "tools/builder/RemainingStrokeTable.h"
#include "tools/builder/StandardHanja.h"
#include "tools/builder/StrokeReference.h"
#include "tools/builder/Text.h"
#include "tools/builder/UnihanDatabase.h"
#include "tools/soldaon-dict/BuildCommand.h"

namespace soldaon::builder {
namespace {

namespace fs = std::filesystem;

// Builds the dictionaries once into a temporary folder, reads the hanja records back through the
// engine's table, index and memo classes, and compares them with the source data and with
// hand-checked cases. The fixture keeps the build report, the records and the loaded sources in
// static members, so its tests share one build. Records are joined to the sources through their
// unified character, since one character can stand at several codes. Tests that need words, levels
// or name characters open those files in the shared folder themselves. Two tests at the end need
// no build: one parses name table text, the other runs the commands with bad arguments.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One row of HanjaDic.dat joined with its memo text, copied out so that the tests need no open
// table. ReadHanjaDictionary overwrites all three numbers, while meaning stays empty if the memo
// cannot be read; the missing '@' then fails the meaning test.
struct ReadRecord {
    std::string reading;  // code page 949
    std::string hanja;
    int radical = -1;
    int remaining = -1;
    int total = -1;
    std::string meaning;
};

// Every record of the hanja dictionary in folder dir, in the order of HanjaDic1.idx.
std::vector<ReadRecord> ReadHanjaDictionary(const std::string& dir) {
    std::vector<ReadRecord> out;
    DictionaryWriter paths(dir);
    DbTable table(paths.PathOf("HanjaDic.dat"), HanjaSchema::kFieldCount);
    HanjaSchema::kRecord.DeclareIn(table);
    // The memo file holds the meaning texts, and field 5 of each table record is the number by
    // which its text is read. The block size is set before Open, as the word tests do for their
    // own memo file.
    MemoFile memo(paths.PathOf("HanjaDic.mem"));
    memo.SetBlockSize(HanjaSchema::kMemoBlockSize);
    // A table, memo or index that does not open gives an empty list instead of an error. The build
    // result can still be 0 then, so it is the record count in EveryHanjaOfTheCodePageHasItsRecord
    // that shows the failure.
    if (table.Open() != 0 || memo.Open(MemoFile::kTextMode) != 0) return out;
    DbField* reading = table.Field(0);
    if (table.AttachIndex(paths.PathOf("HanjaDic1.idx"), 0, reading->Length(), reading->Value(),
                          CompareWideText) != 0) {
        return out;
    }
    // Walks by position in the index, not by record number, so the records come out in reading
    // order. A position that cannot be found ends the walk early, and the short list then fails
    // the record count.
    for (int32_t n = 0; n < table.Index(0)->EntryCount(); ++n) {
        if (table.FindRec(0, n) != 0) break;
        ReadRecord r;
        r.reading = reading->GetText();
        r.hanja = table.Field(1)->GetText();
        // atoi turns an empty or non-numeric field into 0. That is a valid radical entry and a
        // valid remaining count, but not a valid total, which the tests require to be at least 1.
        r.radical = std::atoi(table.Field(2)->GetText().c_str());
        r.remaining = std::atoi(table.Field(3)->GetText().c_str());
        r.total = std::atoi(table.Field(4)->GetText().c_str());
        // Room for 255 bytes of text and the ending zero, the same limit that the meaning test
        // asserts. Clearing it for each record keeps the text of the record before from showing
        // through.
        char buffer[256] = {};
        if (memo.ReadText(table.Field(5)->GetInt32(), buffer, sizeof buffer) >= 0) {
            r.meaning = buffer;
        }
        out.push_back(r);
    }
    memo.Close();
    table.Close();
    return out;
}

// Table fields hold code page 949 bytes, so expected text written as UTF-16 has to pass through
// here before it is compared with a field or used as an index key. A hanja or Hangul syllable
// becomes two bytes.
std::string Cp(std::u16string_view text) {
    return cp949::Encode(text);
}

class ShippedDataTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new test::TempDir("soldaon-data");
        dir_ = new std::string(folder_->path());
        report_ = new BuildReport();
        result_ = BuildDictionaries(*dir_, {}, report_);
        // Records are read only after a successful build. Otherwise records_ stays null, and SetUp
        // stops each test before it can use the pointer.
        if (result_ == 0) records_ = new std::vector<ReadRecord>(ReadHanjaDictionary(*dir_));
        // The sources themselves, for the checks of what the build made of them.
        const BuildOptions sources;
        unihan_ = new UnihanDatabase();
        table_ = new HanjaTableFile();
        standard_ = new StandardHanja();
        std::string error;
        // The && chain stops at the first source that fails. The order matters for the last step,
        // because the standard set is built from the Unihan data loaded by the first.
        sourcesLoaded_ = unihan_->Load(sources.unihanDirectory, &error) &&
                         table_->Load(sources.hanjaTable, &error) &&
                         standard_->Build(*unihan_, &error);
    }
    static void TearDownTestSuite() {
        delete folder_;
        delete dir_;
        delete report_;
        delete records_;
        folder_ = nullptr;
        delete unihan_;
        delete table_;
        delete standard_;
        dir_ = nullptr;
        report_ = nullptr;
        records_ = nullptr;
        unihan_ = nullptr;
        table_ = nullptr;
        standard_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests can use records_ and
    // the source tables without checks of their own. The build's error text is printed for a
    // result other than 0.
    void SetUp() override {
        ASSERT_EQ(result_, 0) << report_->error;
        ASSERT_NE(records_, nullptr);
        ASSERT_TRUE(sourcesLoaded_);
    }

    // The unified character of a record's code, as Unihan places it in the standard set.
    static char32_t UnifiedOf(const std::string& hanja) {
        // Joins the lead and trail byte into one code: "\xD1\xE2" gives 0xD1E2. The casts to
        // uint8_t come first because char may be signed, and a negative lead byte would otherwise
        // fill the upper bits. The string must hold at least two bytes.
        const uint16_t code = static_cast<uint16_t>(static_cast<uint8_t>(hanja[0]) << 8 |
                                                    static_cast<uint8_t>(hanja[1]));
        for (const StandardHanjaCode& c : standard_->codes()) {
            if (c.code == code) return c.unified;
        }
        // Zero means that the code is not in the standard set. The stroke test asserts that no
        // record gets this result, because all such records would otherwise fall together under
        // one key.
        return 0;
    }
    // Gives the reading as a single syllable for use in map keys, or 0 if the text is not exactly
    // one UTF-16 unit.
    static char32_t ReadingOf(const ReadRecord& r) {
        std::u16string reading = cp949::Decode(r.reading);
        return reading.size() == 1 ? reading[0] : 0;
    }
    // The meaning text is the gloss, then '@', then the explanation. Without an '@' find returns
    // npos and the whole text counts as gloss. Code page 949 has no characters outside the basic
    // plane, so widening unit by unit to UTF-32 loses nothing.
    static std::u32string GlossOf(const ReadRecord& r) {
        std::u16string text = cp949::Decode(r.meaning);
        std::u32string out;
        for (char16_t c : text.substr(0, text.find(u'@'))) out.push_back(c);
        return out;
    }

    // The record of hanja (its code page 949 bytes) under reading.
    static const ReadRecord* Find(const std::string& hanja, const std::string& reading) {
        for (const ReadRecord& r : *records_) {
            if (r.hanja == hanja && r.reading == reading) return &r;
        }
        return nullptr;
    }

    static test::TempDir* folder_;
    static std::string* dir_;
    static BuildReport* report_;
    static int result_;
    static std::vector<ReadRecord>* records_;
    static UnihanDatabase* unihan_;
    static HanjaTableFile* table_;
    static StandardHanja* standard_;
    static bool sourcesLoaded_;
};

test::TempDir* ShippedDataTest::folder_ = nullptr;
std::string* ShippedDataTest::dir_ = nullptr;
BuildReport* ShippedDataTest::report_ = nullptr;
int ShippedDataTest::result_ = -1;
std::vector<ReadRecord>* ShippedDataTest::records_ = nullptr;
UnihanDatabase* ShippedDataTest::unihan_ = nullptr;
HanjaTableFile* ShippedDataTest::table_ = nullptr;
StandardHanja* ShippedDataTest::standard_ = nullptr;
bool ShippedDataTest::sourcesLoaded_ = false;

TEST_F(ShippedDataTest, EveryHanjaOfTheCodePageHasItsRecord) {
    // 4,888 codes, plus 闖 read 츰, 乶 read 폴 and the further readings (否 비, 帥 솔, …).
    ASSERT_EQ(records_->size(), 4890u + report_->furtherReadings);
    std::set<std::string> codes;
    std::set<std::string> readings;
    for (const ReadRecord& r : *records_) {
        ASSERT_EQ(r.hanja.size(), 2u);
        uint8_t lead = static_cast<uint8_t>(r.hanja[0]);
        uint8_t trail = static_cast<uint8_t>(r.hanja[1]);
        // The block has 52 lead bytes (CA to FD) and 94 trail bytes (A1 to FE), and 52 times 94 is
        // 4,888. Staying inside it and finding 4,888 distinct codes below together prove that no
        // code of the block lacks a record.
        EXPECT_TRUE(lead >= 0xCA && lead <= 0xFD && trail >= 0xA1 && trail <= 0xFE);
        codes.insert(r.hanja);
        readings.insert(r.reading);
        std::u16string reading = cp949::Decode(r.reading);
        ASSERT_EQ(reading.size(), 1u);
        // The range of the precomposed Hangul syllables, which rules out single letters of the
        // alphabet. The size is asserted first because an empty reading has no element 0.
        EXPECT_TRUE(reading[0] >= u'가' && reading[0] <= u'힣');
        EXPECT_GE(r.radical, 0);
        // Radicals are entries 0 to 233 of the dictionary's own table, not the 214 Kangxi numbers.
        EXPECT_LT(r.radical, 234);
        EXPECT_GE(r.remaining, 0);
        EXPECT_GE(r.total, 1);
    }
    EXPECT_EQ(codes.size(), 4888u);
    EXPECT_EQ(report_->readings, 473u);     // of the standard codes
    EXPECT_EQ(report_->allReadings, 475u);  // with 츰 and 폴
    EXPECT_EQ(readings.size(), 475u);
}

TEST_F(ShippedDataTest, KnownCharactersAreFiledAndCounted) {
    struct Case {
        const char* name;
        std::string hanja;  // code page 949 bytes
        std::u16string reading;
        // The radical table gives the forms of one radical their own entries: 燃 is under 95 and 照
        // under 96. Total less remaining is what the form counts: 13 - 9 = 4 for 道, 12 - 9 = 3 for
        // 陽, 14 - 9 = 5 for 福. A change to how a form is counted therefore moves the totals of its
        // characters too.
        int radical, remaining, total;
    } cases[] = {
        {"仁", Cp(u"仁"), u"인", 9, 2, 4},   // 사람인변
        {"江", Cp(u"江"), u"강", 63, 3, 6},  // 삼수변
        {"木", Cp(u"木"), u"목", 84, 0, 4},  // the radical itself, 0 remaining
        {"家", Cp(u"家"), u"가", 40, 7, 10},
        {"花", Cp(u"花"), u"화", 107, 4, 8},   // 艹 counts 4
        {"道", Cp(u"道"), u"도", 108, 9, 13},  // 辶 counts 4
        {"陽", Cp(u"陽"), u"양", 65, 9, 12},   // 阝 counts 3
        {"福", Cp(u"福"), u"복", 109, 9, 14},  // 礻 counts 5
        {"考", Cp(u"考"), u"고", 143, 0, 6},
        {"樂 낙", "\xD1\xE2", u"낙", 84, 11, 15},  // the compatibility code of the reading 낙
        {"樂 악", "\xE4\xC5", u"악", 84, 11, 15},
        {"郞 낭", "\xD2\xAB", u"낭", 66, 7, 10},   // the system decodes this code as U+F92C
        {"闖 츰", Cp(u"闖"), u"츰", 187, 10, 18},  // the extra reading
        {"闖 틈", Cp(u"闖"), u"틈", 187, 10, 18},
        {"乶 폴", Cp(u"乶"), u"폴", 4, 7, 8},  // on Unihan's kKorean PHOL
        {"政", Cp(u"政"), u"정", 74, 5, 9},    // Kangxi's 66.4 is one short
        {"鼠", Cp(u"鼠"), u"서", 227, 0, 13},  // the radical's own 13, not the page's 14
        {"者", Cp(u"者"), u"자", 105, 5, 9},   // with its dot, as in 都
        {"暑", Cp(u"暑"), u"서", 80, 9, 13},
        {"燃", Cp(u"燃"), u"연", 95, 12, 16},  // 火 beside 然: 불화, not 연화발
        {"照", Cp(u"照"), u"조", 96, 9, 13},   // 灬 of its own: 연화발
        {"畓", Cp(u"畓"), u"답", 118, 4, 9},   // Korean-made: 밭전
        {"唜", Cp(u"唜"), u"말", 31, 7, 10},
        {"耆", Cp(u"耆"), u"기", 105, 6, 10},  // 늙을로엄
    };
    for (const Case& c : cases) {
        const ReadRecord* r = Find(c.hanja, Cp(c.reading));
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(r->radical, c.radical) << c.name;
        EXPECT_EQ(r->remaining, c.remaining) << c.name;
        EXPECT_EQ(r->total, c.total) << c.name;
    }
}

TEST_F(ShippedDataTest, MeaningTextsHaveTheirGlossAndFitTheBuffer) {
    for (const ReadRecord& r : *records_) {
        ASSERT_LE(r.meaning.size(), 255u) << r.hanja;
        // The byte search cannot hit the middle of a character: '@' is 0x40, and trail bytes of
        // code page 949 start at 0x41.
        size_t at = r.meaning.find('@');
        ASSERT_NE(at, std::string::npos) << r.hanja;
        std::u16string text = cp949::Decode(r.meaning);
        EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos) << r.hanja;
        EXPECT_EQ(cp949::Encode(text), r.meaning) << r.hanja;  // a whole number of characters
    }
    struct Case {
        std::string hanja;
        std::u16string reading, gloss, inExplanation;
    } cases[] = {
        {Cp(u"家"), u"가", u"집", u"house"},
        {"\xD1\xE2", u"낙", u"즐길", u"다른 음: 락(즐길)"},  // 락's own record shows 즐길
        {Cp(u"麗"), u"려", u"고울", u"여(고울)"},
        {"\xD2\xAB", u"낭", u"사나이", u"사나이 낭"},  // gloss from the line under 랑
        {Cp(u"闖"), u"츰", u"엿볼", u"rush in"},       // 츰's own line has none
    };
    for (const Case& c : cases) {
        const ReadRecord* r = Find(c.hanja, Cp(c.reading));
        ASSERT_NE(r, nullptr);
        std::u16string text = cp949::Decode(r->meaning);
        size_t at = text.find(u'@');
        EXPECT_EQ(text.substr(0, at), c.gloss);
        // The search starts at the '@', so words that appear only in the gloss do not satisfy it.
        // For 家 the gloss is 집 and "house" has to come after it.
        EXPECT_NE(text.find(c.inExplanation, at), std::u16string::npos);
    }
}

// The first glosses, readings and strokes a reader checked against Korean dictionaries: the
// source's typos (by the one-letter rule, the reading-inside rule, or a row), wrong first
// senses, further readings that only Unihan or the words gave, and stroke counts.
TEST_F(ShippedDataTest, ReviewedGlossesReadingsAndStrokesHold) {
    struct GlossCase {
        std::u16string hanja, reading, gloss;
    } glosses[] = {
        {u"姸", u"연", u"고울"},      {u"嫩", u"눈", u"연약할"},   {u"抹", u"말", u"바를"},
        {u"薇", u"미", u"고비"},      {u"焌", u"준", u"구울"},     {u"麓", u"록", u"산기슭"},
        {u"拉", u"랍", u"꺾을"},      {u"拉", u"납", u"꺾을"},     {u"堆", u"퇴", u"흙무더기"},
        {u"桶", u"통", u"통"},        {u"匡", u"광", u"바를"},     {u"姬", u"희", u"계집"},
        {u"鍾", u"종", u"쇠북"},      {u"梧", u"오", u"오동나무"}, {u"秦", u"진", u"나라 이름"},
        {u"豫", u"예", u"미리"},      {u"否", u"비", u"막힐"},     {u"推", u"퇴", u"밀"},
        {u"則", u"즉", u"곧"},        {u"著", u"착", u"붙을"},     {u"帥", u"솔", u"거느릴"},
        {u"邯", u"한", u"고을 이름"}, {u"喜", u"희", u"기쁠"},     {u"玲", u"령", u"옥소리"},
        {u"玲", u"영", u"옥소리"},    {u"楡", u"유", u"느릅나무"},
    };
    for (const GlossCase& c : glosses) {
        const ReadRecord* found = nullptr;  // at whichever code of the character
        for (const ReadRecord& r : *records_) {
            // Compares unified characters and not code bytes, because the record of a reading may
            // sit at a compatibility code, which Cp does not give for the plain character. If
            // several records match, the last one is used.
            if (UnifiedOf(r.hanja) == c.hanja[0] && r.reading == Cp(c.reading)) found = &r;
        }
        ASSERT_NE(found, nullptr) << Utf16ToUtf8(c.hanja) << " " << Utf16ToUtf8(c.reading);
        std::u32string want(c.gloss.begin(), c.gloss.end());
        EXPECT_EQ(GlossOf(*found), want) << Utf16ToUtf8(c.hanja);
    }
    struct StrokeCase {
        std::u16string hanja;
        int total;
    } strokes[] = {{u"表", 8}, {u"剿", 13}, {u"謔", 16}, {u"芿", 8}, {u"著", 13}, {u"者", 9}};
    for (const StrokeCase& c : strokes) {
        // Goes on after the first match, since one code can have a record for each of several
        // readings, as 否 has for 부 and 비. The total belongs to the character and has to be the
        // same in each of them.
        for (const ReadRecord& r : *records_) {
            if (r.hanja == Cp(c.hanja)) {
                EXPECT_EQ(r.total, c.total) << Cp(c.hanja);
            }
        }
    }
    // The explanation names the other readings with the gloss their own records show.
    struct OtherCase {
        std::u16string hanja, reading, inExplanation;
    } others[] = {
        {u"金", u"김", u"다른 음: 금(쇠)"},
        {u"龜", u"구", u"균(터질)"},
        {u"否", u"부", u"비(막힐)"},
    };
    for (const OtherCase& c : others) {
        const ReadRecord* r = Find(Cp(c.hanja), Cp(c.reading));
        ASSERT_NE(r, nullptr) << Cp(c.hanja);
        EXPECT_NE(cp949::Decode(r->meaning).find(c.inExplanation), std::u16string::npos)
            << r->meaning;
    }
    // Lower bounds, so that more source data does not break the test, while a build step that
    // stops finding further readings or fixing glosses does.
    EXPECT_GE(report_->furtherReadings, 50u);
    EXPECT_FALSE(report_->glossFixes.empty());
}

// No first gloss keeps its reading inside it, and every "다른 음" gloss is the gloss of the
// record it names.
TEST_F(ShippedDataTest, GlossesAgreeWithTheReadingsTheyName) {
    // Keyed by unified character, then reading, the reverse of the map in
    // BasicEducationHanjaCarryTheirChosenGloss. The character and not the code is the key because
    // the reading named in an explanation may have its record at another code.
    std::map<std::pair<char32_t, char32_t>, std::u16string> glossOf;
    for (const ReadRecord& r : *records_) {
        std::u16string text = cp949::Decode(r.meaning);
        glossOf[{UnifiedOf(r.hanja), ReadingOf(r)}] = text.substr(0, text.find(u'@'));
    }
    size_t checked = 0;
    for (const ReadRecord& r : *records_) {
        const char32_t reading = ReadingOf(r);
        const char32_t unified = UnifiedOf(r.hanja);
        std::u16string text = cp949::Decode(r.meaning);
        const std::u16string gloss = text.substr(0, text.find(u'@'));
        // Inside the gloss, not at its end ("검은 점" is a noun of that sound).
        std::u16string inner = gloss;
        // Spaces around the gloss let one search find the reading as a whole word at the start, in
        // the middle or at the end. With the reading 점, "검은 점" becomes 6 units and the word is
        // found at 3; 3 + 3 = 6 is the end, so it passes. The gloss 통 of 桶 also passes, with 0 + 3
        // = 3. A reading followed by another word fails.
        inner.push_back(u' ');
        inner.insert(inner.begin(), u' ');
        const std::u16string word = {u' ', static_cast<char16_t>(reading), u' '};
        const size_t at = inner.find(word);
        EXPECT_TRUE(at == std::u16string::npos || at + 3 == inner.size())
            << r.hanja << " " << r.meaning;
        const size_t list = text.find(u"다른 음: ");
        if (list == std::u16string::npos) continue;
        // The list of other readings runs to the next " / " or to the end of the text. The 6 added
        // to its start is the length of the label "다른 음: " in UTF-16 units.
        const size_t end = text.find(u" / ", list);
        std::u16string part =
            text.substr(list + 6, end == std::u16string::npos ? end : end - list - 6);
        for (size_t start = 0; start < part.size();) {
            size_t comma = part.find(u", ", start);
            std::u16string item =
                part.substr(start, comma == std::u16string::npos ? comma : comma - start);
            // Moves on before the checks below, so that their continue statements cannot repeat
            // the same item. The 2 skips the comma and its space, and the last item sets start to
            // the end of the list.
            start = comma == std::u16string::npos ? part.size() : comma + 2;
            // Only items of the form syllable(gloss) are compared. For "락(즐길)" the size is 5, so
            // substr(2, 2) cuts out 즐길, which must equal the gloss in 락's own record.
            if (item.size() < 3 || item[1] != u'(' || item.back() != u')') continue;
            auto named = glossOf.find({unified, item[0]});
            if (named == glossOf.end()) continue;  // a reading without a record of its own
            EXPECT_EQ(item.substr(2, item.size() - 3), named->second)
                << r.hanja << " " << r.meaning;
            ++checked;
        }
    }
    // Items that do not parse are skipped without a failure, so a changed list format would leave
    // nothing to compare. This bound keeps the test from passing that way.
    EXPECT_GT(checked, 500u);
}

TEST_F(ShippedDataTest, ReadingIndexFindsEveryRecordOfAReading) {
    DictionaryWriter paths(*dir_);
    DbTable table(paths.PathOf("HanjaDic.dat"), HanjaSchema::kFieldCount);
    HanjaSchema::kRecord.DeclareIn(table);
    ASSERT_EQ(table.Open(), 0);
    ASSERT_EQ(table.AttachIndex(paths.PathOf("HanjaDic1.idx"), 0, HanjaSchema::KeyLength(0),
                                table.Field(0)->Value(), CompareWideText),
              0);
    const std::string key = Cp(u"가");
    // FindRange fills in the first and last index positions, both inclusive. Starting from -1 lets
    // the assertion below tell an untouched result from a real position before it is used with
    // FindRec.
    int32_t first = -1;
    int32_t last = -1;
    EXPECT_EQ(table.Index(0)->FindRange(reinterpret_cast<const uint8_t*>(key.c_str()),
                                        static_cast<int32_t>(key.size()), first, last),
              0);
    ASSERT_GE(first, 0);
    size_t expected = 0;
    // Counts by scanning the records, independently of the range search. The count catches a range
    // that is too short, and the loop below catches one that includes records of another reading.
    for (const ReadRecord& r : *records_) expected += r.reading == key ? 1u : 0u;
    EXPECT_EQ(static_cast<size_t>(last - first + 1), expected);
    bool sawHouse = false;
    for (int32_t n = first; n <= last; ++n) {
        ASSERT_EQ(table.FindRec(0, n), 0);
        EXPECT_EQ(table.Field(0)->GetText(), key);
        sawHouse = sawHouse || table.Field(1)->GetText() == Cp(u"家");
    }
    EXPECT_TRUE(sawHouse);
    table.Close();
}

TEST_F(ShippedDataTest, WordFormsUseTheCodeOfEachSyllablesReading) {
    EXPECT_GT(report_->words.kept, 230000u);
    EXPECT_GT(report_->words.compatibilityForm, 20000u);
    DictionaryWriter paths(*dir_);
    DbTable table(paths.PathOf("WordDic.dat"), WordSchema::kFieldCount);
    WordSchema::kRecord.DeclareIn(table);
    MemoFile memo(paths.PathOf("WordDic.mem"));
    memo.SetBlockSize(WordSchema::kMemoBlockSize);
    ASSERT_EQ(table.Open(), 0);
    ASSERT_EQ(memo.Open(MemoFile::kTextMode), 0);
    ASSERT_EQ(table.AttachIndex(paths.PathOf("WordDic.idx"), 0, WordSchema::kKeyLength,
                                table.Field(0)->Value(), CompareWideText),
              0);
    // Each word the build reports as kept is one table record, so a record lost or written twice
    // shows up here.
    EXPECT_EQ(table.RecCount(), static_cast<int32_t>(report_->words.kept));
    // Collects the memo texts of all entries spelled this way, since words with different hanja
    // share a Hangul key. Each text is the hanja form in code page 949, then '@', then the rest. A
    // set drops equal texts, and the n >= 0 test turns a range left at -1 into an empty set.
    auto memosOf = [&](std::u16string_view word) {
        std::set<std::string> memos;
        std::string key = Cp(word);
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(table.Index(0)->FindRange(reinterpret_cast<const uint8_t*>(key.c_str()),
                                            static_cast<int32_t>(key.size()), first, last),
                  0);
        for (int32_t n = first; n >= 0 && n <= last; ++n) {
            if (table.FindRec(0, n) != 0) break;
            char buffer[512] = {};
            EXPECT_GE(memo.ReadText(table.Field(1)->GetInt32(), buffer, sizeof buffer), 0);
            memos.insert(buffer);
        }
        return memos;
    };
    // 樂 read 낙 is the compatibility code D1E2; read 악 the unified code E4C5.
    EXPECT_EQ(memosOf(u"낙원").count("\xD1\xE2\xEA\xAE@"), 1u);
    EXPECT_EQ(memosOf(u"음악").count(Cp(u"音") + "\xE4\xC5@"), 1u);
    // Compares the whole set, so the word must have this one form, and the class after the '@' is
    // checked as well.
    EXPECT_EQ(memosOf(u"가경동"), (std::set<std::string>{Cp(u"佳景洞@지명")}));
    // A spelling against the initial-sound rule is left out beside the standard one of the
    // same form, and only then.
    struct Spelling {
        // The word is the Hangul key and the form its hanja in unified characters. With kept false
        // only this form must be missing: the key may still have entries with other hanja.
        std::u16string word, form;
        bool kept;
    } spellings[] = {
        {u"립각", u"立脚", false},
        {u"입각", u"立脚", true},
        {u"로련", u"老鍊", false},
        {u"노련", u"老鍊", true},
        {u"락점", u"落點", false},
        {u"낙점", u"落點", true},
        // Another initial sound inside a word that no spelling rule explains is left out
        // beside the reading of the same form that one does, unless a reviewed row keeps it;
        // the rules explain 렬 written 열 after a vowel and a word starting inside a word.
        {u"전렴", u"專念", false},
        {u"전념", u"專念", true},
        {u"연영초", u"延齡草", false},
        {u"연령초", u"延齡草", true},
        {u"폐렴", u"肺炎", true},
        {u"폐염", u"肺炎", true},
        {u"나열", u"羅列", true},
        {u"총영사", u"總領事", true},
    };
    for (const Spelling& c : spellings) {
        std::set<std::u16string>
            forms;  // in unified ideographs (立 read 입 is a compatibility code)
        for (const std::string& m : memosOf(c.word)) {
            std::u16string unified;
            // Reads two bytes per hanja and stops before the '@'. For a form of two characters the
            // '@' is at 4, so i takes the values 0 and 2. Bytes alone would not do, since 立 has
            // different codes in 립각 and 입각.
            for (size_t i = 0; i + 1 < m.find('@'); i += 2) {
                unified.push_back(static_cast<char16_t>(UnifiedOf(m.substr(i, 2))));
            }
            forms.insert(unified);
        }
        EXPECT_EQ(forms.count(c.form), c.kept ? 1u : 0u) << Utf16ToUtf8(c.word);
    }
    // The samples above could hold even if a rule almost never applied. These counters show that
    // the initial-sound rule dropped words, that it also spared some, and that the rule for
    // unexplained spellings was used.
    EXPECT_GT(report_->words.nonStandardDropped, 1000u);
    EXPECT_GT(report_->words.nonStandardKept, 0u);
    EXPECT_GT(report_->words.unexplainedDropped, 0u);
    memo.Close();
    table.Close();
}

TEST_F(ShippedDataTest, RemainingStrokeListsMatchTheCommittedTable) {
    RemainingStrokeTable built;
    std::string error;
    // The table is worked out from the dictionary just built and compared with the one in the
    // source tree. A change to the radical or remaining strokes of a character can thus require a
    // new RemainingStrokes.inc, even when the dictionary is right.
    ASSERT_TRUE(built.Derive(*dir_, &error)) << error;
    RemainingStrokeTable committed;
    ASSERT_TRUE(committed.ParseInclude(
        ReadBytes(fs::path(SOLDAON_SOURCE_DIR) / "resources" / "RemainingStrokes.inc"), &error))
        << error;
    // Comparing row by row names the radical entry that differs. The text comparison after it is
    // stricter and also covers the layout of the include file.
    for (int r = 0; r < RemainingStrokeTable::kRows; ++r) {
        EXPECT_EQ(built.Row(r), committed.Row(r)) << "radical entry " << r;
    }
    EXPECT_EQ(built.FormatInclude(),
              ReadBytes(fs::path(SOLDAON_SOURCE_DIR) / "resources" / "RemainingStrokes.inc"));

    // The rows the radical page is known by.
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    };
    // Takes the vector by value, so the counts are appended to a copy and that copy is returned.
    // Here plus(range(2, 16), {19, 20}) means 2 to 16 and then 19 and 20, with no character at 17
    // or 18.
    auto plus = [](std::vector<int> v, std::initializer_list<int> more) {
        v.insert(v.end(), more);
        return v;
    };
    EXPECT_EQ(built.Row(0), range(0, 5));
    EXPECT_EQ(built.Row(1), (std::vector<int>{3, 6}));
    EXPECT_EQ(built.Row(9), plus(range(2, 16), {19, 20}));
    EXPECT_EQ(built.Row(63), plus(range(2, 19), {21, 22}));
    EXPECT_EQ(built.Row(84), plus(range(0, 19), {21}));
    // Lists the radical entries without any remaining count. A character newly filed under one of
    // these four, or the last one moved away from another entry, changes this list.
    std::vector<int> empty;
    for (int r = 0; r < RemainingStrokeTable::kRows; ++r) {
        if (built.Row(r).empty()) empty.push_back(r);
    }
    EXPECT_EQ(empty, (std::vector<int>{197, 212, 223, 233}));
}

TEST_F(ShippedDataTest, BasicEducationHanjaCarryTheirChosenGloss) {
    const Corrections& corrections = Corrections::Builtin();
    std::string error;
    // Parses the built-in rows a second time into a separate object, because this call reports the
    // error text of a malformed row, which Builtin() does not hand over here.
    ASSERT_TRUE(Corrections().Parse(Corrections::BuiltinText(), &error)) << error;
    // Every gloss the sources give a character, under any reading.
    auto sourceGlosses = [&](char32_t unified) {
        std::set<std::u32string> glosses;
        for (char32_t reading : table_->Readings(unified)) {
            for (const std::u32string& d : table_->Descriptions(reading, unified)) {
                const std::string text = EncodeUtf8(d);
                for (std::string_view item : Split(text, ',')) {
                    std::u32string g = DecodeUtf8(Trim(item));
                    // A source gloss may end in its reading, one syllable after a space. "집 가" has
                    // its last space at 1 and a size of 3, so 1 + 2 = 3 and it is cut to 집. "나라
                    // 이름" has the space at 2 and a size of 5, so it stays whole.
                    size_t space = g.rfind(U' ');
                    if (space != std::u32string::npos && space + 2 == g.size()) g.resize(space);
                    glosses.insert(g);
                }
            }
        }
        return glosses;
    };
    std::set<char32_t> basic;
    size_t checked = 0;
    std::map<std::pair<char32_t, char32_t>, std::u32string> shown;  // (reading, unified)
    for (const ReadRecord& r : *records_) {
        const char32_t unified = UnifiedOf(r.hanja);
        // Filled before the filter for education hanja, because the correction rows and the
        // expected glosses below may concern characters outside that list.
        shown[{ReadingOf(r), unified}] = GlossOf(r);
        // The education list may name another form of the character, as it has 畫 for 畵. Without
        // ListForm such a character would not count as basic and the total of 1,800 would be
        // missed.
        const char32_t listed = corrections.ListForm(unified);
        if (unihan_->Get(listed, UnihanField::kKoreanEducationHanja).empty()) continue;
        basic.insert(unified);
        // Counts records, while basic counts characters. A character with several readings adds
        // one to basic but several to checked, hence the exact number for one and a lower bound
        // for the other.
        ++checked;
        const std::u32string gloss = GlossOf(r);
        ASSERT_FALSE(gloss.empty()) << r.hanja;
        // A gloss of the sources or of a reviewed row, never one made up.
        std::vector<char32_t> readings = MeaningComposer::OtherSounds(ReadingOf(r));
        readings.push_back(ReadingOf(r));
        bool corrected = false;
        // A gloss row is accepted under the record's own reading or any of its other sounds, so
        // one row can cover both spellings of a reading.
        for (char32_t v : readings) corrected = corrected || corrections.Gloss(v, unified);
        EXPECT_TRUE(corrected || sourceGlosses(unified).count(gloss) != 0)
            << EncodeUtf8(unified) << " " << EncodeUtf8(gloss);
    }
    EXPECT_EQ(basic.size(), 1800u);
    EXPECT_GE(checked, 1800u);
    // Every gloss row holds for each record it decides.
    size_t rows = 0;
    // In a gloss row the key holds the reading, hanja the character and value the gloss. The row
    // is looked up under its reading and the other sounds of it. Each record found must show the
    // value, and a row that finds none fails, so a correction cannot outlive its record.
    for (const CorrectionRow& row : corrections.rows()) {
        if (row.kind != "gloss") continue;
        ++rows;
        std::vector<char32_t> readings = MeaningComposer::OtherSounds(row.key[0]);
        readings.insert(readings.begin(), row.key[0]);
        bool found = false;
        for (char32_t reading : readings) {
            auto it = shown.find({reading, row.hanja[0]});
            if (it == shown.end()) continue;
            found = true;
            EXPECT_EQ(EncodeUtf8(it->second), EncodeUtf8(row.value)) << EncodeUtf8(row.hanja);
        }
        EXPECT_TRUE(found) << "no record for the row of " << EncodeUtf8(row.hanja);
    }
    EXPECT_GT(rows, 200u);
    // The glosses a Korean reader expects, which the source's first glosses got wrong.
    const std::pair<std::u32string, std::u32string> expected[] = {
        {U"金금", U"쇠"},   {U"答답", U"대답"}, {U"第제", U"차례"}, {U"然연", U"그럴"},
        {U"受수", U"받을"}, {U"商상", U"장사"}, {U"點점", U"점"},   {U"球구", U"공"},
        {U"景경", U"볕"},   {U"宮궁", U"집"},   {U"狂광", U"미칠"}, {U"備비", U"갖출"},
    };
    for (const auto& [key, gloss] : expected) {
        // The keys are written hanja first, while the map wants the reading first, hence key[1]
        // before key[0]. For a missing record operator[] inserts an empty gloss, which then fails
        // the comparison.
        EXPECT_EQ(EncodeUtf8(shown[{key[1], key[0]}]), EncodeUtf8(gloss)) << EncodeUtf8(key);
    }
}

TEST_F(ShippedDataTest, StrokeCountsAgreeWithTheReferencesAndAcrossCodes) {
    const StrokeReference& reference = StrokeReference::Builtin();
    ASSERT_GT(reference.size(), 4500u);
    std::map<char32_t, std::set<std::tuple<int, int, int>>> counts;  // radical, remaining, total
    size_t agreeUnihan = 0;
    size_t agreeSecond = 0;
    for (const ReadRecord& r : *records_) {
        const char32_t unified = UnifiedOf(r.hanja);
        ASSERT_NE(unified, 0u) << r.hanja;
        counts[unified].insert({r.radical, r.remaining, r.total});
        // The Unihan field can hold two counts separated by a space; the first is used. A value
        // that gives no number leaves the optional empty, and the record then takes no part in the
        // comparisons with this reference.
        std::optional<int> chinese =
            ParseInt(Split(Trim(unihan_->Get(unified, UnihanField::kTotalStrokes)), ' ')[0]);
        std::optional<int> second = reference.Count(unified);
        agreeUnihan += chinese && *chinese == r.total ? 1u : 0u;
        agreeSecond += second && *second == r.total ? 1u : 0u;
        // The Korean count may exceed both references, as when 艹 counts 4 strokes, but a total
        // below the smaller of the two points to a wrong count. The check needs both references to
        // be present.
        if (chinese && second) {
            EXPECT_GE(r.total, std::min(*chinese, *second))
                << EncodeUtf8(unified) << " is below both references";
        }
    }
    // The set holds one entry for each distinct way a character is filed. 樂 has the codes D1E2 and
    // E4C5, and both must give radical 84, remaining 11 and total 15.
    for (const auto& [unified, places] : counts) {
        EXPECT_EQ(places.size(), 1u) << EncodeUtf8(unified) << " is counted two ways";
    }
    // How far the Korean count is from each reference (docs/data.md gives the reasons).
    RecordProperty("agree_kTotalStrokes", static_cast<int>(agreeUnihan));
    RecordProperty("agree_second_count", static_cast<int>(agreeSecond));
    EXPECT_GT(agreeSecond, 4500u);
    EXPECT_GT(agreeUnihan, 4000u);
}

TEST_F(ShippedDataTest, EveryWordIsSpelledWithReadingsOfItsHanja) {
    const Corrections& corrections = Corrections::Builtin();
    std::map<std::string, std::set<char32_t>> readings;  // code bytes -> readings of its character
    std::map<char32_t, std::set<char32_t>> byUnified;
    // Two passes are needed. The first gathers the readings of a character over all its codes, and
    // the second gives each code the whole set. So the code D1E2 of 樂 also accepts 악, whose record
    // is at E4C5.
    for (const ReadRecord& r : *records_) byUnified[UnifiedOf(r.hanja)].insert(ReadingOf(r));
    for (const ReadRecord& r : *records_) readings[r.hanja] = byUnified[UnifiedOf(r.hanja)];

    DictionaryWriter paths(*dir_);
    DbTable table(paths.PathOf("WordDic.dat"), WordSchema::kFieldCount);
    ASSERT_TRUE(WordSchema::kRecord.DeclareIn(table));
    MemoFile memo(paths.PathOf("WordDic.mem"));
    memo.SetBlockSize(WordSchema::kMemoBlockSize);
    ASSERT_EQ(table.Open(), 0);
    ASSERT_EQ(memo.Open(MemoFile::kTextMode), 0);
    ASSERT_EQ(table.AttachIndex(paths.PathOf("WordDic.idx"), 0, WordSchema::kKeyLength,
                                table.Field(0)->Value(), CompareWideText),
              0);
    size_t customary = 0;
    size_t allowed = 0;
    for (int32_t n = 0; n < table.Index(0)->EntryCount(); ++n) {
        ASSERT_EQ(table.FindRec(0, n), 0);
        const std::u16string word = cp949::Decode(table.Field(0)->GetText());
        char buffer[512] = {};
        ASSERT_GE(memo.ReadText(table.Field(1)->GetInt32(), buffer, sizeof buffer), 0);
        const std::string text = buffer;
        const std::string form = text.substr(0, text.find('@'));
        // A form has one hanja, and so two bytes, for each Hangul syllable. The loop below relies
        // on this when it takes the code at 2 * i for syllable i.
        ASSERT_EQ(form.size(), word.size() * 2) << text;
        std::u32string word32(word.begin(), word.end());
        std::u32string unifiedForm;
        bool unsupported = false;
        for (size_t i = 0; i < word.size(); ++i) {
            const std::string code = form.substr(2 * i, 2);
            const char32_t syllable = word[i];
            unifiedForm.push_back(UnifiedOf(code));
            const std::set<char32_t>& own = readings[code];
            bool read = own.count(syllable) != 0;
            // A syllable changed by the initial-sound rule is also accepted if one of its variants
            // is a reading of the hanja.
            for (char32_t v : MeaningComposer::InitialSoundVariants(syllable)) {
                read = read || own.count(v) != 0;
            }
            if (read) continue;
            if (corrections.IsCustomaryReading(syllable, UnifiedOf(code))) {
                ++customary;
                continue;
            }
            // The loop goes on after an unsupported syllable, because IsAllowedWord needs the
            // unified form of the whole word.
            unsupported = true;
        }
        if (!unsupported) continue;
        // Counts words, while customary counts syllables. It is raised before the check, so it
        // covers every word with an unsupported syllable, and the exact number below has to change
        // when such a word is added or removed.
        ++allowed;
        EXPECT_TRUE(corrections.IsAllowedWord(word32, unifiedForm))
            << Utf16ToUtf8(word) << " keeps a spelling no reading supports";
    }
    // Most customary readings of words are the characters' own further readings now (否 비).
    EXPECT_GT(customary, 300u);
    EXPECT_EQ(allowed, 6u);  // 곳간 셋방 숫자 찻간 툇간 횟수
    memo.Close();
    table.Close();
}

TEST_F(ShippedDataTest, CommonHanjaComeFirstAlsoAfterTheIndexIsRebuilt) {
    auto readingHan = [&] {
        std::vector<std::u16string> hanja;
        std::vector<FoundHanja> records;
        // Searches the folder by its path, as a lookup from outside would, so it works with
        // whatever index file is there at the time. A search without matches gives an empty list,
        // which the size check reports.
        if (FindHanjaIn(Utf8ToUtf16(*dir_), kByReading, u"한", u"", records).matches <= 0) {
            return hanja;
        }
        for (const FoundHanja& record : records) hanja.push_back(record.hanja);
        return hanja;
    };
    auto place = [](const std::vector<std::u16string>& list, const char16_t* h) {
        // Gives the list size when the character is missing. That is why a place below 15 in a
        // list of 15 means that 邯 is present.
        return std::find(list.begin(), list.end(), h) - list.begin();
    };
    const fs::path index = fs::path(*dir_) / "HanjaDic1.idx";
    const std::string built = ReadBytes(index);
    // The first pass uses the index written by the build and then deletes it. The second search
    // has to make it again, and the order must not change: 韓 first and 漢 second.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<std::u16string> list = readingHan();
        ASSERT_EQ(list.size(), 15u) << "pass " << pass;  // with 邯, read 한 by kHangul
        EXPECT_LT(place(list, u"邯"), 15) << "pass " << pass;
        EXPECT_EQ(place(list, u"韓"), 0) << "pass " << pass;
        EXPECT_EQ(place(list, u"漢"), 1) << "pass " << pass;
        EXPECT_LT(place(list, u"漢"), place(list, u"澣")) << "pass " << pass;
        EXPECT_LT(place(list, u"漢"), place(list, u"瀚")) << "pass " << pass;
        if (pass == 0) {
            // A missing index is rebuilt from the table by the next search.
            std::error_code ec;
            fs::remove(index, ec);
            ASSERT_FALSE(ec);
        }
    }
    // The rebuilt index is the built one, entry for entry.
    EXPECT_TRUE(ReadBytes(index) == built);
}

TEST_F(ShippedDataTest, LevelsSideTableHoldsTheListsOfEveryCode) {
    HanjaLevels levels;
    ASSERT_TRUE(levels.Load(Utf8ToUtf16(*dir_)));
    EXPECT_EQ(levels.size(), 4888u);
    std::set<char32_t> basic;
    std::set<char32_t> names;
    for (const StandardHanjaCode& c : standard_->codes()) {
        // Lead byte first, the order in which code page 949 text stores it. The two bytes have no
        // ending zero, so the view below is given its length.
        const char bytes[2] = {static_cast<char>(c.code >> 8), static_cast<char>(c.code & 0xFF)};
        std::optional<HanjaLevel> level = levels.Of(std::string_view(bytes, 2));
        ASSERT_TRUE(level.has_value());
        const char32_t listed = Corrections::Builtin().ListForm(c.unified);
        const bool isBasic = !unihan_->Get(listed, UnihanField::kKoreanEducationHanja).empty();
        // The name list is looked up with the unified character itself, while the education list
        // above goes through ListForm.
        const bool isName = !unihan_->Get(c.unified, UnihanField::kKoreanName).empty();
        EXPECT_EQ(level->IsBasicEducation(), isBasic) << EncodeUtf8(c.unified);
        EXPECT_EQ(level->IsForNames(), isName) << EncodeUtf8(c.unified);
        if (isBasic) basic.insert(c.unified);
        if (isName) names.insert(c.unified);
    }
    EXPECT_EQ(basic.size(), 1800u);
    EXPECT_EQ(levels.Of(Cp(u"家"))->educationList, 2007);
    EXPECT_TRUE(levels.Of(Cp(u"畵"))->IsBasicEducation());  // listed as 畫
    // The lead byte A1 lies below CA, where the hanja block starts, so the lookup must return
    // nothing instead of a level without lists.
    EXPECT_FALSE(levels.Of("\xA1\xA1").has_value());        // not a hanja code
    RecordProperty("name_list_characters", static_cast<int>(names.size()));
}

// Every character of the legal name set, in the dictionary or not, is known to the lookups
// that read the character table, with its reading, 훈, strokes, radical and list.
TEST_F(ShippedDataTest, EveryNameCharacterHasItsReadingStrokesRadicalAndList) {
    NameCharacters names;
    ASSERT_TRUE(names.Load(Utf8ToUtf16(*dir_)));
    std::set<char32_t> legal;
    for (char32_t c : unihan_->CharactersWith(UnihanField::kKoreanEducationHanja)) legal.insert(c);
    for (char32_t c : unihan_->CharactersWith(UnihanField::kKoreanName)) legal.insert(c);
    for (char32_t c : legal) EXPECT_NE(names.Find(c), nullptr) << EncodeUtf8(c);
    EXPECT_EQ(report_->names.characters, names.characters().size());
    // A lower bound only: the table may hold characters beyond the two Unihan lists, while the
    // loop above makes sure that none of the legal ones is missing.
    EXPECT_GE(names.characters().size(), legal.size());

    CharacterTable table;
    ASSERT_EQ(table.Load(Utf8ToUtf16(*dir_)), CharacterTable::Status::kOk);
    struct Case {
        char32_t c;
        // An empty gloss here means that the gloss is not compared; it does not demand an empty
        // one in the record.
        std::u16string reading, gloss;
        int total;
        int radical;  // entry of the radical table
        bool inDictionary;
    } cases[] = {
        {U'婷', u"정", u"아리따울", 12, 38, false},
        {U'嫣', u"언", u"", 14, 38, false},
        {U'晰', u"석", u"밝을", 12, 80, false},
        {U'珵', u"정", u"", 11, 106, false},
        {U'倩', u"천", u"예쁠", 10, 9, false},
        // Outside the dictionary, counted by its rules: the side form as the dictionary counts
        // it (艹 4, 辶 4, 阝 3) plus Kangxi's remaining strokes; Chinese counting gives 13,
        // 6, 8 and 8, and 9 for 洺.
        {U'蓁', u"진", u"", 14, 67, false},
        {U'洺', u"명", u"", 9, 63, false},
        {U'芨', u"급", u"", 8, 67, false},
        {U'迢', u"초", u"", 9, 108, false},
        {U'陔', u"해", u"", 9, 65, false},
        {U'學', u"학", u"배울", 16, 39, true},
        {U'金', u"김", u"사람의 성", 8, 185, true},
    };
    for (const Case& c : cases) {
        const NameCharacter* n = names.Find(c.c);
        ASSERT_NE(n, nullptr) << EncodeUtf8(c.c);
        std::vector<const soldaon::HanjaRecord*> records = table.RecordsOf(c.c);
        ASSERT_FALSE(records.empty()) << EncodeUtf8(c.c);
        const soldaon::HanjaRecord* read = nullptr;
        for (const soldaon::HanjaRecord* r : records) {
            // Every record of the character must carry the flag, not just the one with the
            // expected reading. Supplementary records are those for characters outside the hanja
            // dictionary.
            EXPECT_EQ(r->supplementary, !c.inDictionary) << EncodeUtf8(c.c);
            EXPECT_NE(NameListText(r->educationList, r->nameList), u"") << EncodeUtf8(c.c);
            if (r->reading == c.reading) read = r;
        }
        ASSERT_NE(read, nullptr) << EncodeUtf8(c.c);
        if (!c.gloss.empty()) {
            EXPECT_EQ(Utf16ToUtf8(read->gloss), Utf16ToUtf8(c.gloss)) << EncodeUtf8(c.c);
        }
        EXPECT_EQ(read->total, c.total) << EncodeUtf8(c.c);
        EXPECT_EQ(read->radical, c.radical) << EncodeUtf8(c.c);
        EXPECT_EQ(n->total, c.total) << EncodeUtf8(c.c);
        // The reading finds it, after the dictionary's own characters of that reading.
        std::vector<const soldaon::HanjaRecord*> same = table.RecordsRead(c.reading);
        // Compares pointers, so both lookups have to lead to the same stored record and not merely
        // to an equal one. The pointers are used only while the table is alive.
        EXPECT_NE(std::find(same.begin(), same.end(), read), same.end()) << EncodeUtf8(c.c);
    }
    // The basic education hanja are allowed in names too, and the card says from which list.
    EXPECT_EQ(NameListText(names.Find(U'學')->educationList, names.Find(U'學')->nameList),
              u"인명용 한자 (교육용 기초 한자)");
    EXPECT_EQ(NameListText(0, names.Find(U'婷')->nameList), u"인명용 한자 (인명용 추가 한자 2015)");
    RecordProperty("name_characters", static_cast<int>(names.characters().size()));
}

TEST(NameCharactersTest, AMalformedLineEmptiesTheTable) {
    const std::string head = "# name hanja\n";
    // Tab-separated columns: character, reading, gloss, total strokes, remaining strokes, radical
    // entry and radical name, then two list columns, the first of them empty here. The 9 in the
    // fifth column is what the test reads back as remaining.
    const std::string good = "婷\t정\t아리따울\t12\t9\t38\t계집녀\t\t2015\n";
    NameCharacters names;
    ASSERT_TRUE(names.Parse(head + good));
    ASSERT_NE(names.Find(U'婷'), nullptr);
    EXPECT_EQ(names.Find(U'婷')->remaining, 9);
    EXPECT_EQ(names.Find(U'嫣'), nullptr);
    const std::string bad[] = {
        "婷\t정,청\t아리따울\t12\t9\t38\t계집녀\t\t2015\n",  // two readings, one gloss
        "婷\t정\t아리따울\t12\t9\t234\t계집녀\t\t2015\n",    // no such radical entry
        "婷\t정\t아리따울\t\t9\t38\t계집녀\t\t2015\n",       // no strokes
        "婷婷\t정\t아리따울\t12\t9\t38\t계집녀\t\t2015\n",   // not one character
        good + good,                                         // out of order
    };
    for (const std::string& line : bad) {
        EXPECT_FALSE(names.Parse(head + line)) << line;
        // The first bad text is parsed into an object that still holds 婷 from the good one. An
        // empty table afterwards shows that a failed Parse also discards what was loaded before.
        EXPECT_TRUE(names.characters().empty());
    }
    EXPECT_FALSE(names.Parse(good));  // no head line
}

TEST_F(ShippedDataTest, TwoBuildsGiveTheSameBytes) {
    test::TempDir secondFolder("soldaon-data");
    ASSERT_TRUE(secondFolder.ok());
    const std::string& second = secondFolder.path();
    std::ostringstream out;
    std::ostringstream err;
    // The second build goes through the command, the first through BuildDictionaries, so this also
    // shows that the command's defaults give the same files. Its printed counts are compared with
    // the report of the first build.
    ASSERT_EQ(dict::RunBuildCommand({second}, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("hanja\t" + std::to_string(4890 + report_->furtherReadings) + "\t"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("standard-readings\t473\t"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("readings\t475\t"), std::string::npos) << out.str();
    const char* files[] = {"HanjaDic.dat",  "HanjaDic.mem",    "HanjaDic1.idx", "HanjaDic2.idx",
                           "HanjaDic3.idx", "WordDic.dat",     "WordDic.idx",   "WordDic.mem",
                           "Readme.txt",    "HanjaLevels.dat", "WordRank.txt",  "NameHanja.txt"};
    for (const char* f : files) {
        std::string a = ReadBytes(fs::path(*dir_) / f);
        // ReadBytes returns an empty string for a file it cannot open, so two missing files would
        // compare as equal without this check.
        EXPECT_FALSE(a.empty()) << f;
        EXPECT_TRUE(a == ReadBytes(fs::path(second) / f)) << f << " differs";
    }
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(second)) entries += e.is_regular_file() ? 1u : 0u;
    // The folder must hold exactly the files listed above. A new output file of the build
    // therefore has to be added to the list, which also brings it into the byte comparison.
    EXPECT_EQ(entries, std::size(files));  // no work file left behind
}

TEST_F(ShippedDataTest, ReadmeIsUtf16WithByteOrderMark) {
    std::string bytes = ReadBytes(fs::path(*dir_) / "Readme.txt");
    ASSERT_GE(bytes.size(), 4u);
    // FF FE is the byte order mark of little-endian UTF-16. The loop below starts after it at 2
    // and takes the low byte of each unit first.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(bytes.size() % 2, 0u);
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                             (static_cast<uint8_t>(bytes[i + 1]) << 8)));
    }
    EXPECT_EQ(text.find(u"솔다온"), 0u);
    for (const char16_t* page :
         {u"[독음]", u"[부수]", u"[총획]", u"[단어]", u"[단어등록]", u"[About...]"}) {
        EXPECT_NE(text.find(page), std::u16string::npos);
    }
    // Every line break is "\r\n".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == u'\r') << i;
        }
    }
}

TEST(BuildCommandTest, BadUsageAndMissingSources) {
    std::ostringstream out;
    std::ostringstream err;
    // No folder, two folders, and an option without its value all end with status 2. This test
    // does not use the fixture, so it runs without the shared build.
    EXPECT_EQ(dict::RunBuildCommand({}, out, err), 2);
    EXPECT_EQ(dict::RunBuildCommand({"a", "b"}, out, err), 2);
    EXPECT_EQ(dict::RunBuildCommand({"a", "--unihan"}, out, err), 2);
    EXPECT_EQ(dict::RunRemainingStrokesCommand({}, out, err), 2);

    test::TempDir folder("soldaon-data");
    ASSERT_TRUE(folder.ok());
    const std::string& dir = folder.path();
    // Drops the usage messages collected so far, so that "missing.txt" can only come from the next
    // call. The stream for normal output is not cleared, because the last check wants it empty
    // over all the calls.
    err.str("");
    EXPECT_EQ(dict::RunBuildCommand({dir, "--hanja-table", dir + "/missing.txt"}, out, err), 2);
    EXPECT_NE(err.str().find("missing.txt"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(fs::path(dir) / "HanjaDic.dat"));         // nothing written
    EXPECT_EQ(dict::RunRemainingStrokesCommand({dir}, out, err), 2);  // no dictionary there
    EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace soldaon::builder
