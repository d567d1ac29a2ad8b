// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "core/hanja/CharacterTable.h"
#include "core/words/HanjaWordIndex.h"
#include "shell/WordIndexWorker.h"

// The dictionaries as the search field and the cards read them: the hanja dictionary held in
// memory and the index of the words that use each hanja, for the folder InstallDir names.
//
// Table() reads InstallDir at every call, as the pages do, and loads the hanja dictionary
// again when the folder changed; it is empty when InstallDir is missing or the files cannot
// be read. The object owns the table and the index; pointers from them stay valid until the
// next Table() call that loads another folder. The index never makes itself on this (the
// window's) thread: a lookup that finds it missing or out of step reports kNotReady, and
// Worker() makes it on a thread of its own.
namespace soldaon {

class LookupData {
  public:
    LookupData() = default;
    LookupData(const LookupData&) = delete;
    LookupData& operator=(const LookupData&) = delete;

    const CharacterTable& Table();
    // The words index of the folder of the last Table() call (null before one succeeded).
    HanjaWordIndex* Words() { return words_.get(); }
    const std::u16string& Folder() const { return folder_; }
    // Makes the words index of the current folder away from this thread; ready() follows.
    WordIndexWorker& Worker() { return worker_; }

  private:
    std::u16string folder_;
    bool loaded_ = false;
    CharacterTable table_;
    std::unique_ptr<HanjaWordIndex> words_;
    WordIndexWorker worker_;
};

}  // namespace soldaon
