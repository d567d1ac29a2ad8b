// SPDX-License-Identifier: MIT
#include "bench/peers/LibhangulTable.h"

#include <fstream>
#include <set>
#include <string_view>
#include <utility>

#include "platform/CodePage949.h"
#include "platform/Utf8.h"

namespace soldaon::bench {

namespace {

// Reads the hanja table line by line and sorts the usable rows into single characters and words.
// Load splits each line at its first two colons, converts the parts to UTF-16 and drops, without
// an error, a row that fails a test of script, length or code page. Only characters are checked
// for duplicates; repeated word rows are kept.
bool IsSyllable(char16_t c) {
    return c >= 0xAC00 && c <= 0xD7A3;
}

bool IsHanja(char16_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF);
}

bool AllOf(std::u16string_view text, bool (*test)(char16_t)) {
    for (char16_t c : text) {
        if (!test(c)) return false;
    }
    return !text.empty();
}

// Every character in the code page, each Hangul syllable and hanja as a two-byte code.
bool InCodePage(std::u16string_view text) {
    return cp949::CanEncode(text);
}

}  // namespace

bool LibhangulTable::Load(const std::string& path) {
    std::ifstream in(path);
    // A failed open returns before the clearing, so rows loaded earlier survive it.
    if (!in) return false;
    words_.clear();
    characters_.clear();
    std::set<std::pair<std::u16string, std::u16string>> seen;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t first = line.find(':');
        // A line with fewer than two colons is skipped; any further colons stay in the
        // description.
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos) continue;
        std::u16string key = Utf8ToUtf16(std::string_view(line).substr(0, first));
        std::u16string value =
            Utf8ToUtf16(std::string_view(line).substr(first + 1, second - first - 1));
        std::u16string comment = Utf8ToUtf16(std::string_view(line).substr(second + 1));
        if (!AllOf(key, IsSyllable) || !AllOf(value, IsHanja) || key.size() != value.size()) {
            continue;
        }
        if (!InCodePage(key) || !InCodePage(value) || !InCodePage(comment)) continue;
        if (key.size() == 1) {
            if (seen.insert({key, value}).second) {
                characters_.push_back({std::move(key), std::move(value), std::move(comment)});
            }
            continue;
        }
        if (key.size() > 7) continue;
        // Seven hanja take 14 bytes and the "@" one, which leaves 496 for the description.
        if (cp949::EncodedLength(value) + 1 + cp949::EncodedLength(comment) > 511) continue;
        words_.push_back({std::move(key), std::move(value), std::move(comment)});
    }
    return true;
}

}  // namespace soldaon::bench
