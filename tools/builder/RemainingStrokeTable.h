// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/hanja/HanjaSchema.h"

// The remaining-stroke lists of the radical table, derived from a built hanja dictionary:
// for each entry, the ascending remaining-stroke counts under which the dictionary holds
// at least one character of that entry. Stored as one row per entry of 21 signed
// 16-bit values, a shorter row ended by -1 (and filled with -1 after it).
//
// The program compiles the rows in from resources/RemainingStrokes.inc, which FormatInclude
// writes; a test derives them again from a fresh build and compares.
namespace soldaon::builder {

class RemainingStrokeTable {
  public:
    static constexpr int kRows = HanjaSchema::kRadicalCount;
    static constexpr int kColumns = 21;
    using Rows = std::array<std::array<int16_t, kColumns>, kRows>;

    // Reads every record of HanjaDic.dat in directory (through DbTable and HanjaDic2.idx).
    // Fails when a file cannot be read, a record's radical index or remaining strokes are not
    // decimal numbers in range, or an entry has more than 21 distinct counts.
    bool Derive(const std::string& directory, std::string* error);

    const Rows& rows() const { return rows_; }

    // The values of row r up to its -1.
    std::vector<int> Row(int r) const;

    // The C++ initializer fragment: one "{...}," line per row, each with a comment naming
    // the entry (names taken from the compiled radical table).
    std::string FormatInclude() const;

    // Parses a fragment FormatInclude wrote (comments and spaces are ignored).
    bool ParseInclude(const std::string& text, std::string* error);

  private:
    Rows rows_{};
};

}  // namespace soldaon::builder
