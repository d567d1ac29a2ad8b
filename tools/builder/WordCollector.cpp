#include "tools/builder/WordCollector.h"

#include <algorithm>
#include <set>
#include <utility>

#include "tools/builder/CodePageText.h"
#include "tools/builder/StandardHanja.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

void AppendCode(std::string& out, uint16_t code) {
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
}

}  // namespace

std::vector<WordRecord> WordCollector::Collect(const HanjaTableFile& table,
                                               const UnihanDatabase& unihan,
                                               const HanjaCatalog& catalog, WordCounts* counts) {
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
        bool inCodePage = true;
        bool otherReading = false;
        bool compatibility = false;
        for (size_t i = 0; i < word.size() && inCodePage; ++i) {
            char32_t hanja = StandardHanja::Unify(unihan, line.hanja[i]);
            const std::vector<size_t>& own = catalog.RecordsOf(hanja);
            if (own.empty()) {
                inCodePage = false;
                break;
            }
            const HanjaRecord* chosen = nullptr;
            for (size_t k : own) {
                if (records[k].reading == word[i]) {
                    chosen = &records[k];
                    break;
                }
            }
            if (chosen == nullptr) {
                otherReading = true;
                chosen = &records[own.front()];
                for (size_t k : own) chosen = records[k].code < chosen->code ? &records[k] : chosen;
            }
            compatibility = compatibility || chosen->sourceChar != chosen->unified;
            AppendCode(form, chosen->code);
        }
        if (!inCodePage) {
            ++n.notInCodePage;
            continue;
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
        n.otherReading += otherReading ? 1 : 0;
        n.compatibilityForm += compatibility ? 1 : 0;
        n.withExplanation += explanation.empty() ? 0 : 1;
        words.push_back(std::move(k));
    }
    std::sort(words.begin(), words.end(), [](const Keyed& a, const Keyed& b) {
        return a.word != b.word ? a.word < b.word : a.form < b.form;
    });
    std::vector<WordRecord> out;
    out.reserve(words.size());
    for (Keyed& k : words) out.push_back(std::move(k.record));
    n.kept = out.size();
    if (counts != nullptr) *counts = n;
    return out;
}

}  // namespace soldaon::builder
