// SPDX-License-Identifier: MIT
#include "core/hanja/HanjaCodes.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/hanja/UnifiedIdeograph.h"
#include "platform/Utf8.h"

namespace soldaon {

namespace {

#include "HanjaCodeData.inc"

constexpr char32_t kFirstCompatibility = 0xF900;
constexpr char32_t kLastCompatibility = 0xFAFF;

// Walks the rows of a table "KEY<TAB>VALUE VALUE ...", skipping "#" comment lines.
template <typename Row>
void ForEachRow(std::string_view rows, Row row) {
    while (!rows.empty()) {
        // A last line without a newline gives npos, which min turns into the remaining length.
        const size_t end = std::min(rows.find('\n'), rows.size());
        const std::string_view line = rows.substr(0, end);
        // The cap matters on that last line, where end + 1 would pass the end of the view.
        rows.remove_prefix(std::min(end + 1, rows.size()));
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const std::u32string key = CodePoints(Utf8ToUtf16(line.substr(0, tab)));
        std::u32string values;
        for (char32_t c : CodePoints(Utf8ToUtf16(line.substr(tab + 1)))) {
            if (c != U' ') values += c;
        }
        // A row counts only when its key is one code point and at least one value is left after
        // dropping the spaces.
        if (key.size() == 1 && !values.empty()) row(key[0], values);
    }
}

// Built on the first call, and only once even when threads race, as the language guarantees for a
// local static. The map is never deleted, so references to it stay valid until the program ends.
const std::unordered_map<char32_t, std::u32string>& VariantTable() {
    static const auto* table = [] {
        auto* map = new std::unordered_map<char32_t, std::u32string>();
        ForEachRow(kVariantRows,
                   [&](char32_t key, const std::u32string& values) { (*map)[key] = values; });
        return map;
    }();
    return *table;
}

}  // namespace

bool IsHanjaCode(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= kFirstCompatibility && c <= kLastCompatibility) || (c >= 0x20000 && c <= 0x3134F);
}

bool IsHangulSyllable(char32_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}

// The lookup takes a 16-bit code, so anything from 0x10000 up is passed through; the cast would
// otherwise cut 0x20000 down to 0.
char32_t Unified(char32_t c) {
    return c < 0x10000 ? UnifiedIdeograph(static_cast<char16_t>(c)) : c;
}

std::u16string UnifiedText(std::u16string_view text) {
    std::u16string out;
    for (char32_t c : CodePoints(text)) out += ToUtf16(Unified(c));
    return out;
}

std::vector<char32_t> VariantsOf(char32_t c) {
    const auto& table = VariantTable();
    const auto it = table.find(c);
    if (it == table.end()) return {};
    return std::vector<char32_t>(it->second.begin(), it->second.end());
}

std::u32string CodePoints(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The bound on i + 1 keeps a high surrogate at the very end from reading past the text.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // For D840 DC00 this is 0x10000 + (0x40 << 10) + 0 = 0x20000.
            out += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The inverse of CodePoints: 0x20000 leaves v = 0x10000, whose upper bits give D840 and lower ten
// bits DC00. Expects c to be at most 0x10FFFF.
std::u16string ToUtf16(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    const char32_t v = c - 0x10000;
    return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

}  // namespace soldaon
