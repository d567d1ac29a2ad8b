// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/handwriting/Ink.h"

// The characters whose Korean stroke order differs from the stroke data's (which writes the
// Chinese order), read from data/handwriting/korean-stroke-order.tsv: per line a character,
// a tab and the data's stroke numbers (from 1) in the Korean order, separated by spaces; "#"
// starts a comment line. The builder applies it when it writes the stroke medians, so the card
// and the models read strokes in the Korean order.
namespace soldaon::handwriting {

class StrokeOrderTable {
  public:
    // False with *error naming the line when a line is not in the layout above, a row is not a
    // permutation of 1..n or a character comes twice.
    bool Load(const std::filesystem::path& path, std::string* error);

    size_t size() const { return orders_.size(); }

    // Reorders the strokes of c when the table has a row for it. False with *error set when the
    // row's stroke count is not the ink's (the data changed under the table).
    bool Apply(char32_t c, Ink* ink, bool* changed, std::string* error) const;

    // The characters of the table, for checking that every row was used.
    std::vector<char32_t> Characters() const;

  private:
    std::map<char32_t, std::vector<size_t>> orders_;  // 0-based stroke indices, Korean order
};

}  // namespace soldaon::handwriting
