// SPDX-License-Identifier: MIT
#include "core/search/CharacterInfo.h"

#include <algorithm>

#include "core/hanja/HanjaCodes.h"
#include "core/words/InitialSoundRule.h"

namespace soldaon {

// Gathers what the hanja table and the word index hold on a character, and glosses a word's hanja
// one by one. DescribeCharacter fills a CharacterInfo, whose ReadingsText joins the readings into
// one line. ReadByCharacter pairs each character of a form with the syllable at the same place in
// the word, and ReadByCharacterText prints those pairs.
std::u16string CharacterInfo::ReadingsText() const {
    std::u16string text;
    for (const CharacterReading& r : readings) {
        if (!text.empty()) text += u", ";
        // 훈 before 음, as dictionaries write it: "배울 학".
        if (!r.gloss.empty()) text += r.gloss + u' ';
        text += r.reading;
    }
    return text;
}

bool DescribeCharacter(const CharacterTable& table, char32_t c, HanjaWordIndex* words,
                       CharacterInfo& info) {
    // Cleared first, so a false return leaves an empty card and not the data of an earlier
    // character.
    info = CharacterInfo();
    char32_t held = c;
    if (!table.Holds(held)) {
        held = 0;
        // The first variant the table holds stands in for c; held stays 0 when there is none.
        for (char32_t v : VariantsOf(c)) {
            if (table.Holds(v)) {
                held = v;
                break;
            }
        }
        if (held == 0) return false;
    }
    const char32_t unified = Unified(held);
    std::vector<const HanjaRecord*> records = table.RecordsOf(unified);
    // The unified code's reading first; the compatibility codes in code order after it.
    std::stable_partition(records.begin(), records.end(),
                          [&](const HanjaRecord* r) { return r->hanja == ToUtf16(unified); });
    // Radical, strokes and explanation come from this one record, while the English text and the
    // list years below come from the first record that has them.
    const HanjaRecord& main = *records.front();
    info.character = ToUtf16(unified);
    info.radical = main.radical;
    info.remaining = main.remaining;
    info.total = main.total;
    info.explanation = main.explanation;
    for (const HanjaRecord* r : records) {
        info.readings.push_back({r->hanja, r->reading, r->gloss, r->Glosses()});
        if (info.english.empty()) info.english = r->English();
        if (info.educationList == 0) info.educationList = r->educationList;
        if (info.nameList == 0) info.nameList = r->nameList;
    }
    if (words != nullptr) {
        const HanjaWordIndex::Status status = words->WordsWith(unified, info.words);
        // Any other status leaves both flags false, as does a null words.
        info.wordsAvailable = status == HanjaWordIndex::Status::kOk;
        info.wordsPending = status == HanjaWordIndex::Status::kNotReady;
    }
    return true;
}

std::vector<WordCharacter> ReadByCharacter(const CharacterTable& table, const std::u16string& word,
                                           const std::u16string& form) {
    std::vector<WordCharacter> out;
    // Split into code points, so that a character outside the basic plane counts as one place and
    // the next ones still line up with their syllables in word.
    const std::u32string points = CodePoints(form);
    for (size_t i = 0; i < points.size(); ++i) {
        WordCharacter wc;
        wc.hanja = ToUtf16(points[i]);
        const std::vector<const HanjaRecord*> records = table.RecordsOf(points[i]);
        const HanjaRecord* chosen = nullptr;
        if (i < word.size()) {
            // The code as written reads the syllable; else any code, under the rule at the start.
            const std::vector<char16_t> syllables =
                i == 0 ? InitialSoundSyllables(word[i]) : std::vector<char16_t>{word[i]};
            for (const HanjaRecord* r : records) {
                if (r->hanja == wc.hanja && r->reading[0] == word[i]) chosen = r;
            }
            for (char16_t s : syllables) {
                for (const HanjaRecord* r : records) {
                    // The null test keeps a match already found, so an exact match from the loop
                    // above wins, then the earliest syllable in the list.
                    if (chosen == nullptr && r->reading[0] == s) chosen = r;
                }
            }
        }
        // No code reads the syllable, or the form is longer than the word: the first record still
        // supplies a gloss.
        if (chosen == nullptr && !records.empty()) chosen = records.front();
        if (chosen != nullptr) {
            // Within the word its own syllable is shown, whatever the record reads: for 女 in 여자, a
            // record read 녀 gives the gloss but the reading is 여.
            wc.reading = i < word.size() ? std::u16string(1, word[i]) : chosen->reading;
            wc.gloss = chosen->gloss;
        }
        // A character without records is kept with only its hanja, so the result has one item per
        // character of form.
        out.push_back(std::move(wc));
    }
    return out;
}

std::u16string ReadByCharacterText(const std::vector<WordCharacter>& characters) {
    std::u16string text;
    for (const WordCharacter& wc : characters) {
        if (!text.empty()) text += u" · ";
        text += wc.hanja;
        if (!wc.gloss.empty()) text += u' ' + wc.gloss;
        if (!wc.reading.empty()) text += u' ' + wc.reading;
    }
    return text;
}

}  // namespace soldaon
