// SPDX-License-Identifier: MIT
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/peers/LibhangulTable.h"

namespace soldaon::bench {

// The word dictionary as a developer would keep it in SQLite: one table
//   words(word TEXT, hanja TEXT, explanation TEXT)
// with the index words_word on word, texts in UTF-8 (whose byte order is the order of
// UTF-16 code units for these texts, the order of the word index of this project), the
// default rollback journal, and the database's own locking.
//
// An object is one open connection with its prepared statements; the operations mirror the
// word pages': the entries of a word, five words of the list from a position, adding and
// deleting one entry, and building the word index. Texts cross in UTF-16, as they reach the
// pages. Nothing throws; failures give false or -1.
class SqliteWords {
  public:
    // Makes the database file anew with every word row, in one transaction, and its index;
    // synced as for Open.
    static bool Build(const std::string& path, const LibhangulTable& source);
    static bool Build(const std::string& path, const std::vector<LibhangulTable::Word>& words,
                      bool synced = false);

    SqliteWords() = default;
    ~SqliteWords();
    SqliteWords(const SqliteWords&) = delete;
    SqliteWords& operator=(const SqliteWords&) = delete;

    // Opens for reading and writing; synced selects PRAGMA synchronous FULL (every commit on
    // the disk) or OFF (commits handed to the system only).
    bool Open(const std::string& path, bool synced);
    void Close();

    // The hanja forms and explanations of a word's entries: the number of entries, or -1.
    int LookUp(const std::u16string& word, std::vector<std::u16string>* texts = nullptr);
    // The five words from a position of the word order (fewer at the end): how many, or -1.
    int Page(int32_t position, std::vector<std::u16string>* words = nullptr);
    // Adds one entry and returns its row id, or -1.
    int64_t Add(const std::u16string& word, const std::u16string& form,
                const std::u16string& explanation);
    bool Delete(int64_t rowid);
    // The row ids of a word's entries, in row order.
    std::vector<int64_t> RowsOf(const std::u16string& word);

    bool DropIndex();
    bool CreateIndex();

  private:
    sqlite3_stmt* Prepare(sqlite3_stmt*& slot, const char* sql);
    bool Exec(const char* sql);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* lookUp_ = nullptr;
    sqlite3_stmt* page_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* rows_ = nullptr;
};

}  // namespace soldaon::bench
