#include "tools/builder/HanjaCatalog.h"

#include <set>

#include "tools/builder/HangulReadings.h"
#include "tools/builder/MeaningComposer.h"
#include "tools/builder/RadicalFiler.h"
#include "tools/builder/ReadingResolver.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Readings the reading page offers that no standard code has, with the standard character a
// source gives that reading (libhangul's table lists 闖 under both 틈 and 츰).
struct ExtraReading {
    char32_t hanja;
    char32_t reading;
};
constexpr ExtraReading kExtraReadings[] = {{U'闖', U'츰'}};

const std::vector<size_t> kNoRecords;

}  // namespace

bool HanjaCatalog::Build(const HanjaSources& sources, std::string* error) {
    records_.clear();
    byUnified_.clear();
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
        if (sources.table.Descriptions(extra.reading, extra.hanja).empty()) continue;
        const HanjaRecord& first = records_[it->second.front()];
        StandardHanjaCode c{first.code, 0, first.sourceChar, first.unified};
        if (!addRecord(c, extra.reading)) return false;
    }

    MeaningComposer composer(sources.table, sources.unihan);
    for (HanjaRecord& r : records_) {
        std::vector<char32_t> codeReadings;
        for (size_t k : byUnified_[r.unified]) codeReadings.push_back(records_[k].reading);
        r.meaning = MeaningComposer::Encode(
            composer.Compose(r.reading, r.sourceChar, r.unified, codeReadings));
    }
    return true;
}

const std::vector<size_t>& HanjaCatalog::RecordsOf(char32_t unified) const {
    auto it = byUnified_.find(unified);
    return it == byUnified_.end() ? kNoRecords : it->second;
}

size_t HanjaCatalog::StandardReadingCount() const {
    std::set<char32_t> distinct;
    for (size_t i = 0; i < standard_.codes().size() && i < records_.size(); ++i) {
        distinct.insert(records_[i].reading);
    }
    return distinct.size();
}

}  // namespace soldaon::builder
