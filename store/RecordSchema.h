// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>

#include "store/FieldType.h"

namespace soldaon {

class DbTable;

// One declared field: its type and its width (bytes for kText and kBytes, units otherwise).
struct FieldSpec {
    FieldType type;
    int width;
};

// The fields of one table's records, in declaration order, and the byte layout they give:
// each value lies at the sum of the spaces (width x unit) of the fields before it, with no
// gaps, and the record is the sum of all of them. Everything but DeclareIn is constexpr, so
// that a dictionary's offsets and sizes follow from its one field list at compile time.
//
// The schema refers to its field list and does not own it; the list must outlive it (the
// dictionaries' lists are constants).
class RecordSchema {
  public:
    constexpr explicit RecordSchema(std::span<const FieldSpec> fields) : fields_(fields) {}

    constexpr int FieldCount() const { return static_cast<int>(fields_.size()); }
    constexpr const FieldSpec& Field(int i) const { return fields_[static_cast<size_t>(i)]; }
    // The byte offset of field i in the record (the record size for i == FieldCount()).
    constexpr int Offset(int i) const {
        int offset = 0;
        for (int j = 0; j < i; ++j) offset += Field(j).width * UnitSize(Field(j).type);
        return offset;
    }
    // The length of field i's value.
    constexpr int Length(int i) const { return ValueLength(Field(i).type, Field(i).width); }
    constexpr int RecordSize() const { return Offset(FieldCount()); }

    // Declares every field, in order, on a table that is not open (AddField). Returns false
    // when one cannot be declared; the table's last error then says why.
    bool DeclareIn(DbTable& table) const;

  private:
    std::span<const FieldSpec> fields_;
};

}  // namespace soldaon
