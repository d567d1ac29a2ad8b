// SPDX-License-Identifier: MIT
#include "core/reading/CharacterReadings.h"

#include <algorithm>

#include "core/hanja/CharacterTable.h"
#include "core/reading/SoundRules.h"
#include "core/reading/WordForms.h"
#include "core/words/InitialSoundRule.h"

namespace soldaon {

// Ranks the readings of each character by how many dictionary words use them. Build empties the
// map, adds the one-syllable records, counts the words and sorts. That order matters: Count adds
// only to readings already in the map, and callers of Of take the front entry as the most common.
// Count and WordsWith both turn a written syllable into a record's reading through ReadingOf, so a
// count is looked up under the same reading it was added to.
void CharacterReadings::Build(const CharacterTable& table, const WordForms& forms) {
    readings_.clear();
    for (const HanjaRecord& record : table.records()) {
        if (record.reading.size() == 1) Add(record.character, record.reading[0], record.order);
    }
    for (size_t e = 0; e < forms.EntryCount(); ++e) {
        Count(forms.FormAt(e), forms.ReadingAt(e).reading);
    }
    Finish();
}

// A repeated reading keeps one entry with the lowest order that is not negative: orders -1, 12 and
// 5 leave 5.
void CharacterReadings::Add(char32_t c, char16_t syllable, int32_t order) {
    std::vector<ReadingUse>& readings = readings_[c];
    for (ReadingUse& r : readings) {
        if (r.syllable == syllable) {
            // Two codes of one reading: the one the reading page shows first stands.
            if (order >= 0 && (r.order < 0 || order < r.order)) r.order = order;
            return;
        }
    }
    readings.push_back({syllable, 0, order});
}

char16_t CharacterReadings::ReadingOf(const std::vector<ReadingUse>& readings, char16_t syllable,
                                      bool initial) const {
    // The readings the syllable may stand for: itself, then what the initial-sound rule
    // writes as it (이 for 리 and 니). At a word's start the rule's source comes first.
    const std::u16string candidates = ReadingsWrittenAs(syllable);
    auto has = [&](char16_t s) {
        return std::any_of(readings.begin(), readings.end(),
                           [s](const ReadingUse& r) { return r.syllable == s; });
    };
    if (initial) {
        // Stops before index 0, the syllable itself, so an initial 이 goes to 리 or 니 when the
        // character has one and to 이 only after that.
        for (size_t i = candidates.size(); i-- > 1;) {
            if (has(candidates[i])) return candidates[i];
        }
    }
    for (char16_t s : candidates) {
        if (has(s)) return s;
    }
    return 0;
}

void CharacterReadings::Count(std::u16string_view form, std::u16string_view word) {
    // Characters and syllables are paired by position, so a word of another length cannot be
    // counted.
    if (form.size() != word.size()) return;
    for (size_t i = 0; i < form.size(); ++i) {
        const auto it = readings_.find(form[i]);
        if (it == readings_.end()) continue;
        const char16_t reading = ReadingOf(it->second, word[i], i == 0);
        for (ReadingUse& r : it->second) {
            if (r.syllable == reading) ++r.words;
        }
    }
}

void CharacterReadings::Finish() {
    for (auto& [c, readings] : readings_) {
        const std::optional<char16_t> surname = SurnameReading(c);
        // False sorts before true, so 金 keeps 금 ahead of 김 even when more words use 김. The negated
        // count puts the larger count first.
        auto rank = [&](const ReadingUse& r) {
            // The surname reading after every other; then by words, then the page's order.
            return std::make_tuple(surname && r.syllable == *surname, -r.words,
                                   r.order < 0 ? INT32_MAX : r.order);
        };
        std::stable_sort(
            readings.begin(), readings.end(),
            [&](const ReadingUse& a, const ReadingUse& b) { return rank(a) < rank(b); });
    }
}

const std::vector<ReadingUse>* CharacterReadings::Of(char32_t c) const {
    const auto it = readings_.find(c);
    return it == readings_.end() ? nullptr : &it->second;
}

int32_t CharacterReadings::WordsWith(char32_t c, char16_t syllable, bool initial) const {
    const std::vector<ReadingUse>* readings = Of(c);
    if (readings == nullptr) return 0;
    // With no matching record this is 0, and the loop below then finds no entry to report.
    const char16_t reading = ReadingOf(*readings, syllable, initial);
    for (const ReadingUse& r : *readings) {
        if (r.syllable == reading) return r.words;
    }
    return 0;
}

}  // namespace soldaon
