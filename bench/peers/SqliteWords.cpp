// SPDX-License-Identifier: MIT
#include "bench/peers/SqliteWords.h"

#include <cstdio>

namespace soldaon::bench {

namespace {

// Nothing is unique here, so a word can have several rows; they are told apart by SQLite's
// implicit rowid, which Add returns and Delete takes.
constexpr const char* kCreateTable =
    "CREATE TABLE words(word TEXT NOT NULL, hanja TEXT NOT NULL, explanation TEXT NOT NULL)";
// DropIndex spells the same index name in its own statement, so the two must change together.
constexpr const char* kCreateIndex = "CREATE INDEX words_word ON words(word)";

// SQLite's 16-bit text calls take lengths in bytes, not code units: three syllables are 6.
int Bytes(const std::u16string& text) {
    return static_cast<int>(text.size() * 2);
}

// The text is fetched before its length because that call may convert the value to UTF-16, and the
// length must be that of the converted text. The string is a copy, as SQLite's pointer ends with
// the next step. NULL becomes an empty string.
std::u16string Column16(sqlite3_stmt* statement, int column) {
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
    int bytes = sqlite3_column_bytes16(statement, column);
    return text != nullptr ? std::u16string(text, static_cast<size_t>(bytes) / 2)
                           : std::u16string();
}

}  // namespace

bool SqliteWords::Build(const std::string& path, const LibhangulTable& source) {
    return Build(path, source.Words());
}

// The rows go in under one transaction, which spares a commit for each insert, and the index is
// made last, in one pass over the full table. Any failure returns false, and the destructor closes
// the connection.
bool SqliteWords::Build(const std::string& path, const std::vector<LibhangulTable::Word>& words,
                        bool synced) {
    // An old file would make CREATE TABLE fail. The result is ignored because there may be no file
    // yet.
    std::remove(path.c_str());
    SqliteWords db;
    if (!db.Open(path, synced)) return false;
    if (!db.Exec(kCreateTable) || !db.Exec("BEGIN")) return false;
    for (const LibhangulTable::Word& w : words) {
        if (db.Add(w.word, w.form, w.explanation) < 0) return false;
    }
    return db.Exec("COMMIT") && db.Exec(kCreateIndex);
}

SqliteWords::~SqliteWords() {
    Close();
}

bool SqliteWords::Open(const std::string& path, bool synced) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it must be closed
        // too.
        Close();
        return false;
    }
    // This setting belongs to the connection, not the file, so it is made anew at each opening.
    return Exec(synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
}

void SqliteWords::Close() {
    // Statements go first, because sqlite3_close refuses a connection that still has some.
    // Finalizing null does nothing, so Close may be called repeatedly.
    for (sqlite3_stmt** s : {&lookUp_, &page_, &add_, &delete_, &rows_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteWords::Exec(const char* sql) {
    return db_ != nullptr && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Prepares on first use and afterwards only resets, so the SQL text is ignored once the slot is
// filled; each slot must keep to one statement. Null means failure or no open database.
sqlite3_stmt* SqliteWords::Prepare(sqlite3_stmt*& slot, const char* sql) {
    if (slot == nullptr && db_ != nullptr) {
        if (sqlite3_prepare_v2(db_, sql, -1, &slot, nullptr) != SQLITE_OK) slot = nullptr;
    }
    if (slot != nullptr) sqlite3_reset(slot);
    return slot;
}

int SqliteWords::LookUp(const std::u16string& word, std::vector<std::u16string>* texts) {
    sqlite3_stmt* s = Prepare(lookUp_, "SELECT hanja, explanation FROM words WHERE word = ?1");
    if (s == nullptr) return -1;
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so the word must outlive the
    // stepping. The next call binds again before it steps.
    sqlite3_bind_text16(s, 1, word.data(), Bytes(word), SQLITE_STATIC);
    int n = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::u16string form = Column16(s, 0);
        std::u16string explanation = Column16(s, 1);
        if (texts != nullptr) texts->push_back(form + u"@" + explanation);
        ++n;
    }
    // Zero means no such word and -1 an error, in which case texts may already hold some rows.
    return rc == SQLITE_DONE ? n : -1;
}

// Positions count from 0, so 10 gives the eleventh to fifteenth words. Past the end the result is
// 0, not an error.
int SqliteWords::Page(int32_t position, std::vector<std::u16string>* words) {
    sqlite3_stmt* s = Prepare(page_, "SELECT word FROM words ORDER BY word LIMIT 5 OFFSET ?1");
    if (s == nullptr) return -1;
    sqlite3_bind_int(s, 1, position);
    int n = 0;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::u16string word = Column16(s, 0);
        if (words != nullptr) words->push_back(std::move(word));
        ++n;
    }
    return rc == SQLITE_DONE ? n : -1;
}

int64_t SqliteWords::Add(const std::u16string& word, const std::u16string& form,
                         const std::u16string& explanation) {
    sqlite3_stmt* s =
        Prepare(add_, "INSERT INTO words(word, hanja, explanation) VALUES(?1, ?2, ?3)");
    if (s == nullptr) return -1;
    sqlite3_bind_text16(s, 1, word.data(), Bytes(word), SQLITE_STATIC);
    sqlite3_bind_text16(s, 2, form.data(), Bytes(form), SQLITE_STATIC);
    sqlite3_bind_text16(s, 3, explanation.data(), Bytes(explanation), SQLITE_STATIC);
    if (sqlite3_step(s) != SQLITE_DONE) return -1;
    return sqlite3_last_insert_rowid(db_);
}

bool SqliteWords::Delete(int64_t rowid) {
    sqlite3_stmt* s = Prepare(delete_, "DELETE FROM words WHERE rowid = ?1");
    if (s == nullptr) return false;
    sqlite3_bind_int64(s, 1, rowid);
    // Deleting a missing row also ends in SQLITE_DONE, so the change count is what proves that the
    // row existed.
    return sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

std::vector<int64_t> SqliteWords::RowsOf(const std::u16string& word) {
    std::vector<int64_t> rows;
    sqlite3_stmt* s = Prepare(rows_, "SELECT rowid FROM words WHERE word = ?1 ORDER BY rowid");
    if (s == nullptr) return rows;
    sqlite3_bind_text16(s, 1, word.data(), Bytes(word), SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) rows.push_back(sqlite3_column_int64(s, 0));
    return rows;
}

bool SqliteWords::DropIndex() {
    return Exec("DROP INDEX IF EXISTS words_word");
}

bool SqliteWords::CreateIndex() {
    return Exec(kCreateIndex);
}

}  // namespace soldaon::bench
