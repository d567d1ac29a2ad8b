// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/words/HanjaWordIndex.h"
#include "core/words/WordRank.h"

namespace soldaon {

// The order in which the words that use a hanja are listed, in one place: the commonest word
// first (rank, WordRank.txt), words the rank table does not hold (a user's) after those it
// does; then the shorter word, then the word of commoner characters (the mean of log(1 +
// words using each), by wordsUsing), then the word with c nearer its start. Stable: words
// equal in all of these keep the order they came in (their record addresses).
void OrderWordsWith(char32_t c, std::vector<WordUse>& words, const WordRank& rank,
                    const std::function<int32_t(char32_t)>& wordsUsing);

}  // namespace soldaon
