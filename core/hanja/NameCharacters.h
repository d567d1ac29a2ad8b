// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app/DictionaryFiles.h"

// The hanja allowed in Korean personal names, read from the side table NameHanja.txt in the
// installation directory: the basic education list and the list for personal names, most of
// whose characters lie beyond code page 949 and so beyond the hanja dictionary's records.
//
// NameHanja.txt is UTF-8: a "#" head line, then one line per character in code point order,
//   character<TAB>readings<TAB>glosses<TAB>strokes<TAB>remaining strokes<TAB>radical entry
//   <TAB>radical name<TAB>basic education year<TAB>name-list year
// readings and glosses comma-separated and of the same count (a gloss may be empty), the
// radical entry 0 to 233 of the radical table, each year empty when the character is not on
// that list. docs/file-formats.md gives the layout with the others.
namespace soldaon {

struct NameCharacter {
    char32_t character = 0;
    std::vector<std::u16string> readings;
    std::vector<std::u16string> glosses;  // one per reading, possibly empty
    int total = 0;
    int remaining = 0;
    int radical = 0;  // radical table entry
    std::u16string radicalName;
    int educationList = 0;  // year of the basic education list, 0 when not on it
    int nameList = 0;       // year of the list for personal names, 0 when not on it
};

class NameCharacters {
  public:
    static constexpr const char16_t* kFileName = dictionary_files::kNameHanja.entry;

    // Reads installDir's NameHanja.txt. False when it is missing or a line is malformed; the
    // object is then empty.
    bool Load(const std::u16string& installDir);
    // Reads the text of such a file; false (and empty) when a line is malformed.
    bool Parse(std::string_view text);

    // In code point order.
    const std::vector<NameCharacter>& characters() const { return characters_; }
    // The character c, or null when the table does not hold it.
    const NameCharacter* Find(char32_t c) const;

  private:
    std::vector<NameCharacter> characters_;
};

// "인명용 한자 (교육용 기초 한자)", "인명용 한자 (인명용 추가 한자 2015)": how a card says that a
// character may be written in a name and which list allows it; empty for neither list.
std::u16string NameListText(int educationList, int nameList);

}  // namespace soldaon
