#pragma once

#include <string>

// The hanja dictionary: five read-only files in the installation directory (HanjaDic.dat,
// HanjaDic.mem and the three indexes HanjaDic1.idx by reading, HanjaDic2.idx by radical
// index, HanjaDic3.idx by total strokes) and its one search.
//
// A search opens the table, the memo file and the one index of its mode, and closes them
// again on every path before it returns; nothing stays open between calls. Its only lasting
// effect is on HanjaResults() (app/HanjaResults.h), and, when the index of its mode is
// missing or does not match the table, the rebuilt index file.
namespace soldaon {

enum HanjaSearchMode : int {
    kByReading = 0,  // key: one Hangul syllable
    kByRadical = 1,  // key: radical index in decimal; filter: remaining strokes in decimal
    kByStrokes = 2,  // key: total strokes in decimal
};

// Searches the dictionary in the folder named by InstallDir. When InstallDir cannot be read,
// shows "설치가 잘못 되었습니다. 다시 인스톨 하세요" and returns 0.
int FindHanja(int mode, const std::u16string& key, const std::u16string& filter);

// The same search in the folder installDir (the text the file names are appended to).
//
// Returns the number of index entries whose key equals key (in mode 1 also those that the
// filter then drops), 0 when none does, -1 after a file error or a meaning text without "@".
// On a result above 0 HanjaResults() holds one line per record, in the reverse of the index
// order (the lines made before a text without "@" stay). A search that finds nothing, or
// fails before it reads a record, leaves HanjaResults() as it was. Each file error is shown
// with its message through ShowNoticeText; nothing is shown for 0 or a text without "@".
int FindHanjaIn(const std::u16string& installDir, int mode, const std::u16string& key,
                const std::u16string& filter);

}  // namespace soldaon
