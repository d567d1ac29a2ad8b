// SPDX-License-Identifier: MIT
// The peers' side of the side-by-side measures that need a process of their own (a cold
// start, a peak resident size): SQLite over the same word dictionary, libhangul's hanja
// table, and the in-memory floor of the sort. Each mode does one piece of work, writes its
// first result as one line on standard output, then its peak resident size, and ends:
//   idle                        nothing (the size of the program itself)
//   libhangul KEY               hanja_table_load of the default table, then match_exact KEY
//   lookup DB WORD              the entries of a word, from opening to closing
//   page DB POSITION            the five words from a position, from opening to closing
//   change DB WORD FORM         inserts an entry and deletes it again (both synced)
//   add DB WORD FORM            inserts an entry (synced)
//   delete DB WORD FORM         deletes the last entry of WORD with FORM (synced)
//   sort DIR                    std::sort of DIR/unsorted.idx in memory, CompareWideText
//   reindex DB                  drops and creates the word index
// Texts on the command line are UTF-8. The exit status is 0 when the work succeeded.
#include <hangul.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/peers/PeakResidentSize.h"
#include "bench/peers/SqliteWords.h"
#include "index/Compare.h"
#include "platform/File.h"
#include "platform/Utf8.h"

namespace {

using soldaon::Utf16ToUtf8;
using soldaon::Utf8ToUtf16;
using soldaon::bench::SqliteWords;

constexpr int kWordBytes = 15;
constexpr int kEntryBytes = kWordBytes + 4;

int Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

int Libhangul(const std::string& key) {
    HanjaTable* table = hanja_table_load(nullptr);
    if (table == nullptr) return 1;
    HanjaList* list = hanja_table_match_exact(table, key.c_str());
    std::string line;
    if (list != nullptr && hanja_list_get_size(list) > 0) {
        line = std::string(hanja_list_get_nth_value(list, 0)) + " " +
               hanja_list_get_nth_comment(list, 0);
    }
    int found = list != nullptr ? hanja_list_get_size(list) : 0;
    if (found > 0) Say(line);
    hanja_list_delete(list);
    hanja_table_delete(table);
    return found > 0 ? 0 : 1;
}

int LookUp(const std::string& db, const std::string& word) {
    SqliteWords words;
    std::vector<std::u16string> texts;
    if (!words.Open(db, true) || words.LookUp(Utf8ToUtf16(word), &texts) <= 0) return 1;
    words.Close();
    std::string line;
    for (const std::u16string& t : texts) line += Utf16ToUtf8(t.substr(0, t.find(u'@'))) + " ";
    return Say(line);
}

int Page(const std::string& db, int32_t position) {
    SqliteWords words;
    std::vector<std::u16string> list;
    if (!words.Open(db, true) || words.Page(position, &list) < 0) return 1;
    words.Close();
    std::string line;
    for (const std::u16string& w : list) line += Utf16ToUtf8(w) + " ";
    return Say(line);
}

int Change(const std::string& db, const std::string& word, const std::string& form) {
    SqliteWords words;
    if (!words.Open(db, true)) return 1;
    int64_t row = words.Add(Utf8ToUtf16(word), Utf8ToUtf16(form), u"");
    words.Close();
    if (row < 0 || !words.Open(db, true) || !words.Delete(row)) return 1;
    words.Close();
    return Say(std::to_string(row));
}

int Add(const std::string& db, const std::string& word, const std::string& form) {
    SqliteWords words;
    if (!words.Open(db, true)) return 1;
    const int64_t row = words.Add(Utf8ToUtf16(word), Utf8ToUtf16(form), u"");
    return row < 0 ? 1 : Say(std::to_string(row));
}

int Delete(const std::string& db, const std::string& word, const std::string& form) {
    SqliteWords words;
    if (!words.Open(db, true)) return 1;
    // The entry's form is its own: the rows of the word are looked at from the last.
    const std::vector<int64_t> rows = words.RowsOf(Utf8ToUtf16(word));
    if (rows.empty() || form.empty() || !words.Delete(rows.back())) return 1;
    return Say(std::to_string(rows.back()));
}

int Sort(const std::string& dir) {
    soldaon::File in;
    if (!in.OpenReadOnly(dir + "/unsorted.idx")) return 1;
    std::vector<std::array<uint8_t, kEntryBytes>> entries(
        static_cast<size_t>(in.Length() / kEntryBytes));
    const auto bytes = static_cast<int32_t>(entries.size() * kEntryBytes);
    if (in.Read(entries.data(), bytes) != bytes) return 1;
    const soldaon::CompareBound bound(kWordBytes);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return static_cast<int16_t>(soldaon::CompareWideText(a.data(), b.data())) < 0;
    });
    return Say(std::to_string(entries.size()));
}

int Reindex(const std::string& db) {
    SqliteWords words;
    if (!words.Open(db, false) || !words.DropIndex() || !words.CreateIndex()) return 1;
    return Say("index");
}

int Run(const std::vector<std::string>& args) {
    const std::string mode = args.empty() ? "" : args[0];
    if (mode == "idle") return Say("idle");
    if (mode == "libhangul" && args.size() == 2) return Libhangul(args[1]);
    if (mode == "lookup" && args.size() == 3) return LookUp(args[1], args[2]);
    if (mode == "page" && args.size() == 3) return Page(args[1], std::atoi(args[2].c_str()));
    if (mode == "change" && args.size() == 4) return Change(args[1], args[2], args[3]);
    if (mode == "add" && args.size() == 4) return Add(args[1], args[2], args[3]);
    if (mode == "delete" && args.size() == 4) return Delete(args[1], args[2], args[3]);
    if (mode == "sort" && args.size() == 2) return Sort(args[1]);
    if (mode == "reindex" && args.size() == 2) return Reindex(args[1]);
    std::fprintf(stderr, "usage: soldaon_side_peers MODE ARGS... (see the source)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int status = Run(std::vector<std::string>(argv + 1, argv + argc));
    if (status == 0) soldaon::bench::PrintPeakResident();
    return status;
}
