// SPDX-License-Identifier: MIT
#include "tools/builder/WordCollector.h"

#include <algorithm>
#include <map>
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
constexpr int kFinalN = 4;   // ㄴ

// The syllable without a final ㅅ, or 0 when it has none.
char32_t WithoutFinalS(char32_t syllable) {
    // Each pair of initial and vowel owns 28 consecutive code points, one per final. For 댓
    // (U+B313) the offset is 1811, which leaves 19 modulo 28, so subtracting 19 gives 대 (U+B300).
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
        // Places where the syllable is another initial sound of the chosen record's reading:
        // the reading's form under the initial-sound rule (입 for 립), or the other way (렴
        // for 염).
        std::vector<size_t> forward{};
        std::vector<size_t> reverse{};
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
        std::vector<size_t> forward;
        std::vector<size_t> reverse;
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
                } else if (StandardAtStart(chosen->reading) == word[i]) {
                    forward.push_back(i);
                } else {
                    reverse.push_back(i);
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
        k.forward = std::move(forward);
        k.reverse = std::move(reverse);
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
            k.record.nonStandard = true;
        }
        standard.push_back(std::move(k));
    }
    words = std::move(standard);
    // A reading the spelling rules do not explain: another initial sound inside a word that
    // is neither 렬/률 written 열/율 after a vowel or ㄴ (한글 맞춤법 article 11) nor the start
    // of a word of its own (신여성, 총영사: the dictionary holds 여성, 영사), nor a reading
    // written back to its other initial sound (전렴 專念 for 전념, 백녈 白熱). Such a record is
    // left out where the same form has a reading the rules explain (연령초 beside 연영초),
    // unless a reviewed row keeps it (폐렴 肺炎, 곤란 困難); the others are kept.
    auto explainedAt = [&spelled](const Keyed& k, size_t i) {
        const std::u32string& w = k.record.reading;
        const char32_t s = w[i];
        if ((s == U'열' || s == U'율') && IsHangulSyllable(w[i - 1])) {
            const int final = static_cast<int>(w[i - 1] - 0xAC00) % kFinals;
            if (final == 0 || final == kFinalN) return true;
        }
        for (size_t length = 2; i + length <= w.size(); ++length) {
            if (spelled.count({w.substr(i, length), k.record.unifiedForm.substr(i, length)})) {
                return true;
            }
        }
        return false;
    };
    auto explained = [&](const Keyed& k) {
        if (!k.reverse.empty() && !(k.reverse.size() == 1 && k.reverse[0] == 0)) return false;
        return std::all_of(k.forward.begin(), k.forward.end(),
                           [&](size_t i) { return i == 0 || explainedAt(k, i); });
    };
    std::map<std::u32string, size_t> explainedForms;  // forms with a reading the rules explain
    std::vector<bool> isExplained(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        isExplained[i] = explained(words[i]);
        if (isExplained[i]) ++explainedForms[words[i].record.unifiedForm];
    }
    std::vector<Keyed> explainedWords;
    explainedWords.reserve(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        Keyed& k = words[i];
        if (!isExplained[i] && !corrections.IsAllowedWord(k.record.reading, k.record.unifiedForm)) {
            ++n.unexplained;
            if (explainedForms.count(k.record.unifiedForm) != 0) {
                ++n.unexplainedDropped;
                if (k.record.nonStandard) --n.nonStandardKept;  // counted with the kept ones
                continue;
            }
        }
        explainedWords.push_back(std::move(k));
    }
    words = std::move(explainedWords);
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
