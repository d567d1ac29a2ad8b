// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/hanja/HanjaSchema.h"

// The entries of the radical table (HanjaSchema::kRadicalCount) as data/radical-forms.tsv lists
// them: per entry its Korean name, its stroke group (1 to 17), the Kangxi radical (1 to 214) whose
// form it is, and one character that pictures the form.
//
// After a successful Parse the table holds exactly kEntryCount entries, entry i at place i,
// with stroke groups that never decrease.
namespace soldaon::builder {

struct RadicalForm {
    int index = 0;
    std::string name;  // UTF-8
    int strokeGroup = 0;
    int kangxi = 0;
    char32_t picture = 0;
};

class RadicalForms {
  public:
    static constexpr int kEntryCount = HanjaSchema::kRadicalCount;
    static constexpr int kKangxiCount = 214;

    // Parses the tab-separated table (a header line, then one line per entry). On a fault
    // returns false, sets *error and leaves the table empty.
    bool Parse(std::string_view text, std::string* error);

    // The table compiled into the program from data/radical-forms.tsv.
    static const RadicalForms& Builtin();

    const std::vector<RadicalForm>& entries() const { return entries_; }
    const RadicalForm& entry(int index) const { return entries_[static_cast<size_t>(index)]; }

    // Entries of Kangxi radical k, in table order (empty for 35, which has no entry).
    const std::vector<int>& EntriesOfKangxi(int kangxi) const;

  private:
    std::vector<RadicalForm> entries_;
    std::vector<std::vector<int>> byKangxi_;
};

}  // namespace soldaon::builder
