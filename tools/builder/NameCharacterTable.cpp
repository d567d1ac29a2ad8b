// SPDX-License-Identifier: MIT
#include "tools/builder/NameCharacterTable.h"

#include <map>
#include <set>
#include <vector>

#include "tools/builder/HangulReadings.h"
#include "tools/builder/MeaningComposer.h"
#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

constexpr int kKangxiWithoutEntry = 35;  // 夊, filed with 夂 (34) in the radical table

// The first number of a Unihan field such as "8 9" or "75'.11" (-1 when none).
int LeadingNumber(std::string_view field) {
    int value = -1;
    for (char c : field) {
        if (c < '0' || c > '9') break;
        value = (value < 0 ? 0 : value * 10) + (c - '0');
    }
    return value;
}

std::string Joined(const std::vector<std::u32string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out += ',';
        out += EncodeUtf8(items[i]);
    }
    return out;
}

// A gloss may not hold the table's separators.
std::u32string Clean(std::u32string gloss) {
    for (char32_t& c : gloss) {
        if (c == U',' || c == U'\t' || c == U'\n') c = U' ';
    }
    return gloss;
}

}  // namespace

std::string NameCharacterTable::Make(const UnihanDatabase& unihan, const HanjaTableFile& table,
                                     const HanjaCatalog& catalog, const RadicalForms& forms,
                                     NameCharacterCounts* counts) {
    *counts = NameCharacterCounts();
    std::map<char32_t, std::string> education;  // the year of the basic list
    for (char32_t c : unihan.CharactersWith(UnihanField::kKoreanEducationHanja)) {
        education[c] = std::string(Trim(unihan.Get(c, UnihanField::kKoreanEducationHanja)));
    }
    // The basic list names twelve characters in another form than code page 949 holds (畫
    // for 畵); the dictionary's records carry the list through the code's form, which text
    // and names use as well, so both forms are in.
    for (const HanjaRecord& r : catalog.records()) {
        if (!r.educationList.empty()) education.emplace(r.unified, r.educationList);
    }
    std::set<char32_t> legal;
    for (const auto& [c, year] : education) legal.insert(c);
    for (char32_t c : unihan.CharactersWith(UnihanField::kKoreanName)) legal.insert(c);

    MeaningComposer composer(table, unihan);
    std::string text =
        "# Hanja allowed in Korean personal names: character<TAB>readings<TAB>glosses<TAB>"
        "strokes<TAB>remaining strokes<TAB>radical entry<TAB>radical name<TAB>basic education "
        "list<TAB>name list\n";
    for (char32_t c : legal) {
        std::vector<std::u32string> readings;
        std::vector<std::u32string> glosses;
        int strokes = 0;
        int remaining = -1;
        int entry = -1;
        const std::vector<size_t>& records = catalog.RecordsOf(c);
        if (!records.empty()) {
            ++counts->inDictionary;
            std::set<char32_t> seen;
            for (size_t k : records) {
                const HanjaRecord& r = catalog.records()[k];
                if (!seen.insert(r.reading).second) continue;
                readings.push_back(std::u32string(1, r.reading));
                glosses.push_back(Clean(r.gloss));
            }
            const HanjaRecord& first = catalog.records()[records.front()];
            strokes = first.total;
            remaining = first.remaining;
            entry = first.radical;
        } else {
            for (const HangulReading& r :
                 HangulReadings::Parse(unihan.Get(c, UnihanField::kHangul))) {
                readings.push_back(std::u32string(1, r.syllable));
                glosses.push_back(Clean(composer.Compose(r.syllable, c, c, {}).gloss));
            }
            strokes = LeadingNumber(unihan.Get(c, UnihanField::kTotalStrokes));
            const std::string_view place = unihan.Get(c, UnihanField::kRsUnicode);
            int kangxi = LeadingNumber(place);
            const size_t dot = place.find('.');
            if (dot != std::string_view::npos) remaining = LeadingNumber(place.substr(dot + 1));
            if (kangxi == kKangxiWithoutEntry) kangxi = kKangxiWithoutEntry - 1;
            if (kangxi >= 1 && kangxi <= RadicalForms::kKangxiCount &&
                !forms.EntriesOfKangxi(kangxi).empty()) {
                entry = forms.EntriesOfKangxi(kangxi).front();
            }
        }
        if (readings.empty() || strokes <= 0 || remaining < 0 || entry < 0) continue;
        ++counts->characters;
        if (!glosses.front().empty()) ++counts->withGloss;
        auto year = education.find(c);
        text += EncodeUtf8(c) + "\t" + Joined(readings) + "\t" + Joined(glosses) + "\t" +
                std::to_string(strokes) + "\t" + std::to_string(remaining) + "\t" +
                std::to_string(entry) + "\t" + forms.entry(entry).name + "\t" +
                (year != education.end() ? year->second : std::string()) + "\t" +
                std::string(Trim(unihan.Get(c, UnihanField::kKoreanName))) + "\n";
    }
    return text;
}

}  // namespace soldaon::builder
