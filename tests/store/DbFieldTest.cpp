// SPDX-License-Identifier: MIT
#include <ctime>

#include "StoreFixture.h"
#include "store/DbField.h"
#include "store/DbTable.h"

namespace soldaon {
namespace {

using test::Bytes;

// Checks how typed fields are laid out in a table's record and what their setters and getters do
// to its bytes. Tests build a table from (type, width) pairs, set values through the fields and
// compare a copy of the whole record, so that a write outside a field's value shows up too. Fields
// are packed in the order they are added, without alignment gaps. They work directly in the
// table's record buffer, so their accessors need an open table, while the layout is known as soon
// as the fields are added.
class DbFieldTest : public test::TempDirTest {
  protected:
    // An open, empty table with the given (type, width) fields.
    std::unique_ptr<DbTable> OpenTable(std::initializer_list<std::pair<int, int>> fields) {
        // The file is emptied each time, so a test that opens several tables with different
        // layouts must close one before opening the next on the same path.
        WriteFile(Path("t.dat"), {});
        auto table = std::make_unique<DbTable>(Path("t.dat"), 20);
        for (auto [type, width] : fields) EXPECT_NE(table->AddField(type, width), nullptr);
        EXPECT_EQ(table->Open(), 0);
        return table;
    }
    // Returns a copy, so later changes through the fields do not alter a record already taken.
    static Bytes Record(DbTable& table) {
        Bytes out(static_cast<size_t>(table.RecSize()));
        table.GetRec(out.data());
        return out;
    }
};

TEST_F(DbFieldTest, DictionaryRecordLayouts) {
    // Type 1 takes one byte per unit of width and type 9 takes four, so the record is 3 + 3 + 4 +
    // 3 + 3 + 4 = 20 bytes.
    auto hanja = OpenTable({{1, 3}, {1, 3}, {1, 4}, {1, 3}, {1, 3}, {9, 1}});
    EXPECT_EQ(hanja->RecSize(), 20);
    const int offsets[] = {0, 3, 6, 10, 13, 16};
    const int lengths[] = {3, 3, 4, 3, 3, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(hanja->Field(i)->Offset(), offsets[i]) << i;
        EXPECT_EQ(hanja->Field(i)->Length(), lengths[i]) << i;
        EXPECT_EQ(hanja->Field(i)->Value(), hanja->RecordBuffer() + offsets[i]) << i;
    }
    hanja->Close();
    auto word = OpenTable({{1, 15}, {9, 1}});
    EXPECT_EQ(word->RecSize(), 19);
    EXPECT_EQ(word->Field(1)->Offset(), 15);
}

// The space in the record is the width times the type's unit size, but the value length is the
// full width only for types 1 and 10. For the others it is a single unit: type 3 with width 3
// takes 24 bytes, yet its value is 8 long.
TEST_F(DbFieldTest, EveryTypeSizesItsFieldByUnits) {
    struct Case {
        int type;
        int space;   // bytes taken in the record by width 3
        int length;  // value length
    } cases[] = {{1, 3, 3}, {2, 12, 4}, {3, 24, 8}, {4, 12, 4}, {5, 6, 2},
                 {6, 3, 1}, {7, 12, 4}, {8, 9, 3},  {9, 12, 4}, {10, 3, 3}};
    // The table is never opened here; offsets and the record size are settled by AddField alone.
    DbTable table(Path("t.dat"), 20);
    int offset = 0;
    for (const Case& c : cases) {
        DbField* field = table.AddField(c.type, 3);
        ASSERT_NE(field, nullptr) << c.type;
        EXPECT_EQ(field->Type(), c.type);
        EXPECT_EQ(field->Offset(), offset) << c.type;
        EXPECT_EQ(field->Length(), c.length) << c.type;
        offset += c.space;
    }
    EXPECT_EQ(table.RecSize(), offset);
}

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
        auto table = OpenTable({{1, c.width}, {6, 1}});
        DbField* field = table->Field(0);
        // A marker byte right behind the text field shows whether the setter writes past its
        // width.
        table->Field(1)->SetInt8(0x5A);
        // Filling the field with 0xEE first proves that the setter itself writes the zero padding.
        // Without it, bytes that were already zero would pass.
        std::memset(field->Value(), 0xEE, static_cast<size_t>(c.width));
        EXPECT_EQ(field->SetText(c.text), c.result) << c.name;
        Bytes record = Record(*table);
        EXPECT_EQ(std::string(record.begin(), record.begin() + c.width), c.stored) << c.name;
        EXPECT_EQ(record[static_cast<size_t>(c.width)], 0x5A) << c.name << ": next field kept";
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
        std::memset(table->Field(0)->Value(), 0xEE, 3);
        EXPECT_EQ(table->Field(0)->SetTextW(c.text), c.result);
        EXPECT_EQ(Record(*table), c.stored);
        table->Close();
    }
}

TEST_F(DbFieldTest, NumbersAreLittleEndianAtAnyOffset) {
    auto table = OpenTable({{1, 15}, {9, 1}});
    DbField* memo = table->Field(1);
    memo->SetInt32(300);
    Bytes record = Record(*table);
    // 300 is 0x012C, so the low byte 0x2C comes first. The field starts at the odd offset 15, so
    // the value cannot be assumed to be aligned.
    EXPECT_EQ(Bytes(record.begin() + 15, record.end()), (Bytes{0x2C, 0x01, 0x00, 0x00}));
    EXPECT_EQ(memo->GetInt32(), 300);
    memo->SetInt32(-2);
    EXPECT_EQ(memo->GetInt32(), -2);
    // The getters need not match the field's own size. A narrower one reads the low bytes, so -2,
    // stored as FE FF FF FF, gives 0xFFFE or 0xFE.
    EXPECT_EQ(memo->GetUInt16(), 0xFFFE);
    EXPECT_EQ(memo->GetInt16(), -2);
    EXPECT_EQ(memo->GetUInt8(), 0xFE);
    EXPECT_EQ(memo->GetInt8(), -2);
    table->Close();

    // The leading one-byte field pushes the 8-byte value to offset 1, the 2-byte one to 9 and the
    // last byte to 11.
    auto wide = OpenTable({{6, 1}, {3, 1}, {5, 1}, {6, 1}});
    wide->Field(1)->SetInt64(0x0102030405060708LL);
    wide->Field(2)->SetInt16(-3);
    wide->Field(3)->SetInt8(0x1FF);  // the low byte only
    EXPECT_EQ(Record(*wide),
              (Bytes{0, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFD, 0xFF, 0xFF}));
    EXPECT_EQ(wide->Field(1)->GetInt64(), 0x0102030405060708LL);
    wide->Field(1)->SetInt64(-5);
    EXPECT_EQ(wide->Field(1)->GetInt64(), -5);
    EXPECT_EQ(wide->Field(2)->GetInt16(), -3);
}

TEST_F(DbFieldTest, DateAndTimeLayouts) {
    auto table = OpenTable({{6, 1}, {4, 1}, {8, 1}});
    table->Field(1)->SetDate(2003, 4, 27);
    table->Field(2)->SetTime(23, 59, 7);
    // The date takes bytes 1 to 4: the year as a little-endian word (2003 is 0x07D3), then month
    // and day. Hour, minute and second follow, one byte each.
    EXPECT_EQ(Record(*table), (Bytes{0, 0xD3, 0x07, 0x04, 0x1B, 23, 59, 7}));

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    table->Field(1)->SetToday();
    Bytes record = Record(*table);
    // A tm counts years from 1900 and months from 0, while the record holds the calendar year and
    // months from 1.
    EXPECT_EQ(LoadU16(record.data() + 1), local.tm_year + 1900);
    EXPECT_EQ(record[3], local.tm_mon + 1);
    EXPECT_EQ(record[4], local.tm_mday);
    table->Field(2)->SetNow();
    record = Record(*table);
    EXPECT_EQ(record[5], local.tm_hour);
    EXPECT_LT(record[6], 60);
}

TEST_F(DbFieldTest, ClearZeroesTheValueOnly) {
    auto table = OpenTable({{2, 3}, {6, 1}});
    // Type 2 with width 3 takes 12 bytes and the last field 1, which makes 13. Clear zeroes only
    // the 4 bytes of the first field's value.
    Bytes ones(13, 0xFF);
    table->SetRec(ones.data());
    table->Field(0)->Clear();
    Bytes expected(13, 0xFF);
    std::fill(expected.begin(), expected.begin() + 4, 0);
    EXPECT_EQ(Record(*table), expected);
    // ClearRec goes by field values too: bytes 4 to 11 belong to the first field's space but not
    // to its value, so they keep 0xFF.
    table->ClearRec();
    EXPECT_EQ(Record(*table),
              (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
}

TEST_F(DbFieldTest, WideAccessOnTheLastNarrowFieldStaysInTheRecord) {
    auto table = OpenTable({{6, 1}, {6, 1}});
    // The write covers bytes 1 to 8 of a 2-byte record, so the buffer must stay larger than the
    // record by at least 7 bytes.
    table->Field(1)->SetInt64(-1);  // reaches past the record into the buffer's spare bytes
    EXPECT_EQ(Record(*table), (Bytes{0, 0xFF}));
    // Reading 16 bits at offset 0 takes in the next field: the bytes 00 FF make 0xFF00.
    EXPECT_EQ(table->Field(0)->GetInt16(), static_cast<int16_t>(0xFF00));
}

// Before Open there is no record buffer, so Value() is null. Setters must then return without
// writing, and getters give zero or an empty text.
TEST_F(DbFieldTest, AccessorsOfAClosedTableDoNothing) {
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
