// SPDX-License-Identifier: MIT
#include "tools/builder/NameCharacterTable.h"

#include <map>
#include <set>
#include <vector>

#include "tools/builder/HangulReadings.h"
#include "tools/builder/MeaningComposer.h"
#include "tools/builder/RadicalFiler.h"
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

// The strokes Chinese counting (kTotalStrokes) gives a side form of a radical, by the picture
// of its entry in the radical table; -1 for a full form.
int ChineseSideFormStrokes(char32_t picture) {
    struct Side {
        char32_t picture;
        int strokes;
    };
    static constexpr Side kSides[] = {
        {U'⺅', 2}, {U'⺉', 2}, {U'⺖', 3}, {U'⺘', 3}, {U'⺡', 3}, {U'⺨', 3},
        {U'⻖', 2}, {U'⻏', 2}, {U'⺾', 3}, {U'⺿', 3}, {U'⺙', 4}, {U'⺼', 4},
        {U'⺣', 4}, {U'⺤', 4}, {U'⺧', 4}, {U'⺹', 4}, {U'⺩', 4}, {U'⻌', 3},
        {U'⺭', 4}, {U'⺲', 5}, {U'⻂', 5}, {U'⻃', 6}, {U'⻟', 8},
    };
    for (const Side& side : kSides) {
        if (side.picture == picture) return side.strokes;
    }
    return -1;
}

// The radical entry and Korean count of a character the hanja dictionary does not hold, from
// Unihan alone. The radical's form is the one whose Chinese count is what the character's
// Chinese total leaves beside its remaining strokes (江: 6 − 3 = 3, so 氵 and not 水; 蓁:
// 13 − 10 = 3, so 艹); where two forms count alike (亻 and 人, both 2), or none fits, the
// form most of the dictionary's characters of that radical are filed under. The total is then that
// form's count as the dictionary counts it (艹 4, 阝 3, 辶 4, 礻 5) plus Kangxi's remaining
// strokes, the dictionary's own rule.
struct UnihanPlace {
    int entry = -1;
    int total = 0;
    int remaining = -1;
};

UnihanPlace PlaceByUnihan(char32_t c, const UnihanDatabase& unihan, const RadicalForms& forms,
                          const RadicalFiler& filer, const std::map<int, size_t>& filed) {
    UnihanPlace out;
    const std::string_view place = unihan.Get(c, UnihanField::kRsUnicode);
    int kangxi = LeadingNumber(place);
    const size_t dot = place.find('.');
    if (dot == std::string_view::npos) return out;
    const int unicodeRemaining = LeadingNumber(place.substr(dot + 1));
    const int chinese = LeadingNumber(unihan.Get(c, UnihanField::kTotalStrokes));
    if (kangxi == kKangxiWithoutEntry) kangxi = kKangxiWithoutEntry - 1;
    if (kangxi < 1 || kangxi > RadicalForms::kKangxiCount || unicodeRemaining < 0) return out;
    const std::vector<int>& entries = forms.EntriesOfKangxi(kangxi);
    if (entries.empty()) return out;
    // Kangxi's remaining strokes when it files the character under the same radical.
    out.remaining = unicodeRemaining;
    const std::string_view kangxiPlace = unihan.Get(c, UnihanField::kRsKangXi);
    const size_t kangxiDot = kangxiPlace.find('.');
    if (kangxiDot != std::string_view::npos && LeadingNumber(kangxiPlace) == kangxi) {
        const int r = LeadingNumber(kangxiPlace.substr(kangxiDot + 1));
        if (r >= 0) out.remaining = r;
    }
    const int written = chinese - unicodeRemaining;
    int full = entries.front();
    for (int e : entries) {
        if (ChineseSideFormStrokes(forms.entry(e).picture) < 0) {
            full = e;
            break;
        }
    }
    // The commonest form among those that fit; when none fits (the Chinese total and the
    // remaining strokes are counted by different conventions, 挪 9 − 7), the commonest form.
    auto commonest = [&](bool mustFit) {
        int chosen = -1;
        size_t best = 0;
        for (int e : entries) {
            const int side = ChineseSideFormStrokes(forms.entry(e).picture);
            const int count = side >= 0 ? side : RadicalFiler::KangxiRadicalStrokes(kangxi);
            if (mustFit && count != written) continue;
            const auto n = filed.find(e);
            const size_t uses = n == filed.end() ? 0 : n->second;
            if (chosen < 0 || uses > best) {
                chosen = e;
                best = uses;
            }
        }
        return chosen;
    };
    out.entry = commonest(true);
    if (out.entry < 0) out.entry = commonest(false);
    if (out.entry < 0) out.entry = full;
    // A character that is its radical in another shape (no strokes beyond it) keeps its own
    // count, as the dictionary's do (考, 才).
    if (out.remaining <= 0 && chinese > 0) {
        out.total = chinese;
    } else {
        out.total = filer.CountedStrokes(out.entry) + out.remaining;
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
                                     const DecompositionTable& decompositions,
                                     NameCharacterCounts* counts) {
    *counts = NameCharacterCounts();
    const RadicalFiler filer(forms, decompositions, unihan);
    std::map<int, size_t> filed;  // the dictionary's characters under each radical entry
    for (const HanjaRecord& r : catalog.records()) ++filed[r.radical];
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
            const UnihanPlace place = PlaceByUnihan(c, unihan, forms, filer, filed);
            strokes = place.total;
            remaining = place.remaining;
            entry = place.entry;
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
