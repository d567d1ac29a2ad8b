// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/builder/UnihanDatabase.h"

// The 4,888 hanja of code page 949: the two-byte codes with lead bytes 0xCA to 0xFD and
// trail bytes 0xA1 to 0xFE, in code order. For each code it keeps three characters:
// - systemChar: what the system's own conversion (platform/CodePage949) decodes the code to,
//   the character the program shows;
// - sourceChar: the character Unihan files under this place of the Korean standard set
//   (kIRG_KSource K0), whose data the build uses. The two differ where the system's
//   conversion and Unihan disagree (0xD2AB, 0xE7E6);
// - unified: sourceChar's unified ideograph when it is a compatibility ideograph (the form
//   libhangul's table and the decomposition table write), else sourceChar itself.
namespace soldaon::builder {

struct StandardHanjaCode {
    uint16_t code = 0;  // lead byte high
    char16_t systemChar = 0;
    char32_t sourceChar = 0;
    char32_t unified = 0;
};

class StandardHanja {
  public:
    static constexpr int kCount = 4888;
    static constexpr uint8_t kFirstLead = 0xCA;
    static constexpr uint8_t kLastLead = 0xFD;
    static constexpr uint8_t kFirstTrail = 0xA1;
    static constexpr uint8_t kLastTrail = 0xFE;

    // Fails when a code does not decode to one character.
    bool Build(const UnihanDatabase& unihan, std::string* error);

    const std::vector<StandardHanjaCode>& codes() const { return codes_; }

    // The unified ideograph of c (its kCompatibilityVariant), or c itself.
    static char32_t Unify(const UnihanDatabase& unihan, char32_t c);

  private:
    std::vector<StandardHanjaCode> codes_;
};

}  // namespace soldaon::builder
