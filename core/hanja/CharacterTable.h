// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Every record of the hanja dictionary held in memory, for the lookups that cross the three
// indexes: a character at all its codes, a 훈 or an English word against every record, a word
// read character by character.
//
// Load reads HanjaDic.dat in the order of the reading index HanjaDic1.idx (the order the
// reading page shows, common hanja first within a reading), through the engine, with each
// code's lists from the side table HanjaLevels.dat where the folder has one, and closes
// every file before it returns. The characters of the side table NameHanja.txt that the
// dictionary does not hold join it as supplementary records, one per reading, after the
// dictionary's. The table is then a plain value: no file stays open, and a table that failed
// to load is empty.
namespace soldaon {

struct HanjaRecord {
    std::u16string hanja;        // as stored: a unified or a compatibility ideograph
    char32_t character = 0;      // the unified ideograph behind the code
    std::u16string reading;      // one Hangul syllable
    std::u16string gloss;        // 대표훈: the meaning text before its first "@"
    std::u16string explanation;  // the meaning text after its first "@"
    int radical = 0;             // radical index, 0 to 233
    int remaining = 0;           // remaining strokes
    int total = 0;               // total strokes
    int32_t order = 0;           // place in the reading index
    // The lists the code is on (HanjaLevels.dat): the year of the basic education list and of
    // the list for personal names, 0 when on none or when the dictionary has no such table.
    int educationList = 0;
    int nameList = 0;
    // A character allowed in names that the dictionary does not hold, from the side table
    // NameHanja.txt (core/hanja/NameCharacters.h): no code, no place in any index (order −1),
    // no explanation; the pages never see it, the lookups that read this table do.
    bool supplementary = false;

    // The glosses of the explanation's first part ("즐거울 락, 즐길 락" → 즐거울, 즐길), with
    // the 대표훈 first when it is not among them.
    std::vector<std::u16string> Glosses() const;
    // The English definition: the last " / " part of the explanation when it is written in
    // Latin letters, else empty.
    std::u16string English() const;
};

class CharacterTable {
  public:
    enum class Status { kOk, kTableError, kMemoError, kIndexError, kBadText };

    // Reads every record of the dictionary in installDir. On failure the table is empty.
    Status Load(const std::u16string& installDir);

    const std::vector<HanjaRecord>& records() const { return records_; }
    bool empty() const { return records_.empty(); }

    // The records of the character behind c at all its codes, in reading-index order.
    std::vector<const HanjaRecord*> RecordsOf(char32_t c) const;
    // The records read syllable, in the order the reading page shows them (the reverse of the
    // reading index's), the supplementary ones after them in code point order.
    std::vector<const HanjaRecord*> RecordsRead(std::u16string_view syllable) const;
    // Whether the dictionary holds c (at any code).
    bool Holds(char32_t c) const { return byCharacter_.count(Unify(c)) != 0; }

  private:
    static char32_t Unify(char32_t c);

    std::vector<HanjaRecord> records_;
    std::unordered_map<char32_t, std::vector<size_t>> byCharacter_;
    std::unordered_map<char16_t, std::vector<size_t>> byReading_;  // the dictionary's records
    std::unordered_map<char16_t, std::vector<size_t>> supplementaryByReading_;
    size_t dictionaryRecords_ = 0;  // records_ before the supplementary ones
};

}  // namespace soldaon
