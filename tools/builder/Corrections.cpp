// SPDX-License-Identifier: MIT
#include "tools/builder/Corrections.h"

#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Generated at configure time from data/corrections.tsv.
#include "CorrectionsData.inc"

// Turns the tab-separated corrections text into lookup tables and answers lookups from them. Parse
// goes row by row, checks each row by the rules of its kind and files it in that kind's map,
// keeping the whole row in rows_ as well; the lookups then only search those maps. Parsing is all
// or nothing: a bad row empties the object, so no lookup sees half a table. Builtin parses the
// compiled-in text once and shares the result.
bool IsSyllable(const std::u32string& s) {
    return s.size() == 1 && IsHangulSyllable(s[0]);
}

}  // namespace

bool Corrections::Parse(std::string_view text, std::string* error) {
    *this = Corrections();
    // Counts blank and comment lines too, so an error names the line as an editor shows it.
    int lineNumber = 0;
    for (std::string_view line : Split(text, '\n')) {
        ++lineNumber;
        // Split cuts at the line feed alone, so in a text with CRLF endings a blank line would
        // still hold a carriage return and be taken for a row.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& what) {
            *error = "corrections line " + std::to_string(lineNumber) + ": " + what;
            *this = Corrections();
            return false;
        };
        std::vector<std::string_view> cols = Split(line, '\t');
        if (cols.size() != 5) return fail("expected 5 columns");
        CorrectionRow row{std::string(cols[0]), DecodeUtf8(cols[1]), DecodeUtf8(cols[2]),
                          DecodeUtf8(cols[3]), std::string(Trim(cols[4]))};
        if (row.comment.empty()) return fail("a row needs its comment");
        const bool oneHanja = row.hanja.size() == 1 && IsIdeograph(row.hanja[0]);
        bool fresh = true;
        if (row.kind == "gloss") {
            if (!IsSyllable(row.key) || !oneHanja || row.value.empty())
                return fail("bad gloss row");
            fresh = glosses_.emplace(std::pair{row.key[0], row.hanja[0]}, row.value).second;
        } else if (row.kind == "strokes" || row.kind == "radical") {
            std::optional<int> n = ParseInt(EncodeUtf8(row.value));
            if (!oneHanja || !n || *n < 0) return fail("bad " + row.kind + " row");
            auto& map = row.kind == "strokes" ? strokes_ : radicals_;
            fresh = map.emplace(row.hanja[0], *n).second;
        } else if (row.kind == "reading") {
            const bool own = row.value == U"+";
            if (!IsSyllable(row.key) || !oneHanja || (!own && row.value != U"-")) {
                return fail("bad reading row");
            }
            // The sign is the value and not part of the key, so a "+" row and a "-" row for the
            // same pair count as duplicates.
            fresh = readings_.emplace(std::pair{row.key[0], row.hanja[0]}, own).second;
            if (fresh) customary_.emplace_back(row.key[0], row.hanja[0]);
        } else if (row.kind == "word") {
            // One hanja per syllable: a word of three syllables needs a form of three characters.
            if (row.key.size() < 2 || row.key.size() != row.hanja.size()) {
                return fail("bad word row");
            }
            fresh = words_.emplace(std::pair{row.key, row.hanja}, true).second;
        } else if (row.kind == "variant") {
            if (!oneHanja || row.value.size() != 1 || !IsIdeograph(row.value[0])) {
                return fail("bad variant row");
            }
            fresh = variants_.emplace(row.hanja[0], row.value[0]).second;
        } else {
            return fail("unknown kind " + row.kind);
        }
        // emplace leaves an existing entry alone and reports false, so a repeated key ends the
        // parse instead of overwriting the first row.
        if (!fresh) return fail("a second row for the same decision");
        // Moved from last, once the maps have taken their copies.
        rows_.push_back(std::move(row));
    }
    return true;
}

const Corrections& Corrections::Builtin() {
    static const Corrections table = [] {
        Corrections t;
        std::string error;
        t.Parse(kCorrections, &error);  // empty on a fault; a test parses it and reports
        return t;
    }();
    return table;
}

std::string_view Corrections::BuiltinText() {
    return kCorrections;
}

// The pointer leads into the map, so it holds only until this object is parsed again, assigned or
// destroyed.
const std::u32string* Corrections::Gloss(char32_t reading, char32_t hanja) const {
    auto it = glosses_.find({reading, hanja});
    return it == glosses_.end() ? nullptr : &it->second;
}

std::optional<int> Corrections::Strokes(char32_t hanja) const {
    auto it = strokes_.find(hanja);
    if (it == strokes_.end()) return std::nullopt;
    return it->second;
}

std::optional<int> Corrections::RadicalEntry(char32_t hanja) const {
    auto it = radicals_.find(hanja);
    if (it == radicals_.end()) return std::nullopt;
    return it->second;
}

// True for both signs, where IsOwnReading is true for "+" alone.
bool Corrections::IsCustomaryReading(char32_t syllable, char32_t hanja) const {
    return readings_.count({syllable, hanja}) != 0;
}

bool Corrections::IsOwnReading(char32_t syllable, char32_t hanja) const {
    auto it = readings_.find({syllable, hanja});
    return it != readings_.end() && it->second;
}

bool Corrections::IsAllowedWord(const std::u32string& word, const std::u32string& form) const {
    return words_.count({word, form}) != 0;
}

// Looks up a single step: with rows A to B and B to C, A gives B.
char32_t Corrections::ListForm(char32_t hanja) const {
    auto it = variants_.find(hanja);
    return it == variants_.end() ? hanja : it->second;
}

}  // namespace soldaon::builder
