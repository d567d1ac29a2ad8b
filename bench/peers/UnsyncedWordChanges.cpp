// SPDX-License-Identifier: MIT
#include "bench/peers/UnsyncedWordChanges.h"

#include <chrono>
#include <memory>

#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "platform/CodePage949.h"
#include "platform/FileLock.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon::bench {

namespace {

// The three files open for one change, under the lock; closed in reverse order.
struct OpenDictionary {
    FileLock lock;
    DbTable table;
    MemoFile memo;
    DbField* word = nullptr;
    DbField* text = nullptr;
    bool ok = false;

    // Each early return leaves ok false. The destructor still runs then, as the constructor itself
    // has finished, so Add and Delete need only test ok.
    explicit OpenDictionary(const WordDictionaryPaths& paths)
        : table(paths.table, WordSchema::kFieldCount), memo(paths.memo) {
        if (lock.Acquire(paths.table, FileLock::Mode::kExclusive, std::chrono::seconds(2)) ==
            FileLock::Result::kBusy) {
            return;
        }
        // The fields are declared before they are asked for by number, and the index is attached
        // only once the table is open, with the word field's own buffer as its key.
        WordSchema::kRecord.DeclareIn(table);
        word = table.Field(WordSchema::kWord);
        text = table.Field(WordSchema::kText);
        if (word == nullptr || text == nullptr || table.Open() != 0) return;
        if (table.AttachIndex(paths.index, 0, word->Length(), word->Value(), CompareWideText) !=
            0) {
            return;
        }
        memo.SetBlockSize(WordSchema::kMemoBlockSize);
        ok = memo.Open(MemoFile::kTextMode) == 0;
    }
    // The files are closed here, before the members go. The lock is declared first and so
    // destroyed last, which keeps it until both files are closed.
    ~OpenDictionary() {
        memo.Close();
        table.Close();
    }
};

}  // namespace

int32_t UnsyncedWordChanges::Add(const WordDictionaryPaths& paths, const std::u16string& word,
                                 const std::u16string& form, const std::u16string& explanation) {
    OpenDictionary d(paths);
    if (!d.ok) return -1;
    d.table.ClearRec();
    d.word->SetText(cp949::Encode(word));
    // Form and explanation share one memo text, split by @: 一一 with no explanation is stored as
    // "一一@". It is written before the record, which has to carry its address.
    const int32_t memoAddress = d.memo.AddText(cp949::Encode(form + u"@" + explanation));
    if (memoAddress < MemoFile::kHeaderSize) return -1;
    d.text->SetInt32(memoAddress);
    const int32_t address = d.table.AddRec();
    if (address < DbTable::kHeaderSize) return -1;
    DbIndex* index = d.table.Index(0);
    // Counted beforehand so that success also means the index grew by exactly one entry, whatever
    // InsertEntry returned.
    const int32_t entries = index->EntryCount();
    if (index->InsertEntry(address) != 0) return -1;
    return index->EntryCount() == entries + 1 ? address : -1;
}

bool UnsyncedWordChanges::Delete(const WordDictionaryPaths& paths, int32_t position) {
    OpenDictionary d(paths);
    if (!d.ok) return false;
    const int32_t address = d.table.Index(0)->ReadEntry(position);
    if (address < 0) return false;
    // The record is made current first because its text field holds the memo address, which must
    // be read before DelRec. The text goes last, so false can also mean that the record is already
    // deleted.
    if (d.table.GotoRec(address) != 0) return false;
    const int32_t memoAddress = d.text->GetInt32();
    if (d.table.DelRec(address) != 0) return false;
    return d.memo.DelText(memoAddress) == 0;
}

}  // namespace soldaon::bench
