// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The CJK compatibility ideographs (U+F900 to U+FAFF) are second codes of unified
// ideographs: code page 949 gives a character one code per reading, and its codes after the
// first decode to compatibility ideographs (樂 read 낙 is U+F914, the same character as
// U+6A02). Unicode's canonical decomposition maps each back to its unified ideograph; these
// functions apply that mapping, which is what normalisation to NFC does to such a character.
namespace soldaon {

// The unified ideograph of a compatibility ideograph of the basic plane; any other code
// unit unchanged.
char16_t UnifiedIdeograph(char16_t c);

// The text with every compatibility ideograph replaced by its unified ideograph.
std::u16string UnifiedIdeographs(std::u16string_view text);

}  // namespace soldaon
