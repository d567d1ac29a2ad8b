// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The reviewed corrections of data/corrections.tsv, for what no rule of the build settles:
// one row per decision, tab-separated "kind, key, hanja, value, comment", where kind is
//   gloss    reading  hanja  gloss   the 대표훈 of the record (reading, hanja)
//   strokes  -        hanja  total   the total strokes of the character at all its codes
//   radical  -        hanja  entry   the radical table entry the character is filed under
//   reading  syllable hanja  - or +  a customary reading (속음) a word may spell the hanja with;
//                                    "+" makes it a reading of its own, with its record
//   word     word     form   -       a word kept although a syllable's hanja lacks its reading
// Lines that begin with "#" are comments; every row must carry a comment of its own.
//
// Guarantees after a successful Parse: every row is whole (a hanja of one character, a value
// that parses for its kind, a comment), and no two rows decide the same thing.
namespace soldaon::builder {

struct CorrectionRow {
    std::string kind;
    std::u32string key;
    std::u32string hanja;
    std::u32string value;
    std::string comment;
};

class Corrections {
  public:
    bool Parse(std::string_view text, std::string* error);

    // The table compiled in from data/corrections.tsv.
    static const Corrections& Builtin();
    static std::string_view BuiltinText();

    const std::vector<CorrectionRow>& rows() const { return rows_; }

    // nullptr when no row decides.
    const std::u32string* Gloss(char32_t reading, char32_t hanja) const;
    std::optional<int> Strokes(char32_t hanja) const;
    std::optional<int> RadicalEntry(char32_t hanja) const;
    bool IsCustomaryReading(char32_t syllable, char32_t hanja) const;
    // The customary readings as (syllable, hanja), in row order, and whether a row marks the
    // reading as one of the character's own ("+").
    const std::vector<std::pair<char32_t, char32_t>>& CustomaryReadings() const {
        return customary_;
    }
    bool IsOwnReading(char32_t syllable, char32_t hanja) const;
    bool IsAllowedWord(const std::u32string& word, const std::u32string& form) const;
    // The form the Korean lists write for hanja, or hanja itself.
    char32_t ListForm(char32_t hanja) const;

  private:
    std::vector<CorrectionRow> rows_;
    std::map<std::pair<char32_t, char32_t>, std::u32string> glosses_;
    std::map<char32_t, int> strokes_;
    std::map<char32_t, int> radicals_;
    std::map<std::pair<char32_t, char32_t>, bool> readings_;  // true: a reading of its own
    std::vector<std::pair<char32_t, char32_t>> customary_;
    std::map<std::pair<std::u32string, std::u32string>, bool> words_;
    std::map<char32_t, char32_t> variants_;
};

}  // namespace soldaon::builder
