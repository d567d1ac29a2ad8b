// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace soldaon {

// The name of one file of a dictionary folder, defined once for every program that reads or
// writes it: the name alone (for messages and the builder's and checker's file lists), and the
// same name after a "\" (device paths: DictionaryPath(installDir, file.entry); entry + 1 is the
// name alone in UTF-16, for the user's messages). ASCII only.
struct DictionaryFileName {
    static constexpr size_t kMost = 24;
    char name[kMost] = {};
    char16_t entry[kMost + 1] = {};

    consteval explicit DictionaryFileName(const char* text) {
        entry[0] = u'\\';
        for (size_t i = 0; text[i] != '\0'; ++i) {
            if (i + 1 >= kMost) throw "a dictionary file name longer than kMost";
            name[i] = text[i];
            entry[i + 1] = static_cast<char16_t>(text[i]);
        }
    }
};

// The files of a dictionary folder (docs/file-formats.md).
namespace dictionary_files {

// The word dictionary: table, index and texts (its journal is named after the table,
// WordDictionaryPaths::Journal).
inline constexpr DictionaryFileName kWordTable{"WordDic.dat"};
inline constexpr DictionaryFileName kWordIndex{"WordDic.idx"};
inline constexpr DictionaryFileName kWordMemo{"WordDic.mem"};
// The hanja dictionary: table, texts, and the indexes on reading, radical and total strokes.
inline constexpr DictionaryFileName kHanjaTable{"HanjaDic.dat"};
inline constexpr DictionaryFileName kHanjaMemo{"HanjaDic.mem"};
inline constexpr DictionaryFileName kHanjaIndexes[3] = {DictionaryFileName{"HanjaDic1.idx"},
                                                        DictionaryFileName{"HanjaDic2.idx"},
                                                        DictionaryFileName{"HanjaDic3.idx"}};
// The side tables beside them.
inline constexpr DictionaryFileName kHanjaLevels{"HanjaLevels.dat"};
inline constexpr DictionaryFileName kWordRank{"WordRank.txt"};
inline constexpr DictionaryFileName kNameHanja{"NameHanja.txt"};
inline constexpr DictionaryFileName kReadme{"Readme.txt"};

}  // namespace dictionary_files

}  // namespace soldaon
