// SPDX-License-Identifier: MIT
#include "tools/builder/WordCommonness.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace soldaon::builder {

namespace {

// Weights of the parts of the score (see the header); a sum of about -7 to +10, stored as
// 100 × (sum + kOffset).
constexpr double kProductive = 1.5;
constexpr double kKnown = 1.5;
constexpr double kKnownOtherForm = 0.3;  // share of kKnown for a word's later forms
constexpr double kCounted = 1.0;
constexpr double kCountedCap = 2.0;        // log10 of the count, at most
constexpr double kCountedOtherForm = 0.2;  // share of kCounted for a word's later forms
constexpr double kLevels = 2.0;
constexpr double kCandidate = 0.5;   // per place after the first ...
constexpr size_t kCandidateCap = 4;  // ... up to this many places
constexpr double kLength = 1.0;      // per syllable beyond two
constexpr double kOffset = 8.0;

// The substrings of 2 to 4 characters of form shorter than form itself.
std::vector<std::u32string> Parts(const std::u32string& form) {
    std::vector<std::u32string> parts;
    for (size_t i = 0; i < form.size(); ++i) {
        for (size_t length = 2; length <= 4 && i + length <= form.size(); ++length) {
            if (length < form.size()) parts.push_back(form.substr(i, length));
        }
    }
    std::sort(parts.begin(), parts.end());
    parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
    return parts;
}

}  // namespace

CommonnessCounts WordCommonness::Rank(const CommonnessSources& sources,
                                      std::vector<WordRecord>& words) {
    CommonnessCounts n;
    // How many distinct longer forms of the table hold each form of the dictionary.
    std::unordered_map<std::u32string, int> productive;
    for (const WordRecord& w : words) productive.emplace(w.unifiedForm, 0);
    std::unordered_set<std::u32string> longer;
    for (const HanjaTableLine& line : sources.table.words()) longer.insert(line.hanja);
    for (const std::u32string& form : longer) {
        for (const std::u32string& part : Parts(form)) {
            const auto it = productive.find(part);
            if (it != productive.end()) ++it->second;
        }
    }
    // The list weight of each character.
    std::unordered_map<char32_t, double> levels;
    for (const HanjaRecord& r : sources.catalog.records()) {
        const double level = !r.educationList.empty() ? 1.0 : !r.nameList.empty() ? 0.5 : 0.0;
        double& held = levels[r.unified];
        held = std::max(held, level);
    }

    // The parts of the form itself: its productivity, its characters' lists, its place and
    // length.
    std::vector<double> own(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        const WordRecord& w = words[i];
        double level = 0;
        for (char32_t c : w.unifiedForm) {
            const auto it = levels.find(c);
            level += it == levels.end() ? 0.0 : it->second;
        }
        level /= static_cast<double>(std::max<size_t>(1, w.unifiedForm.size()));
        double sum = kProductive * std::log10(1.0 + productive[w.unifiedForm]);
        sum += kLevels * level;
        sum -= kCandidate * static_cast<double>(std::min(w.candidate, kCandidateCap));
        sum -= kLength * static_cast<double>(w.reading.size() > 2 ? w.reading.size() - 2 : 0);
        own[i] = sum;
    }
    // The parts of the word: hunspell-ko and the documentation know a reading, not a form, so
    // they count fully for the word's leading form (the best by the parts above, which the
    // candidate order decides between near equals: 理論 over the 異論 the table lists first)
    // and a little for the others.
    for (size_t start = 0; start < words.size();) {
        size_t end = start + 1;
        while (end < words.size() && words[end].word == words[start].word) ++end;
        size_t lead = start;
        for (size_t i = start + 1; i < end; ++i) {
            if (own[i] > own[lead]) lead = i;
        }
        const bool known = sources.hunspell.Knows(words[start].reading);
        const int count = sources.counts.Count(words[start].reading);
        for (size_t i = start; i < end; ++i) {
            const bool first = i == lead;
            double sum = own[i];
            sum += known ? kKnown * (first ? 1.0 : kKnownOtherForm) : 0.0;
            sum += kCounted * std::min(kCountedCap, std::log10(1.0 + count)) *
                   (first ? 1.0 : kCountedOtherForm);
            const long score = std::lround(100.0 * (sum + kOffset));
            words[i].score = static_cast<int>(std::clamp<long>(score, 0, kMaxScore));
            n.known += known ? 1 : 0;
            n.counted += count > 0 ? 1 : 0;
        }
        start = end;
    }
    // Each word's forms by score, the candidate order breaking ties.
    for (size_t start = 0; start < words.size();) {
        size_t end = start + 1;
        while (end < words.size() && words[end].word == words[start].word) ++end;
        std::stable_sort(
            words.begin() + static_cast<std::ptrdiff_t>(start),
            words.begin() + static_cast<std::ptrdiff_t>(end),
            [](const WordRecord& a, const WordRecord& b) { return a.score > b.score; });
        start = end;
    }
    return n;
}

}  // namespace soldaon::builder
