#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "IndexFixture.h"
#include "index/Compare.h"
#include "index/EngineError.h"

namespace soldaon {
namespace {

using testing::Bytes;
using testing::Cp;

// Every comparator reads its operands as raw bytes; each case gives both operands.
struct ByteCase {
    const char* name;
    Comparator compare;
    Bytes first;
    Bytes second;
    int16_t keyLength;  // CompareBound for the call (0: texts end at their zero byte)
    int expected;       // exact result for -1/0/1 comparators, its sign otherwise
    bool signOnly;
};

Bytes Text(std::u16string_view text) {
    std::string s = Cp(text);
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

void PrintTo(const ByteCase& c, std::ostream* os) {
    *os << c.name;
}

class ComparatorTable : public ::testing::TestWithParam<ByteCase> {};

TEST_P(ComparatorTable, GivesTheExpectedOrder) {
    const ByteCase& c = GetParam();
    const CompareBound bound(c.keyLength);
    // Operands live in buffers of exactly their size, so any read past them is caught by
    // the sanitizer build.
    std::vector<uint8_t> a(c.first), b(c.second);
    int r = c.compare(a.data(), b.data());
    if (c.signOnly) {
        EXPECT_EQ((r > 0) - (r < 0), c.expected);
    } else {
        EXPECT_EQ(r, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Comparators, ComparatorTable,
    ::testing::Values(
        ByteCase{"WideGaBeforeGak", CompareWideText, Text(u"가"), Text(u"각"), 0, -1, false},
        ByteCase{"WideNaAfterGa", CompareWideText, Text(u"나"), Text(u"가"), 0, 1, false},
        ByteCase{"WideEqual", CompareWideText, Text(u"나"), Text(u"나"), 0, 0, false},
        ByteCase{"WideEmptyFirst", CompareWideText, Text(u""), Text(u"0"), 0, -1, false},
        ByteCase{"WideTenBeforeNine", CompareWideText, Text(u"10"), Text(u"9"), 0, -1, false},
        ByteCase{"WidePrefixFirst", CompareWideText, Text(u"가"), Text(u"가나"), 0, -1, false},
        ByteCase{"WideLatinBeforeHangul", CompareWideText, Text(u"z"), Text(u"가"), 0, -1, false},
        // Code units, not bytes: 가 is B0A1 and 伽 is CAA1 in the code page, but U+AC00
        // sorts after U+4F3D.
        ByteCase{"WideByCodeUnit", CompareWideText, Text(u"伽"), Text(u"가"), 0, -1, false},
        // Invalid bytes decode to U+FFFD, one per byte: after every Hangul syllable.
        ByteCase{"WideInvalidByteLast", CompareWideText, {0x80, 0}, Text(u"힣"), 0, 1, false},
        ByteCase{"WideLoneLeadAtEnd", CompareWideText, {0xB0, 0}, Text(u"가"), 0, 1, false},
        ByteCase{"WideBadPairIsTwoChars",
                 CompareWideText,
                 {0xB0, 0x20, 0},
                 {0xFF, 0x20, 0},
                 0,
                 0,
                 false},
        // Bounded by the key length: no zero needed within the K bytes, and a lead byte at
        // the bound is not paired with the byte beyond it.
        ByteCase{"WideBoundedFullKey",
                 CompareWideText,
                 {0xB0, 0xA1, 0xB3},
                 {0xB0, 0xA1, 0xB3},
                 3,
                 0,
                 false},
        ByteCase{"WideBoundedCutsLead",
                 CompareWideText,
                 {0x41, 0xB0, 0xA1},
                 {0x41, 0xB0, 0x00},
                 2,
                 0,
                 false},
        ByteCase{"WideBoundedIgnoresRest",
                 CompareWideText,
                 {0x41, 0x42, 0x43},
                 {0x41, 0x42, 0x44},
                 2,
                 0,
                 false},
        ByteCase{"KeyBytesZeroBeforeOne",
                 CompareKeyBytes,
                 {0xB0, 0xA1, 0x00},
                 {0xB0, 0xA1, 0x01},
                 3,
                 -1,
                 true},
        ByteCase{"KeyBytesUnsigned", CompareKeyBytes, {0xFF}, {0x01}, 1, 1, true},
        ByteCase{"KeyBytesOnlyK", CompareKeyBytes, {0x01, 0x02}, {0x01, 0x03}, 1, 0, true},
        ByteCase{"TextIgnoresAfterZero",
                 CompareText,
                 {'a', 'b', 0, 'x'},
                 {'a', 'b', 0, 'y'},
                 0,
                 0,
                 true},
        ByteCase{"TextUnsigned", CompareText, {0xB0, 0}, {0x41, 0}, 0, 1, true},
        ByteCase{"TextShorterFirst", CompareText, {'a', 0}, {'a', 'b', 0}, 0, -1, true},
        ByteCase{"TextBounded", CompareText, {'a', 'b', 'c'}, {'a', 'b', 'c'}, 3, 0, true},
        ByteCase{"Int32Signed", CompareInt32, {0xFF, 0xFF, 0xFF, 0xFF}, {1, 0, 0, 0}, 0, -1, false},
        ByteCase{
            "UInt32Unsigned", CompareUInt32, {0xFF, 0xFF, 0xFF, 0xFF}, {1, 0, 0, 0}, 0, 1, false},
        ByteCase{
            "Int32LittleEndian", CompareInt32, {0x00, 0x01, 0, 0}, {0xFF, 0x00, 0, 0}, 0, 1, false},
        ByteCase{"Int32Equal", CompareInt32, {5, 6, 7, 8}, {5, 6, 7, 8}, 0, 0, false},
        ByteCase{"Int16Signed", CompareInt16, {0x00, 0x80}, {0x01, 0x00}, 0, -1, false},
        ByteCase{"UInt16Unsigned", CompareUInt16, {0x00, 0x80}, {0x01, 0x00}, 0, 1, false},
        ByteCase{"Int8Signed", CompareInt8, {0x80}, {0x7F}, 0, -1, false},
        ByteCase{"UInt8Unsigned", CompareUInt8, {0x80}, {0x7F}, 0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompareWideText, NeverReadsPastAFullKey) {
    // Two keys of K bytes with no zero, each in a buffer of exactly K bytes.
    std::string ka = Cp(u"가나다"), kb = Cp(u"가나닥");
    std::vector<uint8_t> a(ka.begin(), ka.end()), b(kb.begin(), kb.end());
    const CompareBound bound(static_cast<int16_t>(a.size()));
    EXPECT_EQ(CompareWideText(a.data(), b.data()), -1);
    EXPECT_EQ(CompareWideText(b.data(), a.data()), 1);
    EXPECT_EQ(CompareWideText(a.data(), a.data()), 0);
}

// CompareWideText against the plain definition: decode both texts whole, compare the UTF-16
// strings. Random byte strings mix ASCII, Hangul, hanja, invalid and lone lead bytes, and
// often share a start, with and without a key-length bound.
TEST(CompareWideText, AgreesWithDecodingBothTextsWhole) {
    std::mt19937 rng(2024);
    const std::vector<uint8_t> pool = {0x00, 0x41, 0x7A, 0x80, 0xFF, 0xB0, 0xA1, 0xB3,
                                       0xAA, 0xCA, 0xC9, 0xFE, 0x81, 0x41, 0x5A, 0xA2};
    auto randomText = [&](size_t n) {
        std::vector<uint8_t> t(n);
        for (auto& b : t) b = pool[rng() % pool.size()];
        return t;
    };
    for (int i = 0; i < 20000; ++i) {
        const size_t k = 1 + rng() % 8;
        std::vector<uint8_t> a = randomText(k);
        std::vector<uint8_t> b = a;
        for (size_t j = rng() % (k + 1); j < k; ++j) b[j] = pool[rng() % pool.size()];
        for (int16_t bound : {int16_t{0}, static_cast<int16_t>(k)}) {
            std::vector<uint8_t> ta = a, tb = b;
            if (bound == 0) {  // unbounded texts need their zero byte
                ta.push_back(0);
                tb.push_back(0);
            }
            std::u16string da = cp949::Decode(ta.data(), ta.size());
            std::u16string db = cp949::Decode(tb.data(), tb.size());
            int want = da < db ? -1 : (da == db ? 0 : 1);
            const CompareBound scoped(bound);
            ASSERT_EQ(CompareWideText(ta.data(), tb.data()), want) << "case " << i;
            ASSERT_EQ(CompareWideText(tb.data(), ta.data()), -want) << "case " << i;
        }
    }
}

struct DateCase {
    Comparator test;
    Date first;
    Date second;
    int expected;
};

TEST(DateAndTimeTests, AnswerByTheFirstPartThatDiffers) {
    const Date d0427{2003, 4, 27}, d0426{2003, 4, 26}, d0501{2003, 5, 1}, earlier{2002, 12, 31};
    const DateCase cases[] = {
        {DateAfter, d0427, d0426, 1},
        {DateNotAfter, d0427, d0426, 0},
        {DateBefore, d0427, d0426, 0},
        {DateNotBefore, d0427, d0426, 1},
        {DateEqual, d0427, d0427, 1},
        {DateNotEqual, d0427, d0427, 0},
        {DateEqual, d0427, d0426, 0},
        {DateNotEqual, d0427, d0426, 1},
        {DateBefore, d0427, d0501, 1},
        {DateAfter, d0427, earlier, 1},
        {DateNotAfter, d0427, d0427, 1},
        {DateNotBefore, d0427, d0427, 1},
        {DateBefore, Date{-1, 1, 1}, Date{1, 1, 1}, 1},  // parts are signed
    };
    for (const DateCase& c : cases) {
        uint8_t a[4], b[4];
        StoreDate(a, c.first);
        StoreDate(b, c.second);
        EXPECT_EQ(c.test(a, b), c.expected)
            << c.first.year << "-" << int(c.first.month) << "-" << int(c.first.day);
    }

    struct TimeCase {
        Comparator test;
        Time first;
        Time second;
        int expected;
    };
    const Time t1{12, 30, 15}, t2{12, 30, 16}, t3{11, 59, 59};
    const TimeCase times[] = {
        {TimeEqual, t1, t1, 1},     {TimeNotEqual, t1, t2, 1},
        {TimeBefore, t1, t2, 1},    {TimeAfter, t1, t3, 1},
        {TimeNotAfter, t1, t2, 1},  {TimeNotBefore, t1, t2, 0},
        {TimeAfter, t1, t2, 0},     {TimeNotAfter, t1, t3, 0},
        {TimeNotBefore, t1, t1, 1}, {TimeBefore, Time{-1, 0, 0}, Time{0, 0, 0}, 1},
    };
    for (const TimeCase& c : times) {
        uint8_t a[3], b[3];
        StoreTime(a, c.first);
        StoreTime(b, c.second);
        EXPECT_EQ(c.test(a, b), c.expected) << int(c.first.hour) << ":" << int(c.first.minute);
    }
}

TEST(DateLayout, IsYearLittleEndianThenMonthThenDay) {
    uint8_t b[4];
    StoreDate(b, Date{2003, 4, 27});
    EXPECT_EQ(Bytes(b, b + 4), (Bytes{0xD3, 0x07, 4, 27}));
    Date d = LoadDate(b);
    EXPECT_EQ(d.year, 2003);
    EXPECT_EQ(d.month, 4);
    EXPECT_EQ(d.day, 27);
}

TEST(FoldTable, FoldsLettersAndAccentsOnly) {
    const std::pair<int, int> cases[] = {
        {0x61, 0x41}, {0x7A, 0x5A}, {0x7B, 0x7B}, {0x80, 'C'},  {0x82, 0x45}, {0x8E, 'A'},
        {0x9A, 0x55}, {0x9B, 0x9B}, {0xA0, 'A'},  {0xA4, 0x4E}, {0xA5, 'N'},  {0xA6, 0xA6},
        {0x00, 0x00}, {0x41, 0x41}, {0x60, 0x60}, {0xFF, 0xFF}, {0x9F, 0x9F},
    };
    for (auto [from, to] : cases) EXPECT_EQ(FoldTable[from], to) << std::hex << from;
}

class LoadFoldTableTest : public testing::TempDirTest {};

TEST_F(LoadFoldTableTest, ReplacesTheStartOfTheTableOrNothing) {
    const auto saved = FoldTable;
    EXPECT_EQ(LoadFoldTable(PathOf("missing.bin")), 0);
    EXPECT_EQ(FoldTable, saved);

    WriteFile(PathOf("fold.bin"), {'x', 'y', 'z'});  // only entries 0 to 2 change
    EXPECT_EQ(LoadFoldTable(PathOf("fold.bin")), 1);
    EXPECT_EQ(FoldTable[0], 'x');
    EXPECT_EQ(FoldTable[2], 'z');
    EXPECT_EQ(FoldTable[3], saved[3]);
    EXPECT_EQ(FoldTable[0x61], 0x41);
    FoldTable = saved;
}

TEST(ParseDate, ReadsEachGroupOnItsOwn) {
    struct Case {
        const char* text;
        int year, month, day;
    };
    const Case cases[] = {
        {"20030427", 2003, 4, 27},
        {" 2030427", 203, 4, 27},   // a blank before a group's digits
        {"-0010101", -1, 1, 1},     // a sign inside the group
        {"2003x427", 2003, 0, 27},  // a group without digits gives 0
        {"200304", 2003, 4, 0},     // a short text ends at its zero byte
        {"", 0, 0, 0},
        {"2003042799", 2003, 4, 27},
    };
    for (const Case& c : cases) {
        Date d{1, 1, 1};
        ParseDate(d, c.text);
        EXPECT_EQ(d.year, c.year) << c.text;
        EXPECT_EQ(d.month, c.month) << c.text;
        EXPECT_EQ(d.day, c.day) << c.text;
    }
    Date wide;
    ParseDate(wide, std::u16string(u"20030427"));
    EXPECT_EQ(wide.year, 2003);
    EXPECT_EQ(wide.month, 4);
    EXPECT_EQ(wide.day, 27);
    ParseDate(wide, std::u16string(u"1999"));
    EXPECT_EQ(wide.year, 1999);
    EXPECT_EQ(wide.month, 0);
}

TEST(ParseTime, ReadsHourMinuteSecond) {
    Time t;
    ParseTime(t, "235907");
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 7);
    ParseTime(t, std::u16string(u"0102"));
    EXPECT_EQ(t.hour, 1);
    EXPECT_EQ(t.minute, 2);
    EXPECT_EQ(t.second, 0);
}

TEST(IsLeapYear, FollowsTheGregorianRule) {
    const std::pair<int, int> cases[] = {{1900, 0}, {2003, 0}, {2000, 1}, {2004, 1}, {2100, 0}};
    for (auto [year, leap] : cases) {
        EXPECT_EQ(IsLeapYear(Date{static_cast<int16_t>(year), 1, 1}), leap) << year;
    }
}

TEST(AddDays, CarriesIntoLaterMonthsAndYears) {
    struct Case {
        Date from;
        int32_t days;
        Date to;
    };
    const Case cases[] = {
        {{2003, 2, 27}, 3, {2003, 3, 2}},
        {{2000, 2, 27}, 3, {2000, 3, 1}},
        {{2003, 12, 31}, 1, {2004, 1, 1}},
        {{2003, 1, 31}, 0, {2003, 1, 31}},
        {{2003, 1, 1}, 365, {2004, 1, 1}},
        {{2003, 4, 40}, 0, {2003, 5, 10}},  // a day past its month carries even with n = 0
        {{2003, 0, 5}, 3, {2003, 0, 5}},    // month 0: unchanged
        {{0, 3, 5}, 3, {0, 3, 5}},          // year 0: unchanged
        {{2003, 13, 5}, 3, {2003, 13, 5}},  // no such month: unchanged
        {{2003, 3, 1}, -1, {2003, 2, 28}},  // backwards
        {{2004, 1, 1}, -365, {2003, 1, 1}},
        {{2004, 1, 1}, -366, {2002, 12, 31}},
    };
    for (const Case& c : cases) {
        Date d = c.from;
        AddDays(d, c.days);
        EXPECT_EQ(d.year, c.to.year) << c.from.year << "-" << int(c.from.month) << " +" << c.days;
        EXPECT_EQ(d.month, c.to.month) << c.from.year << "-" << int(c.from.month);
        EXPECT_EQ(d.day, c.to.day) << c.from.year << "-" << int(c.from.month);
    }
}

TEST(GetTodayAndNow, GiveLocalDateAndTimeInRange) {
    Date d;
    GetToday(d);
    EXPECT_GE(d.year, 2024);
    EXPECT_GE(d.month, 1);
    EXPECT_LE(d.month, 12);
    EXPECT_GE(d.day, 1);
    EXPECT_LE(d.day, 31);
    Time t;
    GetNow(t);
    EXPECT_GE(t.hour, 0);
    EXPECT_LE(t.hour, 23);
    EXPECT_LE(t.minute, 59);
    EXPECT_LE(t.second, 60);
}

TEST(ErrorText, GivesTheTenTextsAndNothingElse) {
    const char* texts[] = {"Not enough memory!",
                           "Cannot create data file!",
                           "Incorrect address in data file!",
                           "Too much declared fields!",
                           "Too much opened index files!",
                           "Cannot create index file!",
                           "Data reading error!",
                           "Unknown data type!",
                           "Trying read/write in empty database!",
                           "File not open!"};
    for (int i = 0; i < 10; ++i) EXPECT_STREQ(ErrorText(-1 - i), texts[i]);
    EXPECT_STREQ(ErrorText(0), "");
    EXPECT_STREQ(ErrorText(5), "");
    EXPECT_STREQ(ErrorText(-11), "");
    EXPECT_STREQ(ErrorText(-999), "");
    SetLastError(-7);
    EXPECT_EQ(LastError(), -7);
    SetLastError(0);
}

}  // namespace
}  // namespace soldaon
