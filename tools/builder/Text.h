// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small text functions of the build tool: splitting source lines, reading numbers, and moving
// between UTF-8 (the sources), code points (the work of the tool) and UTF-16 (the system's
// text). Malformed UTF-8 decodes to U+FFFD; nothing throws.
namespace soldaon::builder {

std::vector<std::string_view> Split(std::string_view text, char separator);
std::string_view Trim(std::string_view text);

// A decimal integer with an optional leading "-", the whole text; nullopt otherwise.
std::optional<int> ParseInt(std::string_view text);
// "U+4E00" or "4E00" (4 to 6 hex digits); nullopt otherwise.
std::optional<char32_t> ParseCodePoint(std::string_view text);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
std::string EncodeUtf8(char32_t c);
// Characters beyond the BMP become surrogate pairs.
std::u16string ToUtf16(std::u32string_view text);

inline bool IsHangulSyllable(char32_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}
// CJK unified ideographs (all blocks) and the compatibility ideographs.
bool IsIdeograph(char32_t c);

}  // namespace soldaon::builder
