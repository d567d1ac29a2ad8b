// SPDX-License-Identifier: MIT
#include "tools/builder/WordCollector.h"

#include <algorithm>
#include <set>
#include <utility>

#include "tools/builder/CodePageText.h"
#include "tools/builder/MeaningComposer.h"
#include "tools/builder/StandardHanja.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// The standard spelling at a word's start of syllable when the initial-sound rule changes it
// (립 → 입, 로 → 노, 녀 → 여), else 0.
char32_t StandardAtStart(char32_t syllable) {
    if (syllable < 0xAC00 || syllable > 0xD7A3) return 0;
    const int initial = static_cast<int>(syllable - 0xAC00) / (21 * 28);
    constexpr int kNieun = 2;
    constexpr int kRieul = 5;
    if (initial != kRieul && initial != kNieun) return 0;
    const std::vector<char32_t> forms = MeaningComposer::OtherSounds(syllable);
    if (forms.empty()) return 0;
    // ㄴ stays before the vowels that are not ㅣ or a y-vowel; OtherSounds then gives ㄹ back.
    const int formInitial = static_cast<int>(forms.front() - 0xAC00) / (21 * 28);
    return formInitial == kRieul ? 0 : forms.front();
}

constexpr int kFinals = 28;
constexpr int kFinalS = 19;  // ㅅ

// The syllable without a final ㅅ, or 0 when it has none.
char32_t WithoutFinalS(char32_t syllable) {
    int offset = static_cast<int>(syllable - 0xAC00);
    if (!IsHangulSyllable(syllable) || offset % kFinals != kFinalS) return 0;
    return static_cast<char32_t>(syllable - kFinalS);
}

void AppendCode(std::string& out, uint16_t code) {
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
}

}  // namespace

std::vector<WordRecord> WordCollector::Collect(const HanjaTableFile& table,
                                               const UnihanDatabase& unihan,
                                               const HanjaCatalog& catalog, WordCounts* counts,
                                               const Corrections& corrections) {
    WordCounts n;
    struct Keyed {
        std::u16string word;
        std::string form;
        WordRecord record;
    };
    std::vector<Keyed> words;
    std::set<std::pair<std::u32string, std::string>> seen;
    const std::vector<HanjaRecord>& records = catalog.records();

    for (const HanjaTableLine& line : table.words()) {
        ++n.lines;
        const std::u32string& word = line.hangul;
        if (word.size() < kMinSyllables || word.size() > kMaxSyllables ||
            line.hanja.size() != word.size()) {
            ++n.badLength;
            continue;
        }
        if (!std::all_of(word.begin(), word.end(), IsHangulSyllable)) {
            ++n.notHangul;
            continue;
        }
        std::string form;
        std::u32string unifiedForm;
        bool inCodePage = true;
        bool otherReading = false;
        bool unsupported = false;
        bool saisiot = true;  // every unsupported syllable is a supported one with a final ㅅ
        bool customary = false;
        bool compatibility = false;
        for (size_t i = 0; i < word.size() && inCodePage; ++i) {
            char32_t hanja = StandardHanja::Unify(unihan, line.hanja[i]);
            unifiedForm.push_back(hanja);
            const std::vector<size_t>& own = catalog.RecordsOf(hanja);  // in code order
            if (own.empty()) {
                inCodePage = false;
                break;
            }
            auto codeReading = [&](char32_t syllable, bool variants) -> const HanjaRecord* {
                for (size_t k : own) {
                    if (records[k].reading == syllable) return &records[k];
                }
                if (!variants) return nullptr;
                for (char32_t v : MeaningComposer::InitialSoundVariants(syllable)) {
                    for (size_t k : own) {
                        if (records[k].reading == v) return &records[k];
                    }
                }
                return nullptr;
            };
            const HanjaRecord* chosen = codeReading(word[i], false);
            if (chosen == nullptr) {
                otherReading = true;
                chosen = codeReading(word[i], true);
                if (chosen == nullptr) {
                    if (corrections.IsCustomaryReading(word[i], hanja)) {
                        customary = true;
                    } else {
                        unsupported = true;
                        char32_t plain = WithoutFinalS(word[i]);
                        saisiot = saisiot && plain != 0 && codeReading(plain, true) != nullptr;
                    }
                    chosen = &records[own.front()];
                }
            }
            compatibility = compatibility || chosen->sourceChar != chosen->unified;
            AppendCode(form, chosen->code);
        }
        if (!inCodePage) {
            ++n.notInCodePage;
            continue;
        }
        if (unsupported) {
            if (!corrections.IsAllowedWord(word, unifiedForm)) {
                ++n.unsupported;
                n.unsupportedSaisiot += saisiot ? 1 : 0;
                continue;
            }
            ++n.allowedWord;
        }
        if (!seen.insert({word, form}).second) {
            ++n.duplicates;
            continue;
        }
        std::u32string explanation = line.description;
        if (!IsEncodable(explanation)) {
            std::u32string kept;
            for (char32_t c : explanation) {
                if (IsEncodable(std::u32string_view(&c, 1))) kept.push_back(c);
            }
            explanation = kept;
        }
        explanation = FitToBytes(explanation, kMaxMemoBytes - form.size() - 1);
        Keyed k;
        k.word = ToUtf16(word);
        k.form = form;
        k.record.word = EncodeCp949(word);
        k.record.memo = form + "@" + EncodeCp949(explanation);
        k.record.reading = word;
        k.record.unifiedForm = unifiedForm;
        n.otherReading += otherReading ? 1 : 0;
        n.customary += customary && !unsupported ? 1 : 0;
        n.compatibilityForm += compatibility ? 1 : 0;
        n.withExplanation += explanation.empty() ? 0u : 1u;
        words.push_back(std::move(k));
    }
    // A spelling against the initial-sound rule beside the standard one of the same form is
    // the table's slip (립각 beside 입각 立脚): the dictionaries list only the standard one.
    std::set<std::pair<std::u32string, std::u32string>> spelled;
    for (const Keyed& k : words) spelled.insert({k.record.reading, k.record.unifiedForm});
    std::vector<Keyed> standard;
    standard.reserve(words.size());
    for (Keyed& k : words) {
        const char32_t start = StandardAtStart(k.record.reading.front());
        if (start != 0) {
            std::u32string other = k.record.reading;
            other.front() = start;
            if (spelled.count({other, k.record.unifiedForm}) != 0) {
                ++n.nonStandardDropped;
                continue;
            }
            ++n.nonStandardKept;
        }
        standard.push_back(std::move(k));
    }
    words = std::move(standard);
    // The table lists a word's forms commonest first; that order is kept.
    std::stable_sort(words.begin(), words.end(),
                     [](const Keyed& a, const Keyed& b) { return a.word < b.word; });
    std::vector<WordRecord> out;
    out.reserve(words.size());
    size_t candidate = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        candidate = i > 0 && words[i].word == words[i - 1].word ? candidate + 1 : 0;
        words[i].record.candidate = candidate;
        out.push_back(std::move(words[i].record));
    }
    n.kept = out.size();
    if (counts != nullptr) *counts = n;
    return out;
}

}  // namespace soldaon::builder
