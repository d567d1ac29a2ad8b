// SPDX-License-Identifier: MIT
#include "tools/builder/RadicalFiler.h"

#include <algorithm>
#include <optional>

#include "tools/builder/Text.h"

namespace soldaon::builder {

namespace {

// Decides under which radical entry a character is filed and which stroke counts it gets. File
// reads radical and remaining strokes from Unihan, looks up the entries of that radical and lets
// ChooseEntry pick between full form and side forms; the total is normally the entry's
// CountedStrokes plus the remainder. Corrections can replace the entry or the total. Without a
// corrected total, one that lies below both stroke references is raised at the end. The tables are
// held by reference and must outlive the filer.
constexpr int kKangxiWithoutEntry = 35;  // 夊
constexpr int kKangxiStandIn = 34;       // 夂, which looks the same and has entry 35

bool IsSideFormPicture(char32_t c) {
    // The range is Unicode's CJK Radicals Supplement block. A picture from it marks an entry as a
    // side form throughout this code.
    return c >= 0x2E80 && c <= 0x2EFF;
}

struct RadicalStrokes {
    int kangxi = 0;
    int remaining = 0;
};

// "75.11", "140'.3" (the mark of a simplified form): radical and remaining strokes. Only the
// first of several values counts.
std::optional<RadicalStrokes> ParseRadicalStrokes(std::string_view field) {
    std::vector<std::string_view> values = Split(Trim(field), ' ');
    if (values.empty()) return std::nullopt;
    std::string_view v = values[0];
    size_t dot = v.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string radical(v.substr(0, dot));
    // The mark goes before the number is parsed: "140'.3" gives radical 140 and 3 remaining
    // strokes. A value without a dot, or with a part that is no number, gives no result, and File
    // tries its next field.
    radical.erase(std::remove(radical.begin(), radical.end(), '\''), radical.end());
    std::optional<int> k = ParseInt(radical);
    std::optional<int> r = ParseInt(v.substr(dot + 1));
    if (!k || !r) return std::nullopt;
    return RadicalStrokes{*k, *r};
}

}  // namespace

RadicalFiler::RadicalFiler(const RadicalForms& forms, const DecompositionTable& decompositions,
                           const UnihanDatabase& unihan, const StrokeReference& reference,
                           const Corrections& corrections)
    : forms_(forms),
      decompositions_(decompositions),
      unihan_(unihan),
      reference_(reference),
      corrections_(corrections) {}

int RadicalFiler::KangxiRadicalStrokes(int kangxi) {
    // The first radical of each stroke count, 1 to 17.
    static constexpr int kFirstOfCount[] = {1,   7,   30,  61,  95,  118, 147, 167, 176,
                                            187, 195, 201, 205, 209, 211, 212, 214};
    // Counts the thresholds reached: radical 85 passes 1, 7, 30 and 61 but not 95, so it has 4
    // strokes.
    int strokes = 0;
    for (int first : kFirstOfCount) {
        if (kangxi >= first) ++strokes;
    }
    return strokes;
}

std::vector<char32_t> RadicalFiler::SideFormSpellings(char32_t picture) {
    // The radical supplement characters as the decomposition table writes them.
    struct Spelling {
        char32_t picture;
        std::u32string_view forms;
    };
    static constexpr Spelling kSpellings[] = {
        {U'⺅', U"亻"}, {U'⺉', U"刂"}, {U'⺖', U"忄"}, {U'⺘', U"扌"}, {U'⺡', U"氵"},
        {U'⺨', U"犭"}, {U'⻖', U"阝"}, {U'⻏', U"阝"}, {U'⺾', U"艹"}, {U'⺿', U"艹"},
        {U'⺙', U"攵"}, {U'⺼', U"月"}, {U'⺣', U"灬"}, {U'⺤', U"爫"}, {U'⺧', U"牜"},
        {U'⺹', U"耂"}, {U'⺩', U"王"}, {U'⻌', U"辶"}, {U'⺭', U"礻"}, {U'⺳', U"罓"},
        {U'⺲', U"罒"}, {U'⻂', U"衤"}, {U'⻃', U"覀"}, {U'⻟', U"飠"},
    };
    // An empty result tells ChooseEntry that the entry is not a side form. A side form with no row
    // in the list still gives its own picture.
    if (!IsSideFormPicture(picture)) return {};
    std::vector<char32_t> out{picture};
    for (const Spelling& s : kSpellings) {
        if (s.picture == picture) out.insert(out.end(), s.forms.begin(), s.forms.end());
    }
    return out;
}

bool RadicalFiler::IsGrassEntry(int entry) const {
    char32_t p = forms_.entry(entry).picture;
    return p == U'⺾' || p == U'⺿';
}

int RadicalFiler::CountedStrokes(int entry) const {
    const RadicalForm& f = forms_.entry(entry);
    // These exceptions must come before the general rules, because both pictures are side forms
    // and would otherwise take their strokeGroup as the count.
    if (IsGrassEntry(entry)) return 4;  // 艹 is counted as 十十
    if (f.picture == U'⺭') return 5;   // 礻 is counted as 示
    if (!IsSideFormPicture(f.picture)) return KangxiRadicalStrokes(f.kangxi);
    return f.strokeGroup;
}

bool RadicalFiler::File(char32_t sourceChar, char32_t unified, RadicalPlace* place,
                        std::string* error) const {
    // The Kangxi field of either character is preferred to the Unicode one of both, and within a
    // field the unified form comes first. This runs before the corrections are consulted, so even
    // a character with a corrected entry needs one readable field.
    std::optional<RadicalStrokes> rs =
        ParseRadicalStrokes(unihan_.Get(unified, UnihanField::kRsKangXi));
    if (!rs) rs = ParseRadicalStrokes(unihan_.Get(sourceChar, UnihanField::kRsKangXi));
    if (!rs) rs = ParseRadicalStrokes(unihan_.Get(unified, UnihanField::kRsUnicode));
    if (!rs) rs = ParseRadicalStrokes(unihan_.Get(sourceChar, UnihanField::kRsUnicode));
    if (!rs) {
        *error = "no radical for " + EncodeUtf8(sourceChar);
        return false;
    }
    auto ownStrokes = [&]() -> std::optional<int> {
        for (char32_t c : {unified, sourceChar}) {
            std::vector<std::string_view> values =
                Split(Trim(unihan_.Get(c, UnihanField::kTotalStrokes)), ' ');
            if (std::optional<int> n = ParseInt(values[0])) return n;
        }
        return std::nullopt;
    };
    if (std::optional<int> entry = corrections_.RadicalEntry(unified)) {
        if (*entry >= RadicalForms::kEntryCount) {
            *error = "corrections file " + EncodeUtf8(unified) + " under no entry";
            return false;
        }
        // The character's own strokes decide: the Kangxi count belongs to another radical.
        place->entry = *entry;
        place->total = ownStrokes().value_or(CountedStrokes(*entry));
        // With 9 strokes of its own under an entry counted as 4, the character has 5 remaining. A
        // count below the entry's is held at 0 instead of going negative.
        place->remaining = std::max(place->total - CountedStrokes(*entry), 0);
    } else {
        int kangxi = rs->kangxi == kKangxiWithoutEntry ? kKangxiStandIn : rs->kangxi;
        const std::vector<int>& entries = forms_.EntriesOfKangxi(kangxi);
        if (entries.empty()) {
            *error = "Kangxi radical " + std::to_string(rs->kangxi) + " of " +
                     EncodeUtf8(sourceChar) + " has no entry";
            return false;
        }
        // ChooseEntry is needed only when the radical has several entries, such as a full form and
        // its side forms.
        place->entry =
            entries.size() == 1 ? entries[0] : ChooseEntry(entries, unified, rs->remaining);
        place->remaining = std::max(rs->remaining, 0);
        // A character that adds no strokes yet is not the entry's picture is another shape of the
        // radical, so its own count is used. The entry's count is only the fallback.
        if (rs->remaining <= 0 && unified != forms_.entry(place->entry).picture) {
            place->total = ownStrokes().value_or(CountedStrokes(place->entry));
        } else {
            place->total = CountedStrokes(place->entry) + rs->remaining;
        }
    }

    const int counted = CountedStrokes(place->entry);
    // A corrected total is final: returning here keeps the comparison with the references from
    // raising it.
    if (std::optional<int> total = corrections_.Strokes(unified)) {
        place->total = *total;
        place->remaining = std::max(*total - counted, 0);
        return true;
    }
    std::optional<int> chinese = ownStrokes();
    std::optional<int> second = reference_.Count(unified);
    // Both references must be present and higher, and the smaller one is taken: a total of 9 on an
    // entry counted as 4, against 10 and 11, becomes 10 with 6 remaining. The last condition
    // leaves alone a character whose total and remainder do not add up, as when the remainder was
    // held at 0.
    if (chinese && second && place->total < std::min(*chinese, *second) &&
        place->remaining == place->total - counted) {
        place->total = std::min(*chinese, *second);
        place->remaining = place->total - counted;
    }
    return true;
}

int RadicalFiler::ChooseEntry(const std::vector<int>& entries, char32_t unified,
                              int remaining) const {
    int full = -1;
    for (int e : entries) {
        if (!IsSideFormPicture(forms_.entry(e).picture)) {
            full = e;
            break;
        }
    }
    // If every entry is a side form, the first one plays the part of the full form and is the
    // default result.
    if (full < 0) full = entries[0];
    const char32_t fullPicture = forms_.entry(full).picture;
    if (unified == fullPicture) return full;

    const int fullDepth = decompositions_.DepthOf(unified, {fullPicture}, 0);
    std::vector<int> sides;
    bool isSideForm = false;
    for (int e : entries) {
        std::vector<char32_t> spellings = SideFormSpellings(forms_.entry(e).picture);
        if (e == full || spellings.empty()) continue;
        bool is = std::find(spellings.begin(), spellings.end(), unified) != spellings.end();
        int depth = decompositions_.DepthOf(unified, spellings, fullPicture);
        // The full form standing nearer the top (燃: 火 beside 然) outweighs a side form
        // inside one of its parts.
        bool fullAbove = fullDepth >= 0 && depth > fullDepth;
        if (is || (depth >= 0 && !fullAbove)) sides.push_back(e);
        isSideForm = isSideForm || is;
    }
    // A character with no strokes beyond its radical is the radical in another shape (考 for
    // 老, 才 for 手), unless it is the side form itself (王).
    if (sides.empty() || (remaining <= 0 && !isSideForm)) return full;
    // Both grass pictures are spelled 艹, so a character containing it can match both entries.
    // Those on the basic education list go to the entry with the larger strokeGroup, the others to
    // the smaller. Only the entry depends on this, since CountedStrokes gives 4 for either.
    if (sides.size() > 1 && IsGrassEntry(sides[0])) {
        bool basic = !unihan_.Get(unified, UnihanField::kKoreanEducationHanja).empty();
        auto byGroup = [&](int a, int b) {
            return forms_.entry(a).strokeGroup < forms_.entry(b).strokeGroup;
        };
        return basic ? *std::max_element(sides.begin(), sides.end(), byGroup)
                     : *std::min_element(sides.begin(), sides.end(), byGroup);
    }
    // Any other tie goes to the side form that comes first in the radical's entry list.
    return sides[0];
}

}  // namespace soldaon::builder
