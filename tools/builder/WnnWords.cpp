// SPDX-License-Identifier: MIT
#include "tools/builder/WnnWords.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/builder/StandardHanja.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Accepts compatibility ideographs as well, since Parse unifies them afterwards. Ideographs beyond
// the BMP are refused, and one such character drops the whole pair.
bool IsHanja(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x3400 && c <= 0x4DBF);
}

}  // namespace

bool WnnWords::Load(const std::string& path, const UnihanDatabase& unihan, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // Streaming a buffer that yields no characters sets the fail bit, so an empty file also ends
    // here and not at the pairs_ check below.
    if (!file || !(text << file.rdbuf())) {
        *error = "cannot read the second word list " + path;
        return false;
    }
    Parse(text.str(), unihan);
    if (pairs_.empty()) {
        *error = "no hanja words in " + path;
        return false;
    }
    return true;
}

void WnnWords::Parse(std::string_view text, const UnihanDatabase& unihan) {
    // A second call replaces the earlier pairs instead of adding to them.
    pairs_.clear();
    for (std::string_view line : Split(text, '\n')) {
        if (line.empty() || line[0] == '\\') continue;
        std::vector<std::string_view> fields;
        for (std::string_view f : Split(line, '\t')) {
            if (!Trim(f).empty()) fields.push_back(Trim(f));
        }
        if (fields.size() < 2) continue;
        const std::u32string reading = DecodeUtf8(fields[0]);
        std::u32string form = DecodeUtf8(fields[1]);
        // Both strings are code points by now, so size() counts syllables and hanja, not UTF-8
        // bytes.
        if (reading.size() < WordCollector::kMinSyllables ||
            reading.size() > WordCollector::kMaxSyllables || form.size() != reading.size() ||
            !std::all_of(reading.begin(), reading.end(), IsHangulSyllable) ||
            !std::all_of(form.begin(), form.end(), IsHanja)) {
            continue;
        }
        // WordRecord::unifiedForm is built with the same Unify, so Compare can match the forms
        // directly. Lines that differ only in a compatibility form become one pair in the set.
        for (char32_t& c : form) c = StandardHanja::Unify(unihan, c);
        pairs_.insert({reading, form});
    }
}

// Each pair falls in exactly one of the three groups, so same + readOther + formAbsent equals
// pairs. The exact match has to be tested first, because a pair that matches also has its form in
// forms.
WnnComparison WnnWords::Compare(const std::vector<WordRecord>& words) const {
    std::set<std::pair<std::u32string, std::u32string>> ours;
    std::set<std::u32string> forms;
    for (const WordRecord& w : words) {
        ours.insert({w.reading, w.unifiedForm});
        forms.insert(w.unifiedForm);
    }
    WnnComparison c;
    for (const auto& pair : pairs_) {
        ++c.pairs;
        if (ours.count(pair) != 0) {
            ++c.same;
        } else if (forms.count(pair.second) != 0) {
            ++c.readOther;
        } else {
            ++c.formAbsent;
        }
    }
    return c;
}

}  // namespace soldaon::builder
