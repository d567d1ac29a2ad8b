// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/builder/HanjaCatalog.h"
#include "tools/builder/WordCollector.h"

// Writes the shipped dictionary files into one folder, every one of them through the
// engine, in the layouts of HanjaSchema and WordSchema: the tables with DbTable (ClearRec, SetText,
// SetInt32, AddRec), the texts with MemoFile (AddText), the indexes with DbIndex (AppendEntry for
// every record, then SortEntries). The writer only creates each file empty first, as the set-up of
// an installation does, since the engine never creates tables or memo files.
//
// A write replaces the files of that dictionary. On failure it returns false with *error
// set; the files of that dictionary are then incomplete and must not be installed.
namespace soldaon::builder {

class DictionaryWriter {
  public:
    explicit DictionaryWriter(std::string directory);

    // HanjaDic.dat, HanjaDic.mem, HanjaDic1.idx (reading), HanjaDic2.idx (radical index),
    // HanjaDic3.idx (total strokes). The records are laid out last first: an index keeps equal
    // keys in record order and a search lists them from the last entry back, so the pages
    // show each key's records in the order of records (a reading's commonest hanja first,
    // one stroke count's hanja in reading order).
    bool WriteHanja(const std::vector<HanjaRecord>& records, std::string* error) const;
    // HanjaLevels.dat, the side table of the codes' lists beside the hanja dictionary, whose
    // record layout the pages read stays as it is.
    bool WriteLevels(const std::vector<HanjaRecord>& records, std::string* error) const;
    // WordDic.dat, WordDic.mem, WordDic.idx (word).
    bool WriteWords(const std::vector<WordRecord>& words, std::string* error) const;
    // WordRank.txt, the side table of how common each word form is (core/words/WordRank.h
    // reads it): UTF-8 lines "word<TAB>form<TAB>score" in the order of the word records, the
    // form in unified ideographs, after a "#" comment line.
    bool WriteWordRank(const std::vector<WordRecord>& words, std::string* error) const;
    // Readme.txt: utf8Text as UTF-16 little-endian with a byte-order mark, its line breaks
    // written as "\r\n".
    bool WriteReadme(std::string_view utf8Text, std::string* error) const;
    // A side table of text (NameHanja.txt), written as it is.
    bool WriteText(const std::string& fileName, std::string_view text, std::string* error) const;

    std::string PathOf(std::string_view fileName) const;

  private:
    bool CreateEmpty(const std::string& path, std::string* error) const;

    std::string directory_;
};

}  // namespace soldaon::builder
