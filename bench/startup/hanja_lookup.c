// SPDX-License-Identifier: MIT
/* The peer of `soldaon-dict reading SYLLABLE` and `soldaon-dict word WORD`: the same query
 * through SQLite's C API on a database of the same rows and indexes, from a new process.
 *   hanja_lookup DB reading SYLLABLE   the hanja of a reading, one line each
 *   hanja_lookup DB word WORD          the forms and explanations of a word
 * Lines are tab-separated, as the tool writes them. Exit status 0 found, 1 nothing, 2 error. */
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        fputs("usage: hanja_lookup DB reading|word KEY\n", stderr);
        return 2;
    }
    const char* sql = NULL;
    if (strcmp(argv[2], "reading") == 0) {
        sql = "SELECT hanja, total, reading, gloss, remaining, radical, meaning FROM hanja "
              "WHERE reading = ?1 ORDER BY rowid DESC";
    } else if (strcmp(argv[2], "word") == 0) {
        sql = "SELECT form, explanation FROM words WHERE word = ?1 ORDER BY rowid";
    } else {
        fputs("hanja_lookup: reading or word\n", stderr);
        return 2;
    }
    sqlite3* db = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
        fprintf(stderr, "hanja_lookup: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 2;
    }
    sqlite3_stmt* statement = NULL;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, NULL) != SQLITE_OK ||
        sqlite3_bind_text(statement, 1, argv[3], -1, SQLITE_STATIC) != SQLITE_OK) {
        fprintf(stderr, "hanja_lookup: %s\n", sqlite3_errmsg(db));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return 2;
    }
    int rows = 0;
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int i = 0; i < columns; ++i) {
            if (i > 0) putchar('\t');
            const unsigned char* text = sqlite3_column_text(statement, i);
            if (text != NULL) fputs((const char*)text, stdout);
        }
        putchar('\n');
        ++rows;
    }
    const int status = step == SQLITE_DONE ? (rows > 0 ? 0 : 1) : 2;
    if (status == 2) fprintf(stderr, "hanja_lookup: %s\n", sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return status;
}
