// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

// The words of a hunspell dictionary (Debian's hunspell-ko: /usr/share/hunspell/ko.dic), a
// standard-language word list the build asks whether a reading is a word of Korean. The
// file's first line is the number of entries; each further line is a word, then "/" and its
// affix flags. hunspell-ko writes its words in conjoining jamo (NFD); they are composed into
// syllables here. A verb or adjective made with 하다 or 되다 (학습하다) also counts its noun
// (학습).
namespace soldaon::builder {

class HunspellWords {
  public:
    // False with *error set when the file cannot be read or holds no word.
    bool Load(const std::string& path, std::string* error);
    void Parse(std::string_view text);

    bool Knows(const std::u32string& word) const { return words_.count(word) != 0; }
    size_t size() const { return words_.size(); }

    // Conjoining jamo (initial, medial and optional final) composed into Hangul syllables;
    // any other character is kept as it is.
    static std::u32string Compose(std::u32string_view text);

  private:
    std::unordered_set<std::u32string> words_;
};

}  // namespace soldaon::builder
