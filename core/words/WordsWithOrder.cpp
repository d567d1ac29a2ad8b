// SPDX-License-Identifier: MIT
#include "core/words/WordsWithOrder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/hanja/HanjaCodes.h"

namespace soldaon {

// Sorts the words that use a hanja by working out their sort keys first, so that the rank and
// usage lookups are not repeated at every comparison. The words are moved into a temporary list
// and back, which reorders the caller's vector in place.
void OrderWordsWith(char32_t c, std::vector<WordUse>& words, const WordRank& rank,
                    const std::function<int32_t(char32_t)>& wordsUsing) {
    struct Ranked {
        int score;
        size_t place;
        double commonness;
        WordUse use;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(words.size());
    for (WordUse& w : words) {
        const std::u32string points = CodePoints(w.form);
        // The length stands for "c not found" and sorts after any real position.
        size_t place = points.size();
        double sum = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            if (place == points.size() && Unified(points[i]) == c) place = i;
            // Counts of 9 and 99 add 1 and 2, a mean of 1.5; the added 1 keeps a count of 0
            // finite.
            sum += std::log10(1.0 + wordsUsing(points[i]));
        }
        const double commonness = points.empty() ? 0 : sum / static_cast<double>(points.size());
        const int score = rank.Score(w.form, w.word);
        // The move empties w, so the keys that read its form and word are computed above.
        ranked.push_back({score, place, commonness, std::move(w)});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.use.word.size() != b.use.word.size()) return a.use.word.size() < b.use.word.size();
        if (a.commonness != b.commonness) return a.commonness > b.commonness;
        return a.place < b.place;
    });
    words.clear();
    for (Ranked& r : ranked) words.push_back(std::move(r.use));
}

}  // namespace soldaon
