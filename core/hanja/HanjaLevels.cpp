// SPDX-License-Identifier: MIT
#include "core/hanja/HanjaLevels.h"

#include <cstdlib>

#include "core/app/Settings.h"
#include "store/DbTable.h"

namespace soldaon {

namespace {

// A year of four digits, or 0 for an empty text; -1 for anything else.
int YearOf(const std::string& text) {
    if (text.empty()) return 0;
    if (text.size() != 4) return -1;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
    }
    return std::atoi(text.c_str());
}

// The first byte becomes the high half, so bytes B0 A1 give 0xB0A1. Each goes through uint8_t
// first because a signed char of 0x80 or more would sign-extend and spoil the other half. The text
// must hold at least two bytes; both callers check its size beforehand.
uint16_t CodeOf(std::string_view bytes) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 |
                                 static_cast<uint8_t>(bytes[1]));
}

}  // namespace

bool HanjaLevels::Load(const std::u16string& installDir) {
    levels_.clear();
    using Schema = HanjaLevelsSchema;
    DbTable table(DictionaryPath(installDir, kFileName), Schema::kFieldCount);
    if (!Schema::kRecord.DeclareIn(table) || table.OpenReadOnly() != 0) return false;
    // Written once with no free slot: the records fill the slots after the header.
    const int64_t slots = static_cast<int64_t>(table.RecCount());
    const int64_t end = DbTable::kHeaderSize + slots * table.RecSize();
    // With no free slot, the free head is the offset just past the last record. Any other value
    // rejects the table, since the loop below takes every slot for a live record.
    bool ok = table.FreeHead() == end;
    for (int64_t i = 0; ok && i < slots; ++i) {
        ok = table.GotoRec(static_cast<int32_t>(DbTable::kHeaderSize + i * table.RecSize())) == 0;
        if (!ok) break;
        const std::string code = table.Field(Schema::kHanja)->GetText();
        const int education = YearOf(table.Field(Schema::kEducationList)->GetText());
        const int names = YearOf(table.Field(Schema::kNameList)->GetText());
        // The size test stands first because CodeOf reads two bytes unchecked. emplace reports
        // false for a code already present, so a duplicate fails the whole load.
        ok = code.size() == 2 && education >= 0 && names >= 0 &&
             levels_.emplace(CodeOf(code), HanjaLevel{education, names}).second;
    }
    table.Close();
    if (!ok) levels_.clear();
    return ok;
}

std::optional<HanjaLevel> HanjaLevels::Of(std::string_view hanja) const {
    if (hanja.size() != 2) return std::nullopt;
    auto it = levels_.find(CodeOf(hanja));
    if (it == levels_.end()) return std::nullopt;
    return it->second;
}

}  // namespace soldaon
