// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The hanja that can stand for one Hangul syllable: the records of the hanja dictionary's
// reading index HanjaDic1.idx whose reading is that syllable, each with its gloss, for the
// conversion dialog.
namespace soldaon {

struct HanjaCandidate {
    std::u16string hanja;  // one character
    std::u16string gloss;  // the meaning text before its first "@"
};

// Looks the syllable up in the hanja dictionary in the folder installDir with the hanja
// search (FindHanjaIn, mode 0), which opens and closes the files and shows its own messages
// for a file it cannot use. candidates receives one entry per record, in the reverse of the
// reading index's order.
//
// Returns the number of index entries whose reading is the syllable; 0 when there is none
// (candidates empty); -1 after a file error (candidates empty) or at a meaning text without
// "@" (candidates holds those read before it). The program-wide HanjaResults() is the same
// before and after the call: the conversion dialog never disturbs a hanja page's results.
int FindReadingCandidates(const std::u16string& installDir, std::u16string_view syllable,
                          std::vector<HanjaCandidate>& candidates);

}  // namespace soldaon
