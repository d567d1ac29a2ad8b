// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/builder/DecompositionTable.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/MeaningComposer.h"
#include "tools/builder/RadicalForms.h"
#include "tools/builder/StandardHanja.h"
#include "tools/builder/UnihanDatabase.h"

// The records of the hanja dictionary, made from the sources: one per hanja of code page 949
// (4,888) with the reading its place in the code order gives it, and the few records for a
// further reading that the reading page offers and no standard code has (闖 read 츰, 乶 read
// 폴).
//
// Records are ordered by reading (the code order's), and within a reading by how common the
// hanja is, libhangul's order of the reading's characters (韓 漢 寒 … under 한), the commonest
// first; characters the table does not list under the reading follow in code order. This is
// the order the pages list them in (DictionaryWriter lays the records out so), and an index
// rebuilt from the table keeps it.
//
// Every record's texts are in code page 949 and fit their fields: a reading of one syllable,
// the hanja's own two bytes, a radical index 0 to 233, stroke counts of at most two digits,
// and a meaning text of at most 255 bytes with its "@".
namespace soldaon::builder {

struct HanjaRecord {
    char32_t reading = 0;
    uint16_t code = 0;  // the hanja's two bytes, lead byte high
    int radical = 0;
    int remaining = 0;
    int total = 0;
    std::string meaning;   // code page 949: gloss, "@", explanation
    std::u32string gloss;  // the gloss the meaning begins with
    int rank = -1;         // libhangul's place of the hanja among the reading's; -1 unlisted
    bool extra = false;    // a further reading's record, beside the code's own
    // Unihan's years of the Korean lists the character is on, empty when on none: basic
    // education (kKoreanEducationHanja, "2007") and personal names (kKoreanName, "2015").
    std::string educationList;
    std::string nameList;

    char32_t sourceChar = 0;  // the Unihan character of the code
    char32_t unified = 0;     // its unified form
};

// A gloss a rule of the meaning composer changed from the source's first gloss.
struct GlossFixRecord {
    char32_t reading = 0;
    char32_t unified = 0;
    std::u32string source;
    std::u32string gloss;
    GlossFix fix = GlossFix::kNone;
};

struct HanjaSources {
    const UnihanDatabase& unihan;
    const HanjaTableFile& table;
    const DecompositionTable& decompositions;
    const RadicalForms& forms;
};

class HanjaCatalog {
  public:
    bool Build(const HanjaSources& sources, std::string* error);

    const std::vector<HanjaRecord>& records() const { return records_; }
    const StandardHanja& standard() const { return standard_; }

    // Records of a unified character, in code order; empty for a character outside the set.
    const std::vector<size_t>& RecordsOf(char32_t unified) const;

    // Number of distinct readings of the standard codes (473 with the Debian sources).
    size_t StandardReadingCount() const;
    // Number of distinct readings of all records, the further readings' included (475: 츰
    // and 폴).
    size_t ReadingCount() const;
    // Number of records made for a further reading of a character that no code gives (否 비,
    // 帥 솔, …), beside those for 츰 and 폴.
    size_t FurtherReadingCount() const { return furtherReadings_; }
    // The glosses a rule changed, in record order before the sort by commonness.
    const std::vector<GlossFixRecord>& GlossFixes() const { return glossFixes_; }

  private:
    StandardHanja standard_;
    std::vector<HanjaRecord> records_;
    std::map<char32_t, std::vector<size_t>> byUnified_;
    size_t furtherReadings_ = 0;
    std::vector<GlossFixRecord> glossFixes_;
};

}  // namespace soldaon::builder
