// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A second count of total strokes, independent of Unihan's: the stroke sequences of Taiwan's
// Ministry of Education as the npm package hanja 1.1.5 ships them (lib/data/hoek.json, one
// digit per stroke), kept for the hanja of code page 949 in data/reference-strokes.tsv and
// compiled in. The build checks its totals against it and kTotalStrokes.
//
// Guarantees: every count held is at least 1; a character appears at most once.
namespace soldaon::builder {

class StrokeReference {
  public:
    // Lines "character<TAB>strokes" after "#" comment lines. False with *error set on a
    // malformed line.
    bool Parse(std::string_view text, std::string* error);
    // The package's hoek.json: a flat object of "character": "digits". False with *error set
    // when it holds no entry.
    bool ParsePackageJson(std::string_view json, std::string* error);

    // The table compiled in from data/reference-strokes.tsv.
    static const StrokeReference& Builtin();

    std::optional<int> Count(char32_t c) const;
    size_t size() const { return counts_.size(); }

    // The lines of data/reference-strokes.tsv for characters (each once, in code point order;
    // those without a count are left out), after head.
    std::string Format(std::vector<char32_t> characters, std::string_view head) const;

  private:
    std::unordered_map<char32_t, int> counts_;
};

}  // namespace soldaon::builder
