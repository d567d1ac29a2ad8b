// SPDX-License-Identifier: MIT
#include "core/reading/TextReading.h"

#include <algorithm>
#include <cmath>

#include "core/hanja/CharacterTable.h"
#include "core/hanja/HanjaCodes.h"
#include "core/reading/SoundRules.h"
#include "core/words/InitialSoundRule.h"
#include "core/words/WordDictionaryPaths.h"

namespace soldaon {

namespace {

// Finds the hanja runs of a text and gives each word in them a Hangul reading. Load fills the word
// forms, the character readings and the hanja table; Read folds each character to its dictionary
// character, gathers neighbouring ones into a Run and passes it to ReadRun. ReadRun splits the run
// into words, reads each one from the dictionary or by its character, and then corrects single
// characters by their neighbours. Positions in a run count characters, while those in ReadWord
// count UTF-16 units of the text.
constexpr char16_t kNoForm = 0xFFFF;  // stands for a character no form can hold
constexpr char32_t kIdeographicZero = U'〇';

bool IsDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

// One character of a run: the dictionary character and where it is in the text.
struct RunCharacter {
    char32_t character = 0;
    size_t start = 0;
    size_t length = 0;
};

}  // namespace

std::u16string WithWordRules(std::u16string reading) {
    if (reading.empty()) return reading;
    reading[0] = WithInitialSoundRule(reading[0]);
    // The first syllable has no previous one, so only the later ones can change: 비률 becomes 비율,
    // while 법률 stays because 법 ends in ㅂ.
    for (size_t i = 1; i < reading.size(); ++i) {
        reading[i] = WithRyeolYulRule(reading[i], reading[i - 1]);
    }
    return reading;
}

struct TextReader::Run {
    std::vector<RunCharacter> characters;
    std::u16string key;      // the dictionary characters, one code unit each (kNoForm outside)
    bool startsWord = true;  // false after a digit: 1970年 is 1970년
    std::u16string_view text;
};

char32_t DictionaryCharacter(char32_t c) {
    // Let through before the hanja test and without folding, because ReadRun gives 〇 a reading of
    // its own.
    if (c == kIdeographicZero) return c;
    if (!IsHanjaCode(c)) return 0;
    const std::vector<char32_t> variants = VariantsOf(c);
    return variants.empty() ? Unified(c) : variants.front();
}

size_t ChooseFormReading(std::u16string_view unifiedForm, const std::vector<FormReading>& readings,
                         const CharacterReadings& characters) {
    size_t best = 0;
    // Below any possible score, so the first reading is taken even when no word supports it.
    double bestScore = -1;
    for (size_t k = 0; k < readings.size(); ++k) {
        double score = 0;
        for (size_t i = 0; i < unifiedForm.size() && i < readings[k].reading.size(); ++i) {
            // Adding logarithms ranks like multiplying the counts plus one, and a count of 0 adds
            // 0 instead of ruling the reading out. Counts of 9 and 0 give about 2.30, counts of 3
            // and 3 about 2.77, so the second reading wins.
            score +=
                std::log1p(characters.WordsWith(unifiedForm[i], readings[k].reading[i], i == 0));
        }
        // Readings come in the dictionary's order: an equal score keeps the earlier.
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return best;
}

TextReader::Status TextReader::Load(const std::u16string& installDir) {
    CharacterTable table;
    if (table.Load(installDir) != CharacterTable::Status::kOk) return Status::kHanjaError;
    WordForms forms;
    if (forms.Load(WordDictionaryPaths::In(installDir)) != WordStatus::kOk) {
        return Status::kWordsError;
    }
    CharacterReadings characters;
    // Must run before forms is moved into the reader below. An error return above leaves the
    // reader's earlier contents as they were.
    characters.Build(table, forms);
    // Comes before the table is stored, because Use resets table_.
    Use(std::move(forms), std::move(characters));
    table_ = std::move(table);
    return Status::kOk;
}

std::u16string TextReader::Glosses(std::u16string_view unifiedForm,
                                   std::u16string_view reading) const {
    std::u16string out;
    for (size_t i = 0; i < unifiedForm.size(); ++i) {
        const char16_t syllable = i < reading.size() ? reading[i] : 0;
        std::u16string gloss;
        for (const HanjaRecord* record : table_.RecordsOf(unifiedForm[i])) {
            // The first gloss found is the fallback when no record matches the syllable.
            if (gloss.empty()) gloss = record->gloss;
            if (record->reading.size() == 1 &&
                (record->reading[0] == syllable ||
                 WithInitialSoundRule(record->reading[0]) == syllable ||
                 WithRyeolYulRule(record->reading[0], u'가') == syllable)) {
                gloss = record->gloss;
                break;
            }
        }
        // The separator is written even beside an empty gloss, so the parts still line up with the
        // characters.
        if (i > 0) out += u'·';
        out += gloss;
    }
    return out;
}

void TextReader::Use(WordForms forms, CharacterReadings characters) {
    table_ = CharacterTable();
    forms_ = std::move(forms);
    characters_ = std::move(characters);
}

std::vector<ReadWord> TextReader::Read(std::u16string_view text) const {
    std::vector<ReadWord> out;
    Run run;
    run.text = text;
    // Stays 0 at the start of the text, which is no digit, so a run there starts a word.
    char32_t before = 0;  // the character before the current run
    auto flush = [&] {
        if (!run.characters.empty()) ReadRun(run, out);
        run.characters.clear();
        run.key.clear();
    };
    for (size_t i = 0; i < text.size();) {
        char32_t c = text[i];
        size_t length = 1;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins a surrogate pair: D840 DC0B gives 0x10000 + 0x10000 + 0xB = 0x2000B. A
            // surrogate without its partner goes on as a single unit.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            length = 2;
        }
        const char32_t character = DictionaryCharacter(c);
        if (character == 0) {
            flush();
            before = c;
        } else {
            if (run.characters.empty()) run.startsWord = !IsDigit(before);
            run.characters.push_back({character, i, length});
            // One unit for each character, even where the text needs two, so that an index into
            // key is also an index into characters.
            run.key += character <= 0xFFFF ? static_cast<char16_t>(character) : kNoForm;
        }
        i += length;
    }
    // A run that reaches the end of the text has no following character to close it.
    flush();
    return out;
}

void TextReader::ReadRun(const Run& run, std::vector<ReadWord>& out) const {
    const size_t n = run.characters.size();
    // best[i]: the fewest words for the run's characters from i on, then the fewest
    // characters no word covers; length[i]: the first word's length there.
    struct Cost {
        size_t words = 0;
        size_t uncovered = 0;
        bool operator<(const Cost& o) const {
            return words != o.words ? words < o.words : uncovered < o.uncovered;
        }
    };
    // The extra entry stands for the end of the run and costs nothing.
    std::vector<Cost> best(n + 1);
    std::vector<size_t> length(n + 1, 1);
    std::vector<WordForms::Range> ranges;
    // Goes from right to left because the cost at i needs the finished costs at i + 1 and beyond.
    for (size_t i = n; i-- > 0;) {
        // The ranges of forms starting with the run's characters from i, longer and longer.
        ranges.clear();
        WordForms::Range range = forms_.All();
        for (size_t len = 1; i + len <= n && len <= forms_.LongestForm(); ++len) {
            range = forms_.Narrow(range, std::u16string_view(run.key).substr(i, len));
            // If no form starts with these characters, none starts with a longer stretch of them
            // either.
            if (range.empty()) break;
            ranges.push_back(range);
        }
        // The character read alone, which is possible at every place, so each run can be split
        // even when no form matches.
        Cost chosen{best[i + 1].words + 1, best[i + 1].uncovered + 1};
        length[i] = 1;
        for (size_t len = ranges.size(); len >= 2; --len) {
            const WordForms::Range& r = ranges[len - 1];
            // Looks only at the first form of the range, which relies on the exact form sorting
            // before the longer ones that begin with it.
            if (forms_.FormAt(r.first).size() != len) continue;  // only longer forms start so
            // For a run ABCD with the forms AB, CD and ABC, ABC then D costs two words with one
            // uncovered, while AB then CD costs two words with none, so AB is chosen.
            const Cost cost{best[i + len].words + 1, best[i + len].uncovered};
            if (cost < chosen) {
                chosen = cost;
                length[i] = len;
            }
        }
        best[i] = chosen;
    }

    // out may already hold words of earlier runs; the neighbour rules below must not look back
    // past this point.
    const size_t first = out.size();
    for (size_t i = 0; i < n; i += length[i]) {
        const size_t len = length[i];
        ReadWord word;
        word.start = run.characters[i].start;
        const RunCharacter& last = run.characters[i + len - 1];
        // Measured in the text's units: two characters of two units each, starting at 5, give 7 +
        // 2 - 5 = 4.
        word.length = last.start + last.length - word.start;
        word.form = std::u16string(run.text.substr(word.start, word.length));
        word.unified = run.key.substr(i, len);
        const bool atStart = i == 0 && run.startsWord;
        if (len >= 2) {
            // Not empty, because a length of two or more is chosen only after a form of exactly
            // that length was seen.
            const std::vector<FormReading> readings = forms_.Find(word.unified);
            const size_t k = ChooseFormReading(word.unified, readings, characters_);
            const std::u16string stored(readings[k].reading);
            // The six fixed spellings come before the general rules. A stored 수자 for 數字 becomes 숫자
            // and is marked kRule, since it differs from what is stored.
            word.reading = WithSaisiot(word.unified).value_or(WithWordRules(stored));
            word.wordAddress = readings[k].address;
            word.decided =
                word.reading == stored ? ReadWord::Decided::kWord : ReadWord::Decided::kRule;
            for (size_t j = 0; j < readings.size(); ++j) {
                // The rules are applied before comparing, so that two stored spellings of one
                // modern word are not offered as different readings.
                const std::u16string other = WithWordRules(std::u16string(readings[j].reading));
                if (other != word.reading &&
                    std::find(word.others.begin(), word.others.end(), other) == word.others.end()) {
                    word.others.push_back(other);
                }
            }
        } else {
            const char32_t c = run.characters[i].character;
            word.decided = ReadWord::Decided::kCharacter;
            // Null for a character without records; its reading then stays empty, which the
            // neighbour rules below check for.
            const std::vector<ReadingUse>* readings = characters_.Of(c);
            if (c == kIdeographicZero) {
                word.reading.assign(1, u'영');
            } else if (readings != nullptr && !readings->empty()) {
                // The front is the most common reading only because Finish has sorted the list.
                const ReadingUse* chosen = &readings->front();
                // Inside a run a character that has 렬 or 률 takes it: 투표율, 진열.
                if (i > 0) {
                    for (const ReadingUse& r : *readings) {
                        if (r.syllable == u'렬' || r.syllable == u'률') {
                            chosen = &r;
                            break;
                        }
                    }
                }
                char16_t syllable = chosen->syllable;
                word.hanjaOrder = chosen->order;
                if (chosen != &readings->front()) word.decided = ReadWord::Decided::kRule;
                const std::optional<char16_t> surname = SurnameReading(c);
                // Tested before the initial-sound rule, and n is the length of the whole run: an
                // uncovered 金 that starts a run of three is read 김, but alone it keeps its common
                // reading.
                if (atStart && surname && n >= 2 && n <= 4) {
                    syllable = *surname;
                    word.decided = ReadWord::Decided::kRule;
                } else if (atStart && WithInitialSoundRule(syllable) != syllable) {
                    syllable = WithInitialSoundRule(syllable);
                    word.decided = ReadWord::Decided::kRule;
                }
                word.reading = std::u16string(1, syllable);
                for (const ReadingUse& r : *readings) {
                    // At the start, different records can come out the same: if 樂 is read 악, then
                    // 락 and 낙 both give 낙, which is listed once, beside 요.
                    const char16_t s = atStart ? WithInitialSoundRule(r.syllable) : r.syllable;
                    const std::u16string other(1, s);
                    if (s != syllable && std::find(word.others.begin(), word.others.end(), other) ==
                                             word.others.end()) {
                        word.others.push_back(other);
                    }
                }
            }
        }
        out.push_back(std::move(word));
    }

    // The rules that look at the neighbours: 不 before ㄷ and ㅈ, then 렬/률 after a vowel or ㄴ.
    for (size_t w = first; w < out.size(); ++w) {
        ReadWord& word = out[w];
        // Longer words had their inner syllables settled by WithWordRules or the fixed spellings.
        if (word.unified.size() != 1) continue;
        if (word.unified[0] == kBu && w + 1 < out.size() && !out[w + 1].reading.empty()) {
            const char16_t reading = BuReading(out[w + 1].reading.front());
            if (word.reading[0] != reading) {
                // Swaps the old reading into the place of the new one: 不 read 불 with 부 among the
                // others becomes 부 with 불 among them.
                std::replace(word.others.begin(), word.others.end(), std::u16string(1, reading),
                             word.reading);
                word.reading = std::u16string(1, reading);
                word.decided = ReadWord::Decided::kRule;
            }
        }
        if (w > first && !out[w - 1].reading.empty() && !word.reading.empty()) {
            // Going from left to right means the word before already has its final reading. After
            // 투표, 率 taken as 률 becomes 율, because 표 ends in a vowel.
            const char16_t reading = WithRyeolYulRule(word.reading[0], out[w - 1].reading.back());
            if (reading != word.reading[0]) {
                word.reading = std::u16string(1, reading);
                word.decided = ReadWord::Decided::kRule;
            }
        }
    }
}

}  // namespace soldaon
