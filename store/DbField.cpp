// SPDX-License-Identifier: MIT
#include "store/DbField.h"

#include <cstring>

#include "index/DateTime.h"
#include "platform/ByteOrder.h"

namespace soldaon {

// Reads and writes one field's value in place, inside a record buffer that the field does not own.
// Attach computes the value's address, and the accessors work through it, so a setter changes
// memory only and nothing reaches a file from here. The two static size functions check the type
// code before casting it to FieldType, and give 0 for an unknown one.
int DbField::UnitSize(int type) {
    return IsFieldType(type) ? soldaon::UnitSize(static_cast<FieldType>(type)) : 0;
}

int DbField::ValueLength(int type, int width) {
    return IsFieldType(type) ? soldaon::ValueLength(static_cast<FieldType>(type), width) : 0;
}

DbField::DbField(uint8_t type, int16_t offset, int16_t length)
    : type_(type), offset_(offset), length_(length) {}

// Null is handled apart, since adding the offset to it would give a non-null pointer that defeats
// the accessors' checks.
void DbField::Attach(uint8_t* recordBuffer) {
    value_ = recordBuffer == nullptr ? nullptr : recordBuffer + offset_;
}

std::string DbField::GetText() const {
    if (value_ == nullptr) return std::string();
    // The search stops at length_, as a full value has no closing zero. With length 4, the bytes
    // 'a', 'b', 0, 'x' give "ab".
    const void* zero = std::memchr(value_, 0, static_cast<size_t>(length_));
    size_t n = zero == nullptr ? static_cast<size_t>(length_)
                               : static_cast<size_t>(static_cast<const uint8_t*>(zero) - value_);
    return std::string(reinterpret_cast<const char*>(value_), n);
}

int DbField::SetText(std::string_view text) {
    if (value_ == nullptr) return 0;
    size_t end = text.find('\0');
    size_t textLength = end == std::string_view::npos ? text.size() : end;
    const size_t length = static_cast<size_t>(length_);
    size_t n = textLength < length ? textLength : length;
    // The fill comes before the copy, so text must not point into this same value. For length 5,
    // "abcdefg" stores "abcde" and returns 5, with no closing zero.
    std::memset(value_, 0, static_cast<size_t>(length_));
    std::memcpy(value_, text.data(), n);
    return static_cast<int>(n);
}

int DbField::SetTextW(std::u16string_view text) {
    if (value_ == nullptr) return 0;
    std::memset(value_, 0, static_cast<size_t>(length_));
    int copied = 0;
    for (char16_t unit : text) {
        if (copied >= length_) break;
        // The high byte is dropped: 0x0141 stores 0x41, while 0xAC00 has a zero low byte and ends
        // the text.
        uint8_t low = static_cast<uint8_t>(unit & 0xFF);
        value_[copied] = low;
        if (low == 0) break;
        ++copied;
    }
    return copied;
}

void DbField::SetBytes(const void* bytes) {
    if (value_ == nullptr || bytes == nullptr) return;
    std::memcpy(value_, bytes, static_cast<size_t>(length_));
}

void DbField::Clear() {
    if (value_ != nullptr) std::memset(value_, 0, static_cast<size_t>(length_));
}

int DbField::GetUInt8() const {
    return value_ == nullptr ? 0 : value_[0];
}

// The cast brings back the sign: byte 0xFF gives -1 here and 255 from GetUInt8.
int DbField::GetInt8() const {
    return value_ == nullptr ? 0 : static_cast<int8_t>(value_[0]);
}

// Only the low 8 bits are kept, so 300 is stored as 44.
void DbField::SetInt8(int value) {
    if (value_ != nullptr) value_[0] = static_cast<uint8_t>(value);
}

int DbField::GetUInt16() const {
    return value_ == nullptr ? 0 : LoadU16(value_);
}

int DbField::GetInt16() const {
    return value_ == nullptr ? 0 : LoadI16(value_);
}

// Serves signed and unsigned values alike: -2 is stored as 0xFFFE, which GetInt16 reads as -2 and
// GetUInt16 as 65534.
void DbField::SetInt16(int value) {
    if (value_ != nullptr) StoreU16(value_, static_cast<uint16_t>(value));
}

int32_t DbField::GetInt32() const {
    return value_ == nullptr ? 0 : LoadI32(value_);
}

void DbField::SetInt32(int32_t value) {
    if (value_ != nullptr) StoreI32(value_, value);
}

int64_t DbField::GetInt64() const {
    if (value_ == nullptr) return 0;
    // Both halves are held unsigned so that the low one is not sign-extended over the high one.
    // Low 1 and high 2 give 8589934593.
    uint64_t low = LoadU32(value_);
    uint64_t high = LoadU32(value_ + 4);
    return static_cast<int64_t>(low | (high << 32));
}

void DbField::SetInt64(int64_t value) {
    if (value_ == nullptr) return;
    uint64_t bits = static_cast<uint64_t>(value);
    StoreU32(value_, static_cast<uint32_t>(bits));
    StoreU32(value_ + 4, static_cast<uint32_t>(bits >> 32));
}

// The parts are not range-checked, only narrowed. Year 1999 is 0x07CF, stored as CF 07.
void DbField::SetDate(int year, int month, int day) {
    if (value_ == nullptr) return;
    StoreU16(value_, static_cast<uint16_t>(year));
    value_[2] = static_cast<uint8_t>(month);
    value_[3] = static_cast<uint8_t>(day);
}

void DbField::SetToday() {
    Date today;
    GetToday(today);
    SetDate(today.year, today.month, today.day);
}

void DbField::SetTime(int hour, int minute, int second) {
    if (value_ == nullptr) return;
    value_[0] = static_cast<uint8_t>(hour);
    value_[1] = static_cast<uint8_t>(minute);
    value_[2] = static_cast<uint8_t>(second);
}

// The clock is read once, so the three parts belong to the same moment.
void DbField::SetNow() {
    Time now;
    GetNow(now);
    SetTime(now.hour, now.minute, now.second);
}

}  // namespace soldaon
