// SPDX-License-Identifier: MIT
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

using test::Bytes;
using test::Cp;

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
    [](const auto& test) { return std::string(test.param.name); });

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
