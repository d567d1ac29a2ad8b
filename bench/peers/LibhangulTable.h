// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace soldaon::bench {

// The rows of libhangul's hanja table (/usr/share/libhangul/hanja/hanja.txt: lines
// "reading:hanja:description", "#" comments) that the dictionaries of this project can hold.
//
// Words: 2 to 7 Hangul syllables written with one hanja per syllable, word, form and
// description all in code page 949, the memo text (form, "@", description) within 511 bytes.
// Characters: one Hangul syllable and one hanja, both in code page 949; each (reading, hanja)
// pair once, with the description of its first line as its gloss.
// Rows keep the order of the file.
class LibhangulTable {
  public:
    static constexpr const char* kDefaultPath = "/usr/share/libhangul/hanja/hanja.txt";

    struct Word {
        std::u16string word;
        std::u16string form;
        std::u16string explanation;
    };
    struct Character {
        std::u16string reading;
        std::u16string hanja;
        std::u16string gloss;
    };

    // False when the file cannot be read.
    bool Load(const std::string& path = kDefaultPath);

    const std::vector<Word>& Words() const { return words_; }
    const std::vector<Character>& Characters() const { return characters_; }

  private:
    std::vector<Word> words_;
    std::vector<Character> characters_;
};

}  // namespace soldaon::bench
