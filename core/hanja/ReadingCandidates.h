// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/hanja/HanjaDictionary.h"

// The hanja that can stand for one Hangul syllable: the records of the hanja dictionary's
// reading index HanjaDic1.idx whose reading is that syllable, each with its gloss, for the
// conversion dialog.
namespace soldaon {

struct HanjaCandidate {
    std::u16string hanja;  // one character
    std::u16string gloss;  // the meaning text before its first "@"
};

// Looks the syllable up in the hanja dictionary in the folder installDir with the hanja
// search (FindHanjaIn, mode 0), which opens and closes the files and shows nothing; the
// caller shows HanjaLookupMessage of a failure. candidates receives one entry per record, in
// the reverse of the reading index's order: none when nothing is found or a file cannot be
// used, those read before it at a meaning text without "@". The hanja pages' HanjaResults()
// is never touched.
HanjaLookup FindReadingCandidates(const std::u16string& installDir, std::u16string_view syllable,
                                  std::vector<HanjaCandidate>& candidates);

}  // namespace soldaon
