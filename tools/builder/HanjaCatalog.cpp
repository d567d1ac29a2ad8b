// SPDX-License-Identifier: MIT
#include "tools/builder/HanjaCatalog.h"

#include <algorithm>
#include <set>

#include "tools/builder/Corrections.h"
#include "tools/builder/HangulReadings.h"
#include "tools/builder/MeaningComposer.h"
#include "tools/builder/RadicalFiler.h"
#include "tools/builder/ReadingResolver.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Readings the reading page offers that no standard code has, with the standard character a
// source gives that reading: libhangul's table lists 闖 under both 틈 and 츰; Unihan's kKorean
// reads 乶 PHOL, which the standard set reads 볼. A record is made only while a source still
// says so.
struct ExtraReading {
    char32_t hanja;
    char32_t reading;
    std::string_view romanization;  // the kKorean reading that is the same syllable
};
constexpr ExtraReading kExtraReadings[] = {{U'闖', U'츰', "CHUM"}, {U'乶', U'폴', "PHOL"}};

// Asks libhangul's table first, then compares each space-separated item of kKorean as a whole, so
// "PHOL" does not match a longer romanization.
bool SaysReading(const HanjaSources& sources, const ExtraReading& extra) {
    if (!sources.table.Descriptions(extra.reading, extra.hanja).empty()) return true;
    for (std::string_view r : Split(sources.unihan.Get(extra.hanja, UnihanField::kKorean), ' ')) {
        if (r == extra.romanization) return true;
    }
    return false;
}

// Gives RecordsOf something to refer to when a character has no record.
const std::vector<size_t> kNoRecords;

}  // namespace

bool HanjaCatalog::Build(const HanjaSources& sources, std::string* error) {
    records_.clear();
    byUnified_.clear();
    furtherReadings_ = 0;
    glossFixes_.clear();
    if (sources.forms.entries().size() != RadicalForms::kEntryCount) {
        *error = "the radical table is not loaded";
        return false;
    }
    if (!standard_.Build(sources.unihan, error)) return false;
    const std::vector<StandardHanjaCode>& codes = standard_.codes();

    std::vector<std::vector<char32_t>> candidates;
    candidates.reserve(codes.size());
    for (const StandardHanjaCode& c : codes) {
        candidates.push_back(
            HangulReadings::StandardSet(sources.unihan.Get(c.sourceChar, UnihanField::kHangul)));
    }
    std::vector<char32_t> readings;
    if (!ReadingResolver::Resolve(candidates, &readings, error)) return false;

    RadicalFiler filer(sources.forms, sources.decompositions, sources.unihan);
    auto addRecord = [&](const StandardHanjaCode& c, char32_t reading) {
        HanjaRecord r;
        r.reading = reading;
        r.code = c.code;
        r.sourceChar = c.sourceChar;
        r.unified = c.unified;
        RadicalPlace place;
        if (!filer.File(c.sourceChar, c.unified, &place, error)) return false;
        r.radical = place.entry;
        r.remaining = place.remaining;
        r.total = place.total;
        r.educationList = std::string(Trim(sources.unihan.Get(
            Corrections::Builtin().ListForm(c.unified), UnihanField::kKoreanEducationHanja)));
        r.nameList = std::string(Trim(sources.unihan.Get(c.unified, UnihanField::kKoreanName)));
        byUnified_[c.unified].push_back(records_.size());
        records_.push_back(std::move(r));
        return true;
    };
    for (size_t i = 0; i < codes.size(); ++i) {
        if (!addRecord(codes[i], readings[i])) return false;
    }
    for (const ExtraReading& extra : kExtraReadings) {
        auto it = byUnified_.find(extra.hanja);
        if (it == byUnified_.end()) continue;
        if (!SaysReading(sources, extra)) continue;
        const HanjaRecord& first = records_[it->second.front()];
        StandardHanjaCode c{first.code, 0, first.sourceChar, first.unified};
        if (!addRecord(c, extra.reading)) return false;
        records_.back().extra = true;
    }

    // Further readings that no code gives: Unihan's kHangul lists them (帥 솔, 邯 한), or a
    // customary reading of the corrections that Unihan's kKorean confirms (否 PI 비, 推 THOY
    // 퇴) or that its row marks as a reading of its own (則 즉). Only syllables the standard
    // codes read are taken, so the reading page's list stays as it is; a reading that differs
    // from a code's only in the initial sound of 두음법칙 is that code's reading.
    const std::set<char32_t> known(readings.begin(), readings.end());
    const Corrections& corrections = Corrections::Builtin();
    std::map<char32_t, std::vector<char32_t>> rowReadings;
    for (const auto& [syllable, hanja] : corrections.CustomaryReadings()) {
        rowReadings[hanja].push_back(syllable);
    }
    const std::map<char32_t, std::vector<size_t>> standardRecords = byUnified_;
    for (const auto& [unified, list] : standardRecords) {
        std::set<char32_t> held;
        for (size_t k : list) {
            held.insert(records_[k].reading);
            for (char32_t v : MeaningComposer::InitialSoundVariants(records_[k].reading)) {
                held.insert(v);
            }
        }
        std::vector<char32_t> further;
        for (const HangulReading& r :
             HangulReadings::Parse(sources.unihan.Get(unified, UnihanField::kHangul))) {
            further.push_back(r.syllable);
        }
        const std::vector<std::string_view> korean =
            Split(sources.unihan.Get(unified, UnihanField::kKorean), ' ');
        for (char32_t s : rowReadings[unified]) {
            const std::string roman = HangulReadings::Romanized(s);
            if (corrections.IsOwnReading(s, unified) ||
                std::find(korean.begin(), korean.end(), roman) != korean.end()) {
                further.push_back(s);
            }
        }
        const HanjaRecord& first = records_[list.front()];
        const StandardHanjaCode c{first.code, 0, first.sourceChar, first.unified};
        for (char32_t s : further) {
            if (held.count(s) != 0 || known.count(s) == 0) continue;
            held.insert(s);
            if (!addRecord(c, s)) return false;
            records_.back().extra = true;
            ++furtherReadings_;
        }
    }

    MeaningComposer composer(sources.table, sources.unihan);
    for (HanjaRecord& r : records_) {
        std::vector<char32_t> codeReadings;
        for (size_t k : byUnified_[r.unified]) codeReadings.push_back(records_[k].reading);
        GlossChange change;
        const Meaning meaning =
            composer.Compose(r.reading, r.sourceChar, r.unified, codeReadings, &change);
        if (change.fix != GlossFix::kNone && change.sourceGloss != meaning.gloss) {
            glossFixes_.push_back(
                {r.reading, r.unified, change.sourceGloss, meaning.gloss, change.fix});
        }
        r.meaning = MeaningComposer::Encode(meaning);
        r.gloss = meaning.gloss;
        r.rank = sources.table.Rank(r.reading, r.unified);
    }

    // Common characters first within each reading. The sort is stable over the code order,
    // so unlisted characters and a character's two codes of one reading keep it.
    std::stable_sort(records_.begin(), records_.end(),
                     [](const HanjaRecord& a, const HanjaRecord& b) {
                         if (a.reading != b.reading) return a.reading < b.reading;
                         const unsigned ra = static_cast<unsigned>(a.rank);  // -1 goes last
                         const unsigned rb = static_cast<unsigned>(b.rank);
                         return ra < rb;
                     });
    byUnified_.clear();
    for (size_t i = 0; i < records_.size(); ++i) byUnified_[records_[i].unified].push_back(i);
    for (auto& [unified, list] : byUnified_) {
        std::sort(list.begin(), list.end(),
                  [&](size_t a, size_t b) { return records_[a].code < records_[b].code; });
    }
    return true;
}

// The positions index records(), and the reference holds only until the next Build, which clears
// the map.
const std::vector<size_t>& HanjaCatalog::RecordsOf(char32_t unified) const {
    auto it = byUnified_.find(unified);
    return it == byUnified_.end() ? kNoRecords : it->second;
}

// Counts syllables, not records: many hanja share one reading.
size_t HanjaCatalog::StandardReadingCount() const {
    std::set<char32_t> distinct;
    for (const HanjaRecord& r : records_) {
        if (!r.extra) distinct.insert(r.reading);
    }
    return distinct.size();
}

// Exceeds StandardReadingCount by at most two, one for each entry of kExtraReadings.
size_t HanjaCatalog::ReadingCount() const {
    std::set<char32_t> distinct;
    for (const HanjaRecord& r : records_) distinct.insert(r.reading);
    return distinct.size();
}

}  // namespace soldaon::builder
