// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace soldaon {

// The type codes a table field is declared with, and the bytes each takes. A table file does
// not record its fields' types: the code only sizes the field (DbField), and every user of a
// file declares the same types and widths in the same order.
//
// Text and Bytes hold a value of width bytes. Every other type reserves width units in the
// record and its value is the first unit only. All values are unaligned and little-endian.
enum class FieldType : uint8_t {
    kText = 1,    // multibyte text, zero-filled after its end
    kInt32 = 2,   // 4 bytes
    kInt64 = 3,   // 8 bytes: two 32-bit words, low word first
    kFloat = 4,   // 4 bytes
    kInt16 = 5,   // 2 bytes
    kInt8 = 6,    // 1 byte
    kDate = 7,    // 4 bytes: year (16 bits), month, day
    kTime = 8,    // 3 bytes: hour, minute, second
    kMemo = 9,    // 4 bytes: the address of a text in a memo file
    kBytes = 10,  // width bytes, laid out as kText
};

inline constexpr int kMinFieldType = static_cast<int>(FieldType::kText);
inline constexpr int kMaxFieldType = static_cast<int>(FieldType::kBytes);

constexpr bool IsFieldType(int code) {
    return code >= kMinFieldType && code <= kMaxFieldType;
}

// Bytes one unit of the type takes in the record.
constexpr int UnitSize(FieldType type) {
    switch (type) {
        case FieldType::kText:
        case FieldType::kInt8:
        case FieldType::kBytes:
            return 1;
        case FieldType::kInt16:
            return 2;
        case FieldType::kTime:
            return 3;
        case FieldType::kInt32:
        case FieldType::kFloat:
        case FieldType::kDate:
        case FieldType::kMemo:
            return 4;
        case FieldType::kInt64:
            return 8;
    }
    return 0;
}

// Bytes of the value of a field of this type declared with this width.
constexpr int ValueLength(FieldType type, int width) {
    return type == FieldType::kText || type == FieldType::kBytes ? width : UnitSize(type);
}

}  // namespace soldaon
