// SPDX-License-Identifier: MIT
#include "tools/builder/Text.h"

#include <charconv>

#include "platform/Utf8.h"

namespace soldaon::builder {

// Splits, trims and parses source text, and converts between UTF-8, code points and UTF-16, going
// through UTF-16 in both directions. Split and Trim return views into their argument, which must
// outlive them. Split keeps empty parts: "a\n" split at the newline gives "a" and an empty part,
// and empty text gives one empty part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string_view Trim(std::string_view text) {
    const char* spaces = " \t\r\n";
    size_t first = text.find_first_not_of(spaces);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    if (text.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test rejects trailing characters such as the "x" of "12x"; a number too large for
    // int arrives as an error code and also gives nullopt.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<char32_t> ParseCodePoint(std::string_view text) {
    if (text.size() > 2 && text[0] == 'U' && text[1] == '+') text.remove_prefix(2);
    // The length is tested after the prefix is gone, and six hex digits at most cannot overflow
    // the 32-bit value.
    if (text.size() < 4 || text.size() > 6) return std::nullopt;
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size() || value > 0x10FFFF) {
        return std::nullopt;
    }
    return static_cast<char32_t>(value);
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u16string wide = Utf8ToUtf16(text);
    std::u32string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D840 DC0B gives 0x10000 + (0x40 << 10) + 0x0B = 0x2000B.
            // A surrogate without its partner is passed through as it is.
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(c);
    }
    return out;
}

std::u16string ToUtf16(std::u32string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // The reverse split: 0x2000B becomes 0x1000B, whose upper bits 0x40 give D840 and
            // lower ten bits 0x0B give DC0B.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c > 0x10FFFF ? 0xFFFD : c));
        }
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    return Utf16ToUtf8(ToUtf16(text));
}

std::string EncodeUtf8(char32_t c) {
    return EncodeUtf8(std::u32string_view(&c, 1));
}

bool IsIdeograph(char32_t c) {
    // The last range takes planes 2 and 3 whole, so unassigned code points there count as
    // ideographs too.
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace soldaon::builder
