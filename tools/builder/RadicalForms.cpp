// SPDX-License-Identifier: MIT
#include "tools/builder/RadicalForms.h"

#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Generated at configure time from data/radical-forms.tsv.
#include "RadicalFormsData.inc"

// Turns the tab-separated radical table into two linked views: the entries in table order, and for
// each Kangxi radical the indices of its entries. Parse checks lines into a local list and
// publishes it only once the whole table has passed, then derives the second view from the first.
// EntriesOfKangxi returns references, so its empty answer needs this object of static lifetime.
const std::vector<int> kNoEntries;

}  // namespace

bool RadicalForms::Parse(std::string_view text, std::string* error) {
    entries_.clear();
    // One slot more than there are radicals lets radical numbers 1 to 214 index directly; slot 0
    // stays empty.
    byKangxi_.assign(kKangxiCount + 1, {});
    std::vector<RadicalForm> parsed;
    std::vector<std::string_view> lines = Split(text, '\n');
    int lineNumber = 0;
    for (std::string_view line : lines) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNumber == 1 || line.empty()) continue;  // header, final newline
        std::vector<std::string_view> cols = Split(line, '\t');
        auto fail = [&](const char* what) {
            *error = "radical table line " + std::to_string(lineNumber) + ": " + what;
            entries_.clear();
            return false;
        };
        if (cols.size() != 6) return fail("expected 6 columns");
        RadicalForm form;
        std::optional<int> index = ParseInt(cols[0]);
        std::optional<int> group = ParseInt(cols[2]);
        std::optional<int> kangxi = ParseInt(cols[3]);
        std::optional<char32_t> picture = ParseCodePoint(cols[5]);
        // The index column must equal the number of entries already read, so the first line after
        // the header holds 0. This is what lets entry(i) be a plain array access.
        if (!index || *index != static_cast<int>(parsed.size())) return fail("index out of order");
        if (!group || *group < 1 || *group > 17) return fail("bad stroke group");
        if (!kangxi || *kangxi < 1 || *kangxi > kKangxiCount) return fail("bad Kangxi radical");
        // The picture column must decode to exactly one character equal to the code point column,
        // so 人 goes with 4EBA only.
        if (!picture || DecodeUtf8(cols[4]) != std::u32string(1, *picture)) {
            return fail("picture and its code point disagree");
        }
        if (!parsed.empty() && *group < parsed.back().strokeGroup) {
            return fail("stroke groups out of order");
        }
        form.index = *index;
        form.name = std::string(cols[1]);
        form.strokeGroup = *group;
        form.kangxi = *kangxi;
        form.picture = *picture;
        parsed.push_back(form);
    }
    if (parsed.size() != kEntryCount) {
        *error = "radical table: expected " + std::to_string(kEntryCount) + " entries, found " +
                 std::to_string(parsed.size());
        return false;
    }
    entries_ = std::move(parsed);
    for (const RadicalForm& f : entries_)
        byKangxi_[static_cast<size_t>(f.kangxi)].push_back(f.index);
    return true;
}

const RadicalForms& RadicalForms::Builtin() {
    static const RadicalForms forms = [] {
        RadicalForms f;
        std::string error;
        f.Parse(kRadicalForms, &error);  // checked by the tests; empty on a fault
        return f;
    }();
    return forms;
}

const std::vector<int>& RadicalForms::EntriesOfKangxi(int kangxi) const {
    // Before the first Parse the per-radical list has no slots at all, hence the emptiness test
    // beside the range test.
    if (kangxi < 1 || kangxi > kKangxiCount || byKangxi_.empty()) return kNoEntries;
    return byKangxi_[static_cast<size_t>(kangxi)];
}

}  // namespace soldaon::builder
