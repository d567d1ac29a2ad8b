// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/FieldType.h"

namespace soldaon {

// One declared field of a table record: its type code, its byte offset in the record, the
// length of its value, and where that value lies in the owning table's record buffer.
//
// A DbField is created and owned by its DbTable. Its value location is set by the table's
// Open (buffer + offset) and cleared at Close; while it is unset every accessor does nothing
// and every getter gives 0 or the empty text. Values read are those of the record last read
// with GotoRec or being prepared for AddRec.
//
// Values are unaligned little-endian and every accessor works byte by byte. The type only
// sizes the field; any accessor may be used on any field. A numeric accessor touches the
// first 1, 2, 3, 4 or 8 bytes at the value's place whatever the field's length, so on a
// narrower field it reaches into the bytes that follow in the record; the table keeps
// kRecordSlack spare bytes after its record buffer so that such access never leaves it.
class DbField {
  public:
    static constexpr int kMinType = kMinFieldType;
    static constexpr int kMaxType = kMaxFieldType;
    // Bytes kept after a record buffer for the widest accessor (8 bytes) on its last byte.
    static constexpr int kRecordSlack = 8;

    // Bytes one unit of the type code takes in the record (0 for a code that is no FieldType).
    [[nodiscard]] static int UnitSize(int type);
    // Bytes of the value of a field of this type code declared with this width (0 for a code
    // that is no FieldType).
    [[nodiscard]] static int ValueLength(int type, int width);

    DbField(uint8_t type, int16_t offset, int16_t length);
    DbField(const DbField&) = delete;
    DbField& operator=(const DbField&) = delete;

    [[nodiscard]] uint8_t Type() const { return type_; }
    [[nodiscard]] int16_t Offset() const { return offset_; }
    [[nodiscard]] int16_t Length() const { return length_; }
    // The value's place in the record buffer; null while the table is not open.
    uint8_t* Value() const { return value_; }
    // Points the field at its value inside recordBuffer (null detaches it).
    void Attach(uint8_t* recordBuffer);

    // Text: the bytes up to the first zero byte, or all Length() bytes when there is none.
    [[nodiscard]] std::string GetText() const;
    // Zero-fills the value and copies the first min(text length, Length()) bytes, where the
    // text ends at its first zero byte or at the end of the view. Returns the count copied.
    int SetText(std::string_view text);
    // Zero-fills the value and copies the low byte of each code unit, stopping after a copied
    // zero byte or when the value is full. Returns the number of non-zero bytes copied.
    int SetTextW(std::u16string_view text);
    // Copies exactly Length() bytes from bytes.
    void SetBytes(const void* bytes);
    // Zero-fills the Length() bytes of the value.
    void Clear();

    [[nodiscard]] int GetUInt8() const;
    [[nodiscard]] int GetInt8() const;
    void SetInt8(int value);
    [[nodiscard]] int GetUInt16() const;
    [[nodiscard]] int GetInt16() const;
    void SetInt16(int value);
    [[nodiscard]] int32_t GetInt32() const;
    void SetInt32(int32_t value);
    // Two little-endian 32-bit words, low word first.
    [[nodiscard]] int64_t GetInt64() const;
    void SetInt64(int64_t value);
    // Year as 16-bit little-endian, then month, then day.
    void SetDate(int year, int month, int day);
    void SetToday();
    // Hour, minute, second, one byte each.
    void SetTime(int hour, int minute, int second);
    void SetNow();

  private:
    uint8_t type_;
    uint8_t* value_ = nullptr;
    int16_t offset_;
    int16_t length_;
};

}  // namespace soldaon
