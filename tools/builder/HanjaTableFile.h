// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// libhangul's hanja table (hanja.txt): lines "hangul:hanja:description" after a comment
// block of "#" lines. A line whose hanja part is one character gives that character's Korean
// gloss and reading ("가:家:집 가"); a longer one is a word written in hanja.
//
// All texts are kept as code points; lines are kept in file order.
namespace soldaon::builder {

struct HanjaTableLine {
    std::u32string hangul;
    std::u32string hanja;
    std::u32string description;
};

class HanjaTableFile {
  public:
    bool Load(const std::string& path, std::string* error);
    // Parses the file's text. Lines without two ":" are skipped, as libhangul does.
    void Parse(std::string_view text);

    // Every one-character line's description, by (reading, hanja).
    const std::map<std::pair<char32_t, char32_t>, std::vector<std::u32string>>& characters() const {
        return characters_;
    }

    // The lines whose hanja part is more than one character, in file order.
    const std::vector<HanjaTableLine>& words() const { return words_; }

    // Descriptions of the one-character lines (reading, hanja), in file order; empty when the
    // table has no such line.
    const std::vector<std::u32string>& Descriptions(char32_t reading, char32_t hanja) const;

    // The readings under which hanja has one-character lines, in file order, each once.
    const std::vector<char32_t>& Readings(char32_t hanja) const;

    // The place of hanja among the characters of reading, counted from 0 in the order of
    // their first one-character lines (the table lists a reading's characters commonest
    // first: 韓 漢 寒 … under 한); -1 when the table has no line for the pair.
    int Rank(char32_t reading, char32_t hanja) const;

  private:
    std::map<std::pair<char32_t, char32_t>, std::vector<std::u32string>> characters_;
    std::map<char32_t, std::vector<char32_t>> readings_;
    std::map<std::pair<char32_t, char32_t>, int> ranks_;
    std::map<char32_t, int> charactersOfReading_;
    std::vector<HanjaTableLine> words_;
};

}  // namespace soldaon::builder
