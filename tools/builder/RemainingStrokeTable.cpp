// SPDX-License-Identifier: MIT
#include "tools/builder/RemainingStrokeTable.h"

#include <set>
#include <vector>

#include "core/app/DictionaryFiles.h"
#include "core/hanja/HanjaSchema.h"
#include "index/Compare.h"
#include "index/EngineError.h"
#include "store/DbTable.h"
#include "tools/builder/DictionaryWriter.h"
#include "tools/builder/RadicalForms.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

constexpr int kMaxRemaining = 99;  // the field holds at most two digits

}  // namespace

bool RemainingStrokeTable::Derive(const std::string& directory, std::string* error) {
    DictionaryWriter paths(directory);
    DbTable table(paths.PathOf(dictionary_files::kHanjaTable.name), HanjaSchema::kFieldCount);
    if (!HanjaSchema::kRecord.DeclareIn(table) || table.Open() != 0) {
        *error = "cannot open " + table.FileName();
        return false;
    }
    DbField* radical = table.Field(HanjaSchema::kRadical);
    DbField* remaining = table.Field(HanjaSchema::kRemaining);
    if (table.AttachIndex(paths.PathOf(dictionary_files::kHanjaIndexes[1].name), 0,
                          radical->Length(), radical->Value(), CompareWideText) != 0) {
        *error = "cannot open " + paths.PathOf(dictionary_files::kHanjaIndexes[1].name);
        return false;
    }
    std::array<std::set<int>, kRows> counts;
    DbIndex* index = table.Index(0);
    for (int32_t n = 0; n < index->EntryCount(); ++n) {
        if (table.FindRec(0, n) != 0) {
            *error = "cannot read entry " + std::to_string(n) + " of " + index->FileName();
            return false;
        }
        std::optional<int> r = ParseInt(radical->GetText());
        std::optional<int> s = ParseInt(remaining->GetText());
        if (!r || *r < 0 || *r >= kRows || !s || *s < 0 || *s > kMaxRemaining) {
            *error = "record " + std::to_string(table.CurrentAddress()) +
                     ": bad radical index or remaining strokes";
            return false;
        }
        counts[static_cast<size_t>(*r)].insert(*s);
    }
    table.Close();
    for (int r = 0; r < kRows; ++r) {
        const std::set<int>& c = counts[static_cast<size_t>(r)];
        if (c.size() > kColumns) {
            *error = "radical entry " + std::to_string(r) + " has " + std::to_string(c.size()) +
                     " remaining-stroke counts, more than " + std::to_string(kColumns);
            return false;
        }
        auto& row = rows_[static_cast<size_t>(r)];
        row.fill(-1);
        size_t k = 0;
        for (int v : c) row[k++] = static_cast<int16_t>(v);
    }
    return true;
}

std::vector<int> RemainingStrokeTable::Row(int r) const {
    std::vector<int> out;
    for (int16_t v : rows_[static_cast<size_t>(r)]) {
        if (v < 0) break;
        out.push_back(v);
    }
    return out;
}

std::string RemainingStrokeTable::FormatInclude() const {
    const RadicalForms& forms = RadicalForms::Builtin();
    std::string out =
        "// The remaining-stroke lists of the radical table: for each of the " +
        std::to_string(kRows) +
        " entries, the\n"
        "// ascending remaining-stroke counts under which the hanja dictionary holds characters,\n"
        "// ended by -1 when fewer than 21. Derived from the built dictionary by\n"
        "// `soldaon-dict remaining-strokes`; do not edit.\n";
    for (int r = 0; r < kRows; ++r) {
        out += "/* " + std::to_string(r) + " " +
               (forms.entries().size() == kRows ? forms.entry(r).name : std::string()) + " */ {";
        const auto& row = rows_[static_cast<size_t>(r)];
        for (int c = 0; c < kColumns; ++c) {
            out += std::to_string(row[static_cast<size_t>(c)]);
            if (c + 1 < kColumns) out += ", ";
        }
        out += "},\n";
    }
    return out;
}

bool RemainingStrokeTable::ParseInclude(const std::string& text, std::string* error) {
    std::vector<int> values;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            size_t end = text.find('\n', i);
            i = end == std::string::npos ? text.size() : end;
        } else if (text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) break;
            i = end + 2;
        } else if (text[i] == '-' || (text[i] >= '0' && text[i] <= '9')) {
            size_t j = i + 1;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            std::optional<int> v = ParseInt(std::string_view(text).substr(i, j - i));
            if (!v) {
                *error = "bad number at byte " + std::to_string(i);
                return false;
            }
            values.push_back(*v);
            i = j;
        } else {
            ++i;
        }
    }
    if (values.size() != static_cast<size_t>(kRows * kColumns)) {
        *error = "expected " + std::to_string(kRows * kColumns) + " values, found " +
                 std::to_string(values.size());
        return false;
    }
    for (size_t k = 0; k < values.size(); ++k) {
        rows_[k / kColumns][k % kColumns] = static_cast<int16_t>(values[k]);
    }
    return true;
}

}  // namespace soldaon::builder
