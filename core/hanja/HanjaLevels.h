// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/DictionaryFiles.h"
#include "store/RecordSchema.h"

// The lists of Korean hanja each code of the hanja dictionary is on, read from the side table
// HanjaLevels.dat in the installation directory: the basic education list (1,800 hanja) and
// the list for personal names. The hanja dictionary's own records stay as the pages read them;
// a page that shows or filters by these lists reads them here.
//
// HanjaLevels.dat is a table of one record per code, in code order, with no free slot:
// field 0 the code's two bytes (text of width 3), field 1 the year of the basic education
// list it is on, field 2 the year of the list for personal names (texts of width 5, empty
// when it is on none).
//
// Load reads the whole table once and closes it; afterwards the object holds the codes'
// lists and no file.
namespace soldaon {

// The record of HanjaLevels.dat, declared the same way by the builder that writes it and the
// reader below.
struct HanjaLevelsSchema {
    enum Field : int {
        kHanja = 0,      // the code's two bytes
        kEducationList,  // "2007" or empty
        kNameList,       // "2015", "2018" or empty
        kFieldCount
    };
    static constexpr FieldSpec kFields[kFieldCount] = {
        {FieldType::kText, 3}, {FieldType::kText, 5}, {FieldType::kText, 5}};
    static constexpr RecordSchema kRecord{kFields};
};

struct HanjaLevel {
    int educationList = 0;  // year of the basic education list, 0 when not on it
    int nameList = 0;       // year of the list for personal names, 0 when not on it

    bool IsBasicEducation() const { return educationList != 0; }
    bool IsForNames() const { return nameList != 0; }
};

class HanjaLevels {
  public:
    static constexpr const char16_t* kFileName = dictionary_files::kHanjaLevels.entry;

    // Reads installDir's HanjaLevels.dat (installDir as DictionaryPath takes it). False when
    // the file is missing or is not such a table; the object is then empty.
    bool Load(const std::u16string& installDir);

    // The lists of the code whose two code page 949 bytes are hanja; nullopt for a code the
    // table does not hold.
    std::optional<HanjaLevel> Of(std::string_view hanja) const;

    size_t size() const { return levels_.size(); }

  private:
    std::map<uint16_t, HanjaLevel> levels_;
};

}  // namespace soldaon
