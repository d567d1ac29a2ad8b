// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/hanja/HanjaResults.h"

// The hanja dictionary: five read-only files in the installation directory (HanjaDic.dat,
// HanjaDic.mem and the three indexes HanjaDic1.idx by reading, HanjaDic2.idx by radical
// index, HanjaDic3.idx by total strokes) and its one search.
//
// A search opens the table under a shared lock and closes it again on every path before it
// returns; nothing stays open between calls. What the files held is kept between searches
// (HanjaSnapshot): a search whose three files (the table, the memo file and the index of its
// mode) still have the identities and lengths they had when they were read answers from it,
// with one opening and one stat of each other file; otherwise it opens the three files,
// reads them whole and closes them. It shows nothing:
// a page shows the message of a failed search (HanjaLookupMessage). Searches into records of
// their own may run on several threads at once.
namespace soldaon {

enum HanjaSearchMode : int {
    kByReading = 0,  // key: one Hangul syllable
    kByRadical = 1,  // key: radical index in decimal; filter: remaining strokes in decimal
    kByStrokes = 2,  // key: total strokes in decimal
};

// What a search came to. Each failure names the file it found unusable.
enum class HanjaStatus {
    kFound,         // index entries hold the key (the records are given)
    kNothingFound,  // no index entry holds the key
    kNoInstallDir,  // FindHanja only: InstallDir cannot be read
    kBadMode,       // a mode outside 0 to 2
    kBusy,          // another program rebuilding an index held the dictionary for the whole
                    // wait
    kTableError,    // HanjaDic.dat cannot be opened or is damaged
    kMemoError,     // HanjaDic.mem cannot be opened or is damaged, or a meaning text cannot be
                    // read or has no "@"
    kIndexError,    // the mode's index can be neither opened nor brought into step with the
                    // table, cannot be read, or names a record that is not there
};

struct HanjaLookup {
    HanjaStatus status = HanjaStatus::kNothingFound;
    int mode = kByReading;
    // The number of index entries whose key equals the key (in mode 1 also those that the
    // filter then drops), once the search has found them, also when it then fails on one of
    // their records; 0 before.
    int32_t matches = 0;

    bool Failed() const {
        return status != HanjaStatus::kFound && status != HanjaStatus::kNothingFound;
    }
};

// The message a page shows for the search's result: "설치가 잘못 되었습니다. 다시 인스톨
// 하세요", "사전 데이터 파일에 오류가 있습니다.", "의미 데이터 파일에 오류가 있습니다.", the
// index's own of its mode, or the wait's; null for kFound, kNothingFound and kBadMode.
const char16_t* HanjaLookupMessage(const HanjaLookup& lookup);

// The hanja pages' search, on the user-interface thread: the dictionary in the folder named
// by InstallDir (kNoInstallDir when it cannot be read), its lines in HanjaResults(). The list
// takes the lines of a search that got to its records (kFound, or a failure part-way, which
// keeps the lines made before it); one that finds nothing or fails before leaves it as it
// was.
HanjaLookup FindHanja(int mode, const std::u16string& key, const std::u16string& filter);

// The same search in the folder installDir (the text the file names are appended to), into
// records: one per record found, in the reverse of the index order (only those read before
// a failure part-way), and nothing else: a search that finds nothing or fails before it reads
// a record leaves records empty. The records' strings keep their room from one search to the
// next.
//
// The hanja dictionary is read-only: the search opens the table and the memo file for reading
// and never writes to them, and a damaged one is reported, never repaired. Only the index of
// the mode is written, when it is missing or out of step with the table and is rebuilt.
HanjaLookup FindHanjaIn(const std::u16string& installDir, int mode, const std::u16string& key,
                        const std::u16string& filter, std::vector<FoundHanja>& records);

}  // namespace soldaon
