// SPDX-License-Identifier: MIT
#include "tools/builder/StandardHanja.h"

#include "platform/CodePage949.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

// Walks the hanja block of code page 949 in code order and joins each code's system decoding with
// the Unihan character filed there and its unified form. The Unihan data must be loaded before
// Build, as missing entries are not errors: the system character, or the character itself, stands
// in.
char32_t StandardHanja::Unify(const UnihanDatabase& unihan, char32_t c) {
    std::optional<char32_t> v = ParseCodePoint(unihan.Get(c, UnihanField::kCompatibilityVariant));
    return v ? *v : c;
}

bool StandardHanja::Build(const UnihanDatabase& unihan, std::string* error) {
    codes_.clear();
    codes_.reserve(kCount);
    // 52 lead bytes times 94 trail bytes give the 4,888 codes, in ascending order because the lead
    // byte is the outer loop.
    for (int lead = kFirstLead; lead <= kLastLead; ++lead) {
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            const uint8_t bytes[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
            std::u16string decoded = cp949::Decode(bytes, 2);
            StandardHanjaCode c;
            c.code = static_cast<uint16_t>((lead << 8) | trail);
            if (decoded.size() != 1 || decoded[0] == cp949::kReplacement) {
                *error = "code page 949 does not decode code " + std::to_string(c.code);
                codes_.clear();
                return false;
            }
            c.systemChar = decoded[0];
            std::optional<char32_t> source = unihan.CharacterOfKs0(c.code);
            c.sourceChar = source ? *source : c.systemChar;
            c.unified = Unify(unihan, c.sourceChar);
            codes_.push_back(c);
        }
    }
    return true;
}

}  // namespace soldaon::builder
