// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/words/HanjaWordLog.h"
#include "core/words/WordDictionaryPaths.h"
#include "core/words/WordSchema.h"
#include "core/words/WordStatus.h"
#include "platform/FileLock.h"
#include "platform/RollbackJournal.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon {

// One entry's text split at its first "@".
struct WordEntry {
    std::u16string form;         // the hanja form
    std::u16string explanation;  // possibly empty, line breaks as "\r\n"
};

// One entry to add: the word and its text's two parts.
struct NewWordEntry {
    std::u16string word;
    std::u16string form;
    std::u16string explanation;  // possibly empty, line breaks as "\r\n"
};

// Entries in the order the index is to hold them (CompareWideText of the words; among equal
// words the order they are to take), read one at a time, for AddSortedEntries.
class SortedEntrySource {
  public:
    virtual ~SortedEntrySource() = default;
    // The next entry's word (code page 949, at most 14 bytes) and text (the form, "@", the
    // explanation, code page 949, at most 511 bytes): 1, or 0 at the end, -1 when it cannot be
    // read.
    virtual int Next(std::string& word, std::string& text) = 0;
};

// The word dictionary, open for one action: the table WordDic.dat (the word, zero-padded code
// page 949, and the memo address of the entry's text), its index WordDic.idx on the word under
// CompareWideText, and, where texts are read or written, the memo file WordDic.mem (text mode;
// each text is the hanja form, "@", the explanation). The layout and its limits are
// WordSchema's.
//
// Use: construct, Open, run the operations of one user action, Close (the destructor closes
// too). Nothing stays open between actions.
//
// Guarantees:
// - Between Open and Close the dictionary is locked against other programs: exclusively for
//   kChange, shared for kRead (exclusively when opening must first repair the table's header
//   or rebuild the index, since that writes). Another holder is waited for up to
//   the lock wait, then Open reports kBusy and opens nothing. The lock is taken on WordDic.dat
//   itself; where the file system offers no locks the dictionary is used unlocked.
// - A reader whose files need no repair opens each of them once, read-only, and writes
//   nothing; the files cannot change beneath it while it holds the lock, so what it has read
//   of the index may be kept for later lookups of the same opening (DbIndex.h).
// - An index that can be neither opened nor created, or that cannot be brought into step with
//   the table, stops Open: no action runs on a stale index.
// - AddEntry and DeleteEntry happen wholly or not at all. Each runs under a rollback journal
//   (WordDic.jnl, RollbackJournal.h) that keeps the old bytes of everything it changes in the
//   three files. kOk: the change is made and on the disk. Any other result: the change is not
//   made; the files are put back at once and the dictionary is opened again as it was, or,
//   when even that fails (or the program or the machine stops), the next Open puts them back
//   before anything reads them. A journal left by a stopped change whose files were since
//   replaced (a backup copied in) is never played back: Open moves it to WordDic.jnl-stale,
//   says so once through ShowNoticeText, and uses the files as they are. A writing Open also
//   removes a WordDic.idx.new that a finished change left behind.
// - A change is refused with kDamaged, before anything is written, when the files it relies
//   on are broken (WordSoundness.h): a change would make the damage worse. Reading goes on.
// - Texts are converted between UTF-16 and code page 949 at this edge; all sizes are checked
//   before anything is written.
class WordDictionary {
  public:
    // The limits of WordSchema, which AddEntry holds.
    static constexpr int kWordFieldBytes = WordSchema::kWordFieldBytes;
    static constexpr int kMaxWordBytes = WordSchema::kMaxWordBytes;
    static constexpr int kMaxTextBytes = WordSchema::kMaxTextBytes;
    static constexpr std::chrono::milliseconds kDefaultLockWait{2000};

    enum class Access { kRead, kChange };
    enum class Texts { kWithout, kWith };  // whether the memo file is opened

    explicit WordDictionary(WordDictionaryPaths paths,
                            std::chrono::milliseconds lockWait = kDefaultLockWait);
    ~WordDictionary();
    WordDictionary(const WordDictionary&) = delete;
    WordDictionary& operator=(const WordDictionary&) = delete;

    // Locks (exclusively for kChange, and for a reader whose opening must first repair the
    // table header or bring the index into step), opens the table, attaches the index (rebuilding
    // it when its entry count differs from the table's record count) and, with Texts::kWith, opens
    // the memo file. First of all, a change that a program left unfinished is undone
    // (kRecoveryFailed when it cannot be). Returns kOk, kBusy, kTableError, kIndexError,
    // kMemoError, kDamaged (a change on broken files) or kRecoveryFailed; on failure nothing stays
    // open.
    WordResult Open(Access access, Texts texts);
    // Closes the memo file, then the table with its index, and releases the lock.
    void Close();
    bool IsOpen() const { return table_ != nullptr; }
    // The files this dictionary was made for.
    const WordDictionaryPaths& Paths() const { return paths_; }

    // The number of records (0 when closed).
    int32_t WordCount() const;
    // The word of the record at index position p.
    WordStatus WordAt(int32_t position, std::u16string& word);
    // The first and last index positions of the entries whose word equals word, or -1 and -1.
    // Returns kOk (also when there is none), kNotOpen, or kIndexError when the index cannot be
    // read (first and last -1).
    [[nodiscard]] WordStatus FindWord(std::u16string_view word, int32_t& first, int32_t& last);
    // For every index entry whose word is one of words: (the word's number in words, the
    // entry's index position), in index order, and for one entry in the order of words. One
    // pass over the index, comparing the stored bytes, so the time grows as the index's size
    // plus the number of words.
    std::vector<std::pair<size_t, int32_t>> MatchWords(const std::vector<std::u16string>& words);
    // The position of the first word not less than text, the word count when every word is
    // less, -1 when the dictionary is empty (or closed).
    int32_t NearestPosition(std::u16string_view text);
    // The text of the entry at index position p, split at its first "@" (kBadText when it has
    // none or cannot be read).
    WordStatus EntryAt(int32_t position, WordEntry& entry);
    // The record address of the entry at index position p, or -1.
    int32_t AddressAt(int32_t position);
    // The word and text of the record at a record address that AddressAt gave (kBadPosition
    // for an address outside the table, kBadText as EntryAt).
    WordStatus RecordAt(int32_t address, std::u16string& word, WordEntry& entry);

    // Adds one entry (word, and the text form + "@" + explanation) with ClearRec, SetText,
    // AddText, SetInt32, AddRec and InsertEntry. Needs Access::kChange and Texts::kWith.
    // *result receives the record address (at least 8) or, for kAddRecFailed, the value AddRec
    // returned. Refuses a word that does not encode within 14 bytes (kBadWord) and a text over
    // 511 bytes (kTextTooLong) before anything is written.
    WordResult AddEntry(std::u16string_view word, std::u16string_view form,
                        std::u16string_view explanation, int32_t* result = nullptr);
    // Adds many entries in one change, wholly or not at all, as AddEntry adds each: every
    // record and text is added, then the index takes all of them in one merge (sorted once,
    // and the existing entries from the first new one's place on read and written once), so
    // that the time grows as n + m log m for m entries into n, not m × n. Among equal words
    // the new entries come before the old, in the order given, as one AddEntry after another
    // in reverse order would place them. Every word and text is checked first (kBadWord,
    // kTextTooLong: nothing is written). Needs Access::kChange and Texts::kWith. A merge that
    // rewrites more than half of the index writes the merged index into a replacement that
    // the commit puts in its place (RollbackJournal::Replace), so the old entries are not
    // journalled.
    WordResult AddEntries(const std::vector<NewWordEntry>& entries);
    // Adds the count entries of source (holding memoBlocks memo blocks at most) in one change,
    // wholly or not at all, as AddEntries adds them, in memory that does not grow with count:
    // the records and texts are written a batch at a time and the merged index is written
    // whole into the index's replacement, old and new entries in one pass, each new entry
    // before the old ones of its word. kBadWord, kTextTooLong for an entry that does not fit
    // (nothing is then added). Where the index cannot be replaced (RollbackJournal::Replace),
    // the entries are read into memory and added by AddEntries.
    WordResult AddSortedEntries(SortedEntrySource& source, int64_t count, int64_t memoBlocks);
    // Deletes the entry at index position p: its index entry and record (DelRec) and then its
    // text (DelText). Needs Access::kChange and Texts::kWith.
    WordResult DeleteEntry(int32_t position);

  private:
    enum class ReadOpening { kOpened, kBusy, kWriterNeeded };
    // The opening of a reader when the files need nothing of a writer: the table, the index
    // and (with texts) the memo file each opened once, read-only, under the shared lock taken
    // on the table's own opening; nothing is written. kWriterNeeded (a hot journal, a table
    // header or chain to repair, slots in flight, an index out of step or missing, a file that
    // cannot be opened so) leaves what it opened for Close and the writing opening, which
    // repairs or reports it.
    ReadOpening OpenToRead(Texts texts);
    // The steps of the writing opening, in order; each closes what was opened when it fails.
    // Takes the lock (exclusive when the opening may write), undoing an unfinished change
    // that a journal holds, and removes what a finished change left behind.
    WordResult LockToOpen();
    // Refuses a table whose free chain runs into a record (for reading), files that cannot be
    // opened (making a missing index), and a change on broken files.
    WordResult CheckFilesToOpen();
    // Opens the table and attaches its index, which must be in step with it.
    WordResult OpenTable();
    // Opens the memo file when texts are wanted.
    WordResult OpenMemo();
    WordStatus Lock(Access access, bool exclusive);
    WordStatus CanChange() const;
    // Starts the journal of a change of the three files.
    WordStatus BeginChange();
    // Tells the journal how far the change may grow the files: by records records (table and
    // index) and memoBlocks memo blocks, so that a journal of other files is told apart.
    void LimitGrowth(int64_t records, int64_t memoBlocks);
    // Ends a change: commits it when result is kOk, else (or when the commit fails) undoes it
    // and opens the dictionary again. Returns kOk, or the failure (kWriteFailed for a commit
    // that failed) with the failed write of the files beneath it as its cause.
    WordResult EndChange(WordStatus result);
    // Adds the memo head and up to count blocks of the chain from block to ranges.
    void AddMemoRanges(int64_t block, int64_t count, std::vector<RollbackJournal::Range>& ranges);
    // True when no index entry names the table's first free slot, which AddRec will fill.
    bool FreeHeadUnused();
    void CloseFiles();
    // The first failed write of the change's files (table, index, memo, journal), or a success.
    Status WriteFailure();
    DbIndex* Index() const;
    // The text of the record in the buffer, split at its first "@".
    WordStatus ReadCurrentText(WordEntry& entry);

    WordDictionaryPaths paths_;
    std::chrono::milliseconds lockWait_;
    FileLock lock_;
    Access access_ = Access::kRead;
    Texts texts_ = Texts::kWithout;
    RollbackJournal journal_;
    std::unique_ptr<DbTable> table_;
    std::unique_ptr<MemoFile> memo_;
    DbField* word_ = nullptr;
    DbField* text_ = nullptr;
    // The change in progress as the words-with index follows it (HanjaWordFiles::Follow).
    int32_t changeStamp_ = 0;
    std::vector<WordChange> changed_;
    bool changeFollowed_ = true;  // false: the change is too large to log
};

}  // namespace soldaon
