// SPDX-License-Identifier: MIT
#include "tools/builder/StrokeReference.h"

#include <algorithm>

#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Generated at configure time from data/reference-strokes.tsv.
#include "ReferenceStrokesData.inc"

}  // namespace

// Holds stroke counts by character, read either from the tab-separated reference file or from the
// package's JSON table. Each reader replaces the whole map, Count looks characters up in it, and
// Format writes it back out as lines that Parse accepts.
bool StrokeReference::Parse(std::string_view text, std::string* error) {
    counts_.clear();
    int lineNumber = 0;
    for (std::string_view line : Split(text, '\n')) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string_view> cols = Split(line, '\t');
        std::u32string c = cols.size() == 2 ? DecodeUtf8(cols[0]) : std::u32string();
        std::optional<int> n = cols.size() == 2 ? ParseInt(cols[1]) : std::nullopt;
        // The insertion comes last in the chain, so it runs only for a well-formed line; it
        // reports false for a character already present, which makes a duplicate an error too.
        if (c.size() != 1 || !n || *n < 1 || !counts_.emplace(c[0], *n).second) {
            *error = "reference strokes line " + std::to_string(lineNumber) + " is malformed";
            counts_.clear();
            return false;
        }
    }
    return true;
}

bool StrokeReference::ParsePackageJson(std::string_view json, std::string* error) {
    counts_.clear();
    // "key": "digits" pairs; keys and values hold no quote or backslash.
    size_t at = 0;
    while (true) {
        size_t k0 = json.find('"', at);
        if (k0 == std::string_view::npos) break;
        size_t k1 = json.find('"', k0 + 1);
        // A failed search passes npos on to the next position, so the single test of v1 covers a
        // missing quote at any of the three places and ends the scan.
        size_t v0 = k1 == std::string_view::npos ? k1 : json.find('"', k1 + 1);
        size_t v1 = v0 == std::string_view::npos ? v0 : json.find('"', v0 + 1);
        if (v1 == std::string_view::npos) break;
        std::u32string key = DecodeUtf8(json.substr(k0 + 1, k1 - k0 - 1));
        std::string_view value = json.substr(v0 + 1, v1 - v0 - 1);
        // The length of the digit string is the count: a value of "1234" means 4 strokes,
        // whichever digits it holds. Keys of several characters are skipped, and a repeated key
        // keeps its last value.
        if (key.size() == 1 && !value.empty()) counts_[key[0]] = static_cast<int>(value.size());
        at = v1 + 1;
    }
    if (counts_.empty()) {
        *error = "no stroke sequences in the package's table";
        return false;
    }
    return true;
}

const StrokeReference& StrokeReference::Builtin() {
    static const StrokeReference table = [] {
        StrokeReference t;
        std::string error;
        t.Parse(kReferenceStrokes, &error);  // empty on a fault; the build then fails
        return t;
    }();
    return table;
}

std::optional<int> StrokeReference::Count(char32_t c) const {
    auto it = counts_.find(c);
    if (it == counts_.end()) return std::nullopt;
    return it->second;
}

std::string StrokeReference::Format(std::vector<char32_t> characters, std::string_view head) const {
    // std::unique drops only adjacent equals, so the sort is needed for removing duplicates as
    // well as for the order.
    std::sort(characters.begin(), characters.end());
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    std::string out(head);
    for (char32_t c : characters) {
        std::optional<int> n = Count(c);
        if (n) out += EncodeUtf8(c) + "\t" + std::to_string(*n) + "\n";
    }
    return out;
}

}  // namespace soldaon::builder
