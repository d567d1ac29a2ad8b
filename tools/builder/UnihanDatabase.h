// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The fields of the Unihan database that the build uses, read from the Debian package's
// compressed files (Unihan_Readings, _IRGSources, _RadicalStrokeCounts, _OtherMappings).
// Values are kept as the database writes them (UTF-8); the users parse what they need.
namespace soldaon::builder {

enum class UnihanField : uint8_t {
    kHangul,                // Korean readings with their source marks: "낙:0 락:0E"
    kDefinition,            // English definition
    kIrgKSource,            // "K0-6445": row and cell in the Korean standard set
    kRsUnicode,             // "75.11": radical and remaining strokes
    kRsKangXi,              // the same as the Kangxi dictionary gives them
    kTotalStrokes,          // "15"
    kCompatibilityVariant,  // "U+6A02" for a compatibility ideograph
    kKoreanEducationHanja,  // year of the Korean basic education list
    kKoreanName,            // year of the Korean list of hanja for personal names
    kKorean,                // Korean readings in romanization: "PHOL"
    kCount,
};

class UnihanDatabase {
  public:
    // Reads the four files under directory (for example /usr/share/unicode). False with
    // *error set when a file is missing or damaged.
    bool Load(const std::string& directory, std::string* error);

    // Parses the text of one Unihan file ("U+XXXX<TAB>kField<TAB>value" lines, "#" comments)
    // and keeps the fields above. Lines of other fields are skipped; a malformed line of a
    // kept field makes it return false with *error set.
    bool AddText(std::string_view text, std::string* error);

    // The value of field for character c, or an empty view when the database has none.
    std::string_view Get(char32_t c, UnihanField field) const;
    // The characters that have field, in code point order.
    std::vector<char32_t> CharactersWith(UnihanField field) const;

    // The character the Korean standard set (KS X 1001) holds at code page 949 code
    // (lead byte high): the one whose kIRG_KSource is K0-(code - 0x8080).
    std::optional<char32_t> CharacterOfKs0(uint16_t code) const;

  private:
    using FieldMap = std::unordered_map<char32_t, std::string>;
    std::array<FieldMap, static_cast<size_t>(UnihanField::kCount)> fields_;
    std::unordered_map<uint16_t, char32_t> ks0_;
};

}  // namespace soldaon::builder
