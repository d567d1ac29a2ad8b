// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// The hanja dictionary: five read-only files in the installation directory (HanjaDic.dat,
// HanjaDic.mem and the three indexes HanjaDic1.idx by reading, HanjaDic2.idx by radical
// index, HanjaDic3.idx by total strokes) and its one search.
//
// A search opens the table, the memo file and the one index of its mode, and closes them
// again on every path before it returns; nothing stays open between calls. Its only lasting
// effect is on HanjaResults() (core/hanja/HanjaResults.h), and, when the index of its mode is
// missing or does not match the table, the rebuilt index file.
namespace soldaon {

enum HanjaSearchMode : int {
    kByReading = 0,  // key: one Hangul syllable
    kByRadical = 1,  // key: radical index in decimal; filter: remaining strokes in decimal
    kByStrokes = 2,  // key: total strokes in decimal
};

// What a search came to. Each failure names the file it found unusable, so that a caller
// can tell them apart without looking at the messages shown.
enum class HanjaStatus {
    kFound,         // index entries hold the key (HanjaResults() holds their lines)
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
    // kFound: the number of index entries whose key equals the key (in mode 1 also those that
    // the filter then drops); 0 otherwise.
    int32_t matches = 0;

    bool Failed() const {
        return status != HanjaStatus::kFound && status != HanjaStatus::kNothingFound;
    }
};

// Searches the dictionary in the folder named by InstallDir. When InstallDir cannot be read,
// shows "설치가 잘못 되었습니다. 다시 인스톨 하세요" and returns kNoInstallDir.
HanjaLookup FindHanja(int mode, const std::u16string& key, const std::u16string& filter);

// The same search in the folder installDir (the text the file names are appended to).
//
// The hanja dictionary is read-only: the search opens the table and the memo file for reading
// and never writes to them, and a damaged one is reported, never repaired. Only the index of
// the mode is written, when it is missing or out of step with the table and is rebuilt.
//
// On kFound HanjaResults() holds one line per record, in the reverse of the index order. A
// search that fails part-way keeps the lines made before the failure; one that finds nothing,
// or fails before it reads a record, leaves HanjaResults() as it was. Each failure but kBadMode
// is shown with the message of its file through ShowNoticeText ("사전 데이터 파일에 오류가
// 있습니다.", "의미 데이터 파일에 오류가 있습니다." or the index's own); nothing is shown for
// kFound or kNothingFound.
HanjaLookup FindHanjaIn(const std::u16string& installDir, int mode, const std::u16string& key,
                        const std::u16string& filter);

}  // namespace soldaon
