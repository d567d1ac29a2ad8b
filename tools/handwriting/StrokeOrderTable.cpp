// SPDX-License-Identifier: MIT
#include "tools/handwriting/StrokeOrderTable.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/builder/Text.h"

namespace soldaon::handwriting {

// Rows are stored 0-based and checked here, so Apply can index strokes without checking each
// number. On failure the rows before the bad line stay loaded.
bool StrokeOrderTable::Load(const std::filesystem::path& path, std::string* error) {
    orders_.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path.string();
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = path.filename().string() + ":" + std::to_string(number) + ": ";
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        const std::u32string character = builder::DecodeUtf8(line.substr(0, tab));
        if (tab == std::string::npos || character.size() != 1) {
            *error = where + "not a character, a tab and an order";
            return false;
        }
        std::istringstream fields(line.substr(tab + 1));
        std::vector<size_t> order;
        bool permutation = true;
        for (int n; fields >> n;) {
            permutation = permutation && n >= 1;
            // A number below 1 has already failed the row; the 0 only avoids converting a negative
            // value to size_t.
            order.push_back(n >= 1 ? static_cast<size_t>(n - 1) : 0);
        }
        std::vector<size_t> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Without eof the reading stopped at something that is not a number.
        permutation = permutation && fields.eof() && !order.empty();
        // Sorted, a permutation reads 0, 1, 2 and so on. "1 3 2" becomes 0 2 1 and passes; "1 3 3"
        // sorts to 0 2 2 and fails at index 1.
        for (size_t i = 0; permutation && i < sorted.size(); ++i) permutation = sorted[i] == i;
        if (!permutation) {
            *error = where + "the order is not the numbers 1 to n, each once";
            return false;
        }
        if (!orders_.emplace(character[0], std::move(order)).second) {
            *error = where + "a second row for " + builder::EncodeUtf8(character[0]);
            return false;
        }
    }
    return true;
}

// A character without a row is a success with *changed false and its ink untouched.
bool StrokeOrderTable::Apply(char32_t c, Ink* ink, bool* changed, std::string* error) const {
    *changed = false;
    const auto row = orders_.find(c);
    if (row == orders_.end()) return true;
    // Equal counts also keep every index below in range.
    if (row->second.size() != ink->strokes.size()) {
        *error = "the stroke order of " + builder::EncodeUtf8(c) + " has " +
                 std::to_string(row->second.size()) + " strokes, the stroke data " +
                 std::to_string(ink->strokes.size());
        return false;
    }
    Ink reordered;
    // Each entry names the stroke to take next: the row "1 3 2" turns strokes A B C into A C B.
    for (const size_t from : row->second) reordered.strokes.push_back(ink->strokes[from]);
    *ink = std::move(reordered);
    *changed = true;
    return true;
}

// The map yields them in ascending code point order, not in the file's order.
std::vector<char32_t> StrokeOrderTable::Characters() const {
    std::vector<char32_t> out;
    for (const auto& entry : orders_) out.push_back(entry.first);
    return out;
}

}  // namespace soldaon::handwriting
