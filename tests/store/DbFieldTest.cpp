// SPDX-License-Identifier: MIT
#include <algorithm>
#include <climits>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <utility>
#include <vector>

#include "StoreFixture.h"
#include "index/Compare.h"
#include "index/DateTime.h"
#include "store/DbField.h"
#include "store/DbTable.h"

namespace soldaon {
namespace {

using test::Bytes;

// Drives DbField through small tables whose fields are declared as (type, width) pairs: a setter
// writes into the table's record buffer, the raw bytes are compared, and a getter reads them back.
// Fields lie one after another, so an offset is the sum of the sizes before it. They have to be
// declared before Open, and a field's value pointer is null until the table is open.
// FieldOrderTest builds on the same fixture and hands the stored bytes to the index comparators,
// which ties the setters' byte layout to the order an index on that field gives.
class DbFieldTest : public test::TempDirTest {
  protected:
    // An open, empty table with the given (type, width) fields.
    std::unique_ptr<DbTable> OpenTable(std::initializer_list<std::pair<int, int>> fields) {
        // Open refuses a missing file but turns a zero-length one into an empty table, so an empty
        // file is put there first.
        WriteFile(Path("t.dat"), {});
        // The second argument caps the number of fields; the longest list passed here has six.
        auto table = std::make_unique<DbTable>(Path("t.dat"), 20);
        // The order of the pairs is the order in the record. EXPECT is used because gtest's ASSERT
        // macros return without a value and compile only in functions returning void.
        for (auto [type, width] : fields) EXPECT_NE(table->AddField(type, width), nullptr);
        EXPECT_EQ(table->Open(), 0);
        return table;
    }
    static Bytes Record(DbTable& table) {
        // GetRec copies exactly RecSize bytes, so the vector needs that size beforehand.
        Bytes out(static_cast<size_t>(table.RecSize()));
        table.GetRec(out.data());
        return out;
    }
};

TEST_F(DbFieldTest, DictionaryRecordLayouts) {
    // Offsets are running sums: 3 + 3 + 4 + 3 + 3 puts the number at 16, and its 4 bytes end the
    // record at 20.
    auto hanja = OpenTable({{1, 3}, {1, 3}, {1, 4}, {1, 3}, {1, 3}, {9, 1}});
    EXPECT_EQ(hanja->RecSize(), 20);
    const int offsets[] = {0, 3, 6, 10, 13, 16};
    const int lengths[] = {3, 3, 4, 3, 3, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(hanja->Field(i)->Offset(), offsets[i]) << i;
        EXPECT_EQ(hanja->Field(i)->Length(), lengths[i]) << i;
        // Value points into the table's record buffer and is no copy, so a write through it
        // changes the record directly.
        EXPECT_EQ(hanja->Field(i)->Value(), hanja->RecordBuffer() + offsets[i]) << i;
    }
    // The next OpenTable rewrites the same t.dat, so this table has to let go of the file first.
    hanja->Close();
    // The 15-byte text leaves the number at an odd offset, and 15 + 4 gives 19 with no padding.
    auto word = OpenTable({{1, 15}, {9, 1}});
    EXPECT_EQ(word->RecSize(), 19);
    EXPECT_EQ(word->Field(1)->Offset(), 15);
}

// Width counts units of the type's size, while Length is the size of one value. Type 2 with width
// 3 takes 3 * 4 = 12 bytes but has a length of 4; for types 1 and 10 the value spans the whole
// width, so both are 3.
TEST_F(DbFieldTest, EveryTypeSizesItsFieldByUnits) {
    struct Case {
        int type;
        int space;   // bytes taken in the record by width 3
        int length;  // value length
    } cases[] = {{1, 3, 3}, {2, 12, 4}, {3, 24, 8}, {4, 12, 4}, {5, 6, 2},
                 {6, 3, 1}, {7, 12, 4}, {8, 9, 3},  {9, 12, 4}, {10, 3, 3}};
    // This table stays closed: type, offset, length and record size are known from AddField on.
    DbTable table(Path("t.dat"), 20);
    int offset = 0;
    for (const Case& c : cases) {
        DbField* field = table.AddField(c.type, 3);
        ASSERT_NE(field, nullptr) << c.type;
        EXPECT_EQ(field->Type(), c.type);
        // The check comes before c.space is added, because a field starts where the one before it
        // ended. After the last case the sum is 96.
        EXPECT_EQ(field->Offset(), offset) << c.type;
        EXPECT_EQ(field->Length(), c.length) << c.type;
        offset += c.space;
    }
    EXPECT_EQ(table.RecSize(), offset);
}

// SetText returns the number of bytes kept, stopping at the width or at the first zero byte, and
// fills the rest with zeros. Text that fills the field has no terminator, so GetText must stop at
// the width.
TEST_F(DbFieldTest, TextSettersCutZeroFillAndCount) {
    struct Case {
        const char* name;
        int width;
        std::string_view text;
        int result;
        std::string stored;  // the value's bytes, zero-padded to width
    } cases[] = {
        {"longer than the field", 15, "abcdefghijklmnopqrst", 15, "abcdefghijklmno"},
        {"empty", 5, "", 0, std::string(5, '\0')},
        {"fills exactly", 4, "\xB0\xA1\xB3\xAA", 4, "\xB0\xA1\xB3\xAA"},
        {"shorter", 6, "ab", 2, std::string("ab\0\0\0\0", 6)},
        {"ends at its zero byte", 6, std::string_view("ab\0cd", 5), 2,
         std::string("ab\0\0\0\0", 6)},
    };
    for (const Case& c : cases) {
        // The one-byte second field sits directly behind the text, at offset c.width, and catches
        // a setter that writes one byte too many.
        auto table = OpenTable({{1, c.width}, {6, 1}});
        DbField* field = table->Field(0);
        table->Field(1)->SetInt8(0x5A);
        // Leftover 0xEE bytes would show up in the comparison if the setter failed to zero the
        // tail.
        std::memset(field->Value(), 0xEE, static_cast<size_t>(c.width));
        EXPECT_EQ(field->SetText(c.text), c.result) << c.name;
        Bytes record = Record(*table);
        EXPECT_EQ(std::string(record.begin(), record.begin() + c.width), c.stored) << c.name;
        EXPECT_EQ(record[static_cast<size_t>(c.width)], 0x5A) << c.name << ": next field kept";
        // When the text fills the field, find returns npos and substr yields the whole value.
        std::string expectedText = c.stored.substr(0, c.stored.find('\0'));
        EXPECT_EQ(field->GetText(), expectedText) << c.name;
        table->Close();
    }
}

TEST_F(DbFieldTest, WideTextSetterCopiesLowBytes) {
    struct Case {
        std::u16string_view text;
        int result;
        Bytes stored;
    } cases[] = {
        {u"AB", 2, {'A', 'B', 0}},
        {u"ABCD", 3, {'A', 'B', 'C'}},
        {u"A\u0142B", 3, {'A', 0x42, 'B'}},  // only the low byte of each unit
        {u"A\uAC00B", 1, {'A', 0, 0}},       // a unit whose low byte is zero ends the text
        {u"", 0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto table = OpenTable({{1, 3}});
        // Starting from 0xEE proves the zero fill: "AB" has to turn the third byte from 0xEE into
        // 0.
        std::memset(table->Field(0)->Value(), 0xEE, 3);
        EXPECT_EQ(table->Field(0)->SetTextW(c.text), c.result);
        EXPECT_EQ(Record(*table), c.stored);
        table->Close();
    }
}

// Values are checked at odd offsets too, so the accessors may not rely on the alignment of the
// number.
TEST_F(DbFieldTest, NumbersAreLittleEndianAtAnyOffset) {
    auto table = OpenTable({{1, 15}, {9, 1}});
    DbField* memo = table->Field(1);
    // 300 is 0x012C, stored low byte first as 2C 01 00 00 at offset 15.
    memo->SetInt32(300);
    Bytes record = Record(*table);
    EXPECT_EQ(Bytes(record.begin() + 15, record.end()), (Bytes{0x2C, 0x01, 0x00, 0x00}));
    EXPECT_EQ(memo->GetInt32(), 300);
    // -2 is stored as FE FF FF FF. The narrower getters read just the first one or two bytes, so
    // the same field gives 0xFFFE as an unsigned 16-bit value and 0xFE as an unsigned byte.
    memo->SetInt32(-2);
    EXPECT_EQ(memo->GetInt32(), -2);
    EXPECT_EQ(memo->GetUInt16(), 0xFFFE);
    EXPECT_EQ(memo->GetInt16(), -2);
    EXPECT_EQ(memo->GetUInt8(), 0xFE);
    EXPECT_EQ(memo->GetInt8(), -2);
    table->Close();

    // The fields start at 0, 1, 9 and 11, which makes 12 bytes. No setter touches the first byte,
    // so it stays 0.
    auto wide = OpenTable({{6, 1}, {3, 1}, {5, 1}, {6, 1}});
    wide->Field(1)->SetInt64(0x0102030405060708LL);
    wide->Field(2)->SetInt16(-3);
    wide->Field(3)->SetInt8(0x1FF);  // the low byte only
    EXPECT_EQ(Record(*wide),
              (Bytes{0, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFD, 0xFF, 0xFF}));
    EXPECT_EQ(wide->Field(1)->GetInt64(), 0x0102030405060708LL);
    wide->Field(1)->SetInt64(-5);
    EXPECT_EQ(wide->Field(1)->GetInt64(), -5);
    // Rewriting the 64-bit field next to it must leave this value alone.
    EXPECT_EQ(wide->Field(2)->GetInt16(), -3);
}

TEST_F(DbFieldTest, DateAndTimeLayouts) {
    auto table = OpenTable({{6, 1}, {4, 1}, {8, 1}});
    // The year takes two bytes, low byte first: 2003 is 0x07D3, hence D3 07, followed by month 4
    // and day 27 (0x1B). The time is one byte each for hour, minute and second.
    table->Field(1)->SetDate(2003, 4, 27);
    table->Field(2)->SetTime(23, 59, 7);
    EXPECT_EQ(Record(*table), (Bytes{0, 0xD3, 0x07, 0x04, 0x1B, 23, 59, 7}));

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    table->Field(1)->SetToday();
    Bytes record = Record(*table);
    // struct tm counts years from 1900 and months from 0, so 2003 is 103 and April is 3; the
    // record holds the calendar numbers.
    EXPECT_EQ(LoadU16(record.data() + 1), local.tm_year + 1900);
    EXPECT_EQ(record[3], local.tm_mon + 1);
    EXPECT_EQ(record[4], local.tm_mday);
    table->Field(2)->SetNow();
    record = Record(*table);
    EXPECT_EQ(record[5], local.tm_hour);
    // The minute can advance between the two readings of the clock, so only its range is checked.
    EXPECT_LT(record[6], 60);
}

TEST_F(DbFieldTest, ClearZeroesTheValueOnly) {
    // Type 2 with width 3 reserves 12 bytes, but its value is only the first 4; with the last
    // one-byte field the record is 13 bytes.
    auto table = OpenTable({{2, 3}, {6, 1}});
    Bytes ones(13, 0xFF);
    table->SetRec(ones.data());
    table->Field(0)->Clear();
    Bytes expected(13, 0xFF);
    std::fill(expected.begin(), expected.begin() + 4, 0);
    EXPECT_EQ(Record(*table), expected);
    // ClearRec clears field values, not the whole buffer: bytes 4 to 11, reserved but outside the
    // value, keep their 0xFF.
    table->ClearRec();
    EXPECT_EQ(Record(*table),
              (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
}

TEST_F(DbFieldTest, WideAccessOnTheLastNarrowFieldStaysInTheRecord) {
    auto table = OpenTable({{6, 1}, {6, 1}});
    table->Field(1)->SetInt64(-1);  // reaches past the record into the buffer's spare bytes
    EXPECT_EQ(Record(*table), (Bytes{0, 0xFF}));
    // The method called decides how many bytes are read, not the field's type: from the one-byte
    // field 0 this takes 00 and the neighbour's FF, giving 0xFF00.
    EXPECT_EQ(table->Field(0)->GetInt16(), static_cast<int16_t>(0xFF00));
}

TEST_F(DbFieldTest, AccessorsOfAClosedTableDoNothing) {
    // Without Open there is no record buffer, so setters drop their value and getters return zero
    // or empty text.
    DbTable table(Path("t.dat"), 2);
    DbField* field = table.AddField(1, 4);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Value(), nullptr);
    EXPECT_EQ(field->SetText("abc"), 0);
    field->SetInt32(7);
    field->SetDate(2003, 4, 27);
    EXPECT_EQ(field->GetInt32(), 0);
    EXPECT_EQ(field->GetText(), "");
}

}  // namespace
}  // namespace soldaon

namespace soldaon {
namespace {

// Values stored by a field's accessor and compared by the comparator an index on that field
// would use: for every pair of a list given in rising order, the comparator gives the order
// of the list, and the getter gives each value back. The lists hold the boundaries of the
// byte layout (docs/file-formats.md): sign bits, byte carries, the 16-bit year.
class FieldOrderTest : public DbFieldTest {
  protected:
    // The value bytes of field after set(field), as the record holds them.
    template <typename Set>
    Bytes Stored(DbTable& table, int field, Set set) {
        // Clears what the previous value left in the buffer, so the bytes come from this set call
        // alone.
        table.ClearRec();
        set(*table.Field(field));
        const Bytes record = Record(table);
        const DbField& f = *table.Field(field);
        // Takes Length bytes, the part a comparator reads as the key, even where the field
        // reserves more.
        return Bytes(record.begin() + f.Offset(), record.begin() + f.Offset() + f.Length());
    }
    // Reduces a comparator's result to -1, 0 or 1, since only its sign carries the order.
    static int Sign(int n) { return (n > 0) - (n < 0); }
    // Checks comparator against the order of the stored values (rising).
    static void ExpectOrder(const std::vector<Bytes>& stored, Comparator compare,
                            const char* name) {
        for (size_t i = 0; i < stored.size(); ++i) {
            // Both orders of a pair and each value against itself are tried, so a comparator that
            // never returns 0 or is not antisymmetric fails.
            for (size_t j = 0; j < stored.size(); ++j) {
                // The casts come first because subtracting unsigned positions, such as 0 - 1,
                // would wrap to a huge positive number.
                const int expected = Sign(static_cast<int>(i) - static_cast<int>(j));
                EXPECT_EQ(Sign(compare(stored[i].data(), stored[j].data())), expected)
                    << name << " of values " << i << " and " << j;
            }
        }
    }
};

TEST_F(FieldOrderTest, IntegerAccessorsAndComparatorsAgreeAtTheLayoutsBoundaries) {
    // The 3-byte text in front puts the numbers at offsets 3, 7, 9 and 10; Case::field is an index
    // into this list.
    auto table = OpenTable({{1, 3}, {2, 1}, {5, 1}, {6, 1}, {3, 1}});
    struct Case {
        const char* name;
        int field;
        // 64-bit values hold the signed and unsigned lists alike, up to 4294967295.
        std::vector<int64_t> rising;
        void (*set)(DbField&, int64_t);
        int64_t (*get)(const DbField&);
        Comparator compare;
    };
    // Signed and unsigned cases share a field, because the bytes are the same and only getter and
    // comparator differ: FF FF FF FF is -1 for one and 4294967295 for the other. The pair 255 and
    // 256 is stored as FF 00 and 00 01, which a plain byte comparison would put in the wrong
    // order.
    const Case cases[] = {
        {"int32",
         1,
         {INT32_MIN, INT32_MIN + 1, -65536, -256, -255, -1, 0, 1, 255, 256, 65536, INT32_MAX},
         [](DbField& f, int64_t v) { f.SetInt32(static_cast<int32_t>(v)); },
         [](const DbField& f) { return int64_t{f.GetInt32()}; },
         CompareInt32},
        {"uint32",
         1,
         {0, 1, 255, 256, 65535, 65536, INT32_MAX, int64_t{1} << 31, (int64_t{1} << 32) - 1},
         [](DbField& f, int64_t v) { f.SetInt32(static_cast<int32_t>(static_cast<uint32_t>(v))); },
         [](const DbField& f) { return int64_t{static_cast<uint32_t>(f.GetInt32())}; },
         CompareUInt32},
        {"int16",
         2,
         {-32768, -32767, -257, -256, -1, 0, 1, 255, 256, 32767},
         [](DbField& f, int64_t v) { f.SetInt16(static_cast<int>(v)); },
         [](const DbField& f) { return int64_t{f.GetInt16()}; },
         CompareInt16},
        {"uint16",
         2,
         {0, 1, 255, 256, 32767, 32768, 65535},
         [](DbField& f, int64_t v) { f.SetInt16(static_cast<int>(v)); },
         [](const DbField& f) { return int64_t{f.GetUInt16()}; },
         CompareUInt16},
        {"int8",
         3,
         {-128, -127, -1, 0, 1, 127},
         [](DbField& f, int64_t v) { f.SetInt8(static_cast<int>(v)); },
         [](const DbField& f) { return int64_t{f.GetInt8()}; },
         CompareInt8},
        {"uint8",
         3,
         {0, 1, 127, 128, 255},
         [](DbField& f, int64_t v) { f.SetInt8(static_cast<int>(v)); },
         [](const DbField& f) { return int64_t{f.GetUInt8()}; },
         CompareUInt8},
    };
    for (const Case& c : cases) {
        std::vector<Bytes> stored;
        for (int64_t v : c.rising) {
            stored.push_back(Stored(*table, c.field, [&](DbField& f) { c.set(f, v); }));
            // Stored leaves the value in the record buffer, so the getter can read it from there.
            EXPECT_EQ(c.get(*table->Field(c.field)), v) << c.name;
        }
        ExpectOrder(stored, c.compare, c.name);
    }
    // Out of range, the low bytes are kept.
    table->Field(2)->SetInt16(0x12345);
    EXPECT_EQ(table->Field(2)->GetUInt16(), 0x2345);
    // -129 ends in the byte 0x7F, which reads back as 127.
    table->Field(3)->SetInt8(-129);
    EXPECT_EQ(table->Field(3)->GetInt8(), 127);
    // 2^32 has four zero low bytes, so an accessor that handled only 32 bits would return 0 for
    // it.
    for (int64_t v : {INT64_MIN, int64_t{-1}, int64_t{0}, int64_t{1} << 32, INT64_MAX}) {
        table->Field(4)->SetInt64(v);
        EXPECT_EQ(table->Field(4)->GetInt64(), v);
    }
}

TEST_F(FieldOrderTest, DateAndTimeTestsFollowTheCalendarAtTheLayoutsBoundaries) {
    auto table = OpenTable({{7, 1}, {8, 1}});
    struct Day {
        int year, month, day;
    };
    // Rising: a negative year (the year is signed), the year's low byte carrying into its
    // high byte (255 -> 256: compared as bytes, 256 would come first), month and year ends.
    const Day days[] = {{-1, 1, 1},     {1, 1, 1},      {255, 12, 31},  {256, 1, 1},
                        {1999, 12, 31}, {2000, 1, 1},   {2000, 1, 31},  {2000, 2, 1},
                        {2000, 12, 1},  {2000, 12, 31}, {32767, 12, 31}};
    std::vector<Bytes> dates;
    for (const Day& d : days) {
        dates.push_back(Stored(*table, 0, [&](DbField& f) { f.SetDate(d.year, d.month, d.day); }));
        // LoadDate decodes the raw bytes without going through DbField, which checks the layout
        // from the other side.
        const Date back = LoadDate(dates.back().data());
        EXPECT_EQ(back.year, d.year);
        EXPECT_EQ(back.month, d.month);
        EXPECT_EQ(back.day, d.day);
    }
    struct Hms {
        int hour, minute, second;
    };
    const Hms times[] = {{0, 0, 0}, {0, 0, 59}, {0, 1, 0},    {0, 59, 59},
                         {1, 0, 0}, {12, 0, 0}, {23, 59, 58}, {23, 59, 59}};
    std::vector<Bytes> clocks;
    for (const Hms& t : times) {
        clocks.push_back(
            Stored(*table, 1, [&](DbField& f) { f.SetTime(t.hour, t.minute, t.second); }));
        const Time back = LoadTime(clocks.back().data());
        EXPECT_EQ(back.hour, t.hour);
        EXPECT_EQ(back.minute, t.minute);
        EXPECT_EQ(back.second, t.second);
    }
    // Each yes/no test against the positions in the rising lists.
    struct Check {
        const char* name;
        Comparator date;
        Comparator time;
        // States the expected answer from list positions alone, which works because the lists rise
        // strictly.
        bool (*holds)(size_t, size_t);
    };
    const Check tests[] = {
        {"equal", DateEqual, TimeEqual, [](size_t i, size_t j) { return i == j; }},
        {"not equal", DateNotEqual, TimeNotEqual, [](size_t i, size_t j) { return i != j; }},
        {"after", DateAfter, TimeAfter, [](size_t i, size_t j) { return i > j; }},
        {"before", DateBefore, TimeBefore, [](size_t i, size_t j) { return i < j; }},
        {"not before", DateNotBefore, TimeNotBefore, [](size_t i, size_t j) { return i >= j; }},
        {"not after", DateNotAfter, TimeNotAfter, [](size_t i, size_t j) { return i <= j; }},
    };
    for (const Check& t : tests) {
        // Pairs each list with its own predicate; pointers avoid copying the vectors.
        for (const auto& [list, compare] :
             {std::pair{&dates, t.date}, std::pair{&clocks, t.time}}) {
            for (size_t i = 0; i < list->size(); ++i) {
                for (size_t j = 0; j < list->size(); ++j) {
                    // Unlike the index comparators, these return exactly 1 or 0, so the value
                    // itself is compared and not its sign.
                    EXPECT_EQ(compare((*list)[i].data(), (*list)[j].data()), t.holds(i, j) ? 1 : 0)
                        << t.name << " of values " << i << " and " << j;
                }
            }
        }
    }
}

TEST_F(FieldOrderTest, AnIndexOnANumberFieldHoldsItsRecordsInNumericOrder) {
    auto table = OpenTable({{2, 1}});
    const int32_t values[] = {256, -1, INT32_MAX, 0, -256, 1, INT32_MIN, 255, 65536};
    for (int32_t v : values) {
        table->ClearRec();
        table->Field(0)->SetInt32(v);
        // AddRec returns the new slot's address; the first slot follows the 8-byte header, so a
        // smaller result is no address.
        ASSERT_GE(table->AddRec(), 8);
    }
    // Attached after the records are in: AddRec makes no index entries, and attaching an index
    // whose file is missing builds it from the records.
    ASSERT_EQ(table->AttachIndex(Path("n.idx"), 0, 4, table->Field(0)->Value(), CompareInt32), 0);
    std::vector<int32_t> sorted(std::begin(values), std::end(values));
    std::sort(sorted.begin(), sorted.end());
    for (int32_t n = 0; n < table->RecCount(); ++n) {
        // FindRec loads the record of the n-th index entry into the buffer, which is where the
        // field reads it.
        ASSERT_EQ(table->FindRec(0, n), 0);
        EXPECT_EQ(table->Field(0)->GetInt32(), sorted[static_cast<size_t>(n)]) << n;
    }
}

}  // namespace
}  // namespace soldaon
