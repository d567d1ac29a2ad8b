// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "core/handwriting/Ink.h"
#include "tools/handwriting/StrokePackage.h"

// Strokes for the dictionary's characters that the stroke data lacks, from the ones it holds,
// read from data/handwriting/stroke-forms.tsv: per line a character, a tab and how to draw it:
// either one character of the stroke data that differs from it only in a detail (敎 as 教), or
// an ideographic description of two parts, "⿰" left and right or "⿱" above and below, each
// part a character of the stroke data or another description (窓 as ⿱穴⿱厶心). A third field
// may give the share of the box the first part takes, for each "⿰" and "⿱" in the order
// written (default 0.42 and 0.40); "#" starts a comment line. A part is stretched to fill its
// share of the box (100 to 900 each way), and its strokes come in the order written.
namespace soldaon::handwriting {

class StrokeForms {
  public:
    // False with *error naming the line when a line is not in the layout above.
    bool Load(const std::filesystem::path& path, std::string* error);

    size_t size() const { return forms_.size(); }

    // The strokes of c drawn as the table says. False with *error empty when the table has no
    // row for c; with *error set when a part is not in the package.
    bool Draw(char32_t c, const StrokePackage& package, Ink* ink, std::string* error) const;

  private:
    struct Form {
        std::u32string description;
        std::vector<double> shares;
    };
    std::map<char32_t, Form> forms_;
};

}  // namespace soldaon::handwriting
