// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "tools/builder/Corrections.h"
#include "tools/builder/DecompositionTable.h"
#include "tools/builder/RadicalForms.h"
#include "tools/builder/StrokeReference.h"
#include "tools/builder/UnihanDatabase.h"

// Files a character under one entry of the radical table and counts its strokes as Korean
// dictionaries do.
//
// Rules (docs/data.md gives the reasons), all on the unified character, so that every code
// of one character is filed and counted alike:
// - The radical and the remaining strokes are Unihan's kRSKangXi (kRSUnicode where it has
//   none), or the entry of a "radical" row of the corrections (Korean-made characters such
//   as 畓 under 밭전). Kangxi radical 35 (夊), which has no entry, is filed under 夂 (entry 35).
// - A radical with one entry: that entry.
// - A radical with a full form and side forms (人 and 亻, 水 and 氵, 示 and 礻, …):
//   - the radical character itself, and any character with zero or fewer remaining strokes
//     that is not itself a side form, goes under the full form;
//   - a character whose decomposition holds a side form goes under that side form's entry
//     (the decomposition is not opened below the full form: 手 holds 扌, 玉 holds 王),
//     unless the full form stands in it nearer the top: 燃 is 火 beside 然, and the 灬 of
//     然 does not make it a 연화발 character;
//   - every other character goes under the full form.
// - The grass head 艹 has two entries of the same form (3 and 4 strokes): the basic
//   education hanja (kKoreanEducationHanja) go under the four-stroke entry, the other 艹
//   characters under the three-stroke one.
// - Remaining strokes below zero (王 under 玉) count as zero.
// - Total strokes: the strokes the entry's form counts for (a side form its stroke group,
//   except 艹 counts 4 and 礻 counts 5, as in Korean dictionaries; a full form the strokes of
//   its Kangxi radical, so 鼠 is 13 although the page groups it with 14) plus the remaining
//   strokes; a character with zero remaining strokes or fewer that is not the entry's own
//   form (考 under 老, 才 under 手, 王 under 구슬옥변) counts its own strokes (kTotalStrokes).
// - A total below both references, kTotalStrokes and the second count of StrokeReference,
//   counts Kangxi's remaining strokes one short (政 66.4 is 正 5 + 攵 4): it is raised to the
//   lower reference, and the remaining strokes with it. A "strokes" row of the corrections
//   sets the total outright (者 and its family count 者 with its dot, 9).
namespace soldaon::builder {

struct RadicalPlace {
    int entry = -1;
    int remaining = 0;
    int total = 0;
};

class RadicalFiler {
  public:
    RadicalFiler(const RadicalForms& forms, const DecompositionTable& decompositions,
                 const UnihanDatabase& unihan,
                 const StrokeReference& reference = StrokeReference::Builtin(),
                 const Corrections& corrections = Corrections::Builtin());

    // Files sourceChar (the Unihan character) whose unified form unified is what the
    // decomposition table knows. False with *error set when the sources give no radical.
    bool File(char32_t sourceChar, char32_t unified, RadicalPlace* place, std::string* error) const;

    // Strokes that entry's radical form counts for in the total.
    int CountedStrokes(int entry) const;

    // The strokes of Kangxi radical k (1 to 214) by its place in the Kangxi order.
    static int KangxiRadicalStrokes(int kangxi);

    // The characters a decomposition writes for the side form pictured by picture (a
    // character of the CJK Radicals Supplement); empty for a full form.
    static std::vector<char32_t> SideFormSpellings(char32_t picture);

  private:
    bool IsGrassEntry(int entry) const;
    // The entry among the several entries of one Kangxi radical.
    int ChooseEntry(const std::vector<int>& entries, char32_t unified, int remaining) const;

    const RadicalForms& forms_;
    const DecompositionTable& decompositions_;
    const UnihanDatabase& unihan_;
    const StrokeReference& reference_;
    const Corrections& corrections_;
};

}  // namespace soldaon::builder
