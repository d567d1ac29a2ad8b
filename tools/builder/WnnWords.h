// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/builder/UnihanDatabase.h"
#include "tools/builder/WordCollector.h"

// The hanja words of freewnn-kserver's Korean system dictionary, a second word source the
// build checks its word dictionary against (scripts/make-wnn-words.sh writes the text). Each
// line of that text is the reading, the hanja form and the word class, separated by tabs
// (runs of tabs count as one); lines beginning with "\" are the head. A pair is kept when the
// reading is 2 to 7 Hangul syllables and the form as many hanja.
namespace soldaon::builder {

// How the word dictionary's records compare with the second source's pairs.
struct WnnComparison {
    size_t pairs = 0;       // the source's (reading, form) pairs of hanja words
    size_t same = 0;        // a record with that reading and form
    size_t readOther = 0;   // the form is there, under other readings only
    size_t formAbsent = 0;  // no record has the form
};

class WnnWords {
  public:
    bool Load(const std::string& path, const UnihanDatabase& unihan, std::string* error);
    void Parse(std::string_view text, const UnihanDatabase& unihan);

    const std::set<std::pair<std::u32string, std::u32string>>& pairs() const { return pairs_; }
    WnnComparison Compare(const std::vector<WordRecord>& words) const;

  private:
    std::set<std::pair<std::u32string, std::u32string>> pairs_;  // reading, unified form
};

}  // namespace soldaon::builder
