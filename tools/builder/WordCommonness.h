// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "tools/builder/HanjaCatalog.h"
#include "tools/builder/HanjaTableFile.h"
#include "tools/builder/HunspellWords.h"
#include "tools/builder/ReadingCounts.h"
#include "tools/builder/WordCollector.h"

// How common a word form is, as one number per record of the word dictionary (higher is
// commoner; 0 to kMaxScore), made from:
// - how many longer words of libhangul's table hold the form (學校 is in 初等學校, 學校長 and
//   some 280 more; 學大 in three): the table's own measure of a productive, living word;
// - the form's place among its word's forms in the table (its candidate order, commonest
//   first);
// - whether hunspell-ko knows the word: a standard-language word, which counts fully for the
//   word's leading form (the best by the other parts) and a little for the others;
// - how often the word occurs in the Korean documentation of Debian packages
//   (ReadingCounts), given to the leading form, since a reading does not tell homographs
//   apart;
// - the lists of its characters: the basic education list counts 1, the list for personal
//   names only 0.5;
// - its length: each syllable beyond two costs.
//
// Rank then orders the forms of each word by score, the candidate order breaking ties, so that
// the word page and every list of one word's forms follow it.
namespace soldaon::builder {

struct CommonnessSources {
    const HanjaTableFile& table;
    const HanjaCatalog& catalog;
    const HunspellWords& hunspell;
    const ReadingCounts& counts;
};

struct CommonnessCounts {
    size_t known = 0;    // records whose word hunspell-ko knows
    size_t counted = 0;  // records whose word the documentation holds
};

class WordCommonness {
  public:
    static constexpr int kMaxScore = 2000;

    // Fills every record's score and orders each word's records by it. words must come as
    // WordCollector gives them (sorted by word, each word's forms in candidate order).
    static CommonnessCounts Rank(const CommonnessSources& sources, std::vector<WordRecord>& words);
};

}  // namespace soldaon::builder
