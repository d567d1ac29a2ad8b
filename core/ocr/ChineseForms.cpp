// SPDX-License-Identifier: MIT
#include "core/ocr/ChineseForms.h"

#include <string_view>
#include <unordered_map>

#include "core/hanja/HanjaCodes.h"
#include "platform/Utf8.h"

namespace soldaon {
namespace {

#include "OcrFormData.inc"

// Maps a character to the form used for it in Korean text, first through an embedded table of
// tab-separated rows and then through the character's variants. The rows are parsed into a hash
// map that KoreanForm keeps for later calls.
std::unordered_map<char32_t, char32_t> ParseRows() {
    std::unordered_map<char32_t, char32_t> forms;
    size_t start = 0;
    while (start < kOcrFormRows.size()) {
        size_t end = kOcrFormRows.find('\n', start);
        if (end == std::string_view::npos) end = kOcrFormRows.size();
        const std::string_view row = kOcrFormRows.substr(start, end - start);
        start = end + 1;
        if (row.empty() || row.front() == '#') continue;
        const size_t tab = row.find('\t');
        if (tab == std::string_view::npos) continue;
        const std::u32string from = CodePoints(Utf8ToUtf16(row.substr(0, tab)));
        const std::u32string to = CodePoints(Utf8ToUtf16(row.substr(tab + 1)));
        // Both sides must be exactly one code point, or the row is skipped. emplace keeps the
        // first row for a repeated character.
        if (from.size() == 1 && to.size() == 1) forms.emplace(from[0], to[0]);
    }
    return forms;
}

}  // namespace

char32_t KoreanForm(char32_t c) {
    // Parsed once, on the first call; initialisation of a local static is thread-safe.
    static const std::unordered_map<char32_t, char32_t> kForms = ParseRows();
    const auto found = kForms.find(c);
    if (found != kForms.end()) return found->second;
    const std::vector<char32_t> variants = VariantsOf(c);
    // A character with neither a row nor a variant comes back unchanged.
    return variants.empty() ? c : variants.front();
}

}  // namespace soldaon
