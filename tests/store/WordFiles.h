#pragma once

// The three files of a word-dictionary-shaped store (a table of 19-byte records: a 15-byte word
// and a memo address; its index by word; its memo file of 32-byte blocks), driven through the
// engine one session per action as the dictionary pages drive it, and read back from disk by a
// check that knows nothing of the engine.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "index/Compare.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"

namespace soldaon::testing {

inline constexpr int kWordRecordSize = 19;
inline constexpr int kWordWidth = 15;
inline constexpr int kWordBlockSize = 32;

struct WordPaths {
    std::string dat, idx, mem;
};

// One open session: the table with its two fields and its index, and the memo file.
// Constructing it opens everything as the pages do; ok() says whether all of it opened.
class WordSession {
  public:
    explicit WordSession(const WordPaths& paths);
    ~WordSession();
    WordSession(const WordSession&) = delete;
    WordSession& operator=(const WordSession&) = delete;

    bool ok() const { return ok_; }
    DbTable& table() { return *table_; }
    DbIndex* index() { return table_->Index(0); }
    MemoFile& memo() { return *memo_; }

    // The registration of the pages: text, record, index entry. Returns the record address
    // (below 8 on failure).
    int32_t Add(const std::string& word, const std::string& text);
    // The deletion of the pages: the entry at index position p, then its text.
    bool DeleteAt(int32_t p);

  private:
    std::unique_ptr<DbTable> table_;
    std::unique_ptr<MemoFile> memo_;
    DbField* word_ = nullptr;
    DbField* memoField_ = nullptr;
    bool ok_ = false;
};

// What the files on disk hold, read byte by byte, and whatever is wrong with them.
struct WordFilesReport {
    std::vector<std::string> faults;                  // empty when every structure is sound
    std::multimap<std::string, std::string> entries;  // word -> memo text, by live record
    int64_t unreachableBlocks = 0;                    // memo blocks neither free nor in a live text
};

// Checks the table (length, chain, count), the index (one entry per live record, its key,
// sorted) and the memo file (length, free chain, every live text's chain, no block twice).
WordFilesReport CheckWordFiles(const WordPaths& paths);

// Describes the faults of a report for a test failure message.
std::string Describe(const WordFilesReport& report);

}  // namespace soldaon::testing
