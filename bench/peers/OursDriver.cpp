// SPDX-License-Identifier: MIT
// This project's side of the side-by-side measures that need a process of their own (a cold
// start, a peak resident size). Each mode does one piece of work, writes its first result as
// one line on standard output, then its peak resident size, and ends:
//   idle                        nothing (the size of the program itself)
//   findhanja KEY               FindHanja mode 0 in the folder InstallDir names
//   lookup DIR WORD             the entries of a word, from opening to closing
//   page DIR POSITION           the five words from a position, from opening to closing
//   change DIR WORD FORM        registers an entry and deletes it again (both synced)
//   sort DIR                    SortEntries of DIR/unsorted.idx copied to DIR/sort-ours.idx
//   reindex DIR                 rebuilds DIR/WordDic.idx from the table
// Texts on the command line are UTF-8. The exit status is 0 when the work succeeded.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/peers/PeakResidentSize.h"
#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "index/DbIndex.h"
#include "platform/File.h"
#include "platform/Utf8.h"
#include "store/DbTable.h"

namespace {

using soldaon::Utf16ToUtf8;
using soldaon::Utf8ToUtf16;
using soldaon::WordDictionary;
using soldaon::WordDictionaryPaths;
using soldaon::WordSchema;
using soldaon::WordStatus;

int Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

WordDictionaryPaths PathsIn(const std::string& dir) {
    return WordDictionaryPaths::In(Utf8ToUtf16(dir));
}

bool CopyFile(const std::string& from, const std::string& to) {
    soldaon::File in;
    soldaon::File out;
    if (!in.OpenReadOnly(from) || !out.Create(to)) return false;
    std::vector<uint8_t> chunk(64 * 1024);
    for (;;) {
        int32_t n = in.Read(chunk.data(), static_cast<int32_t>(chunk.size()));
        if (n <= 0) break;
        if (out.Write(chunk.data(), n) != n) return false;
    }
    return static_cast<bool>(out.Close());
}

int FindHanjaMode(const std::string& key) {
    const int n = soldaon::FindHanja(soldaon::kByReading, Utf8ToUtf16(key), u"").matches;
    if (n <= 0 || soldaon::HanjaResults().empty()) return 1;
    return Say(Utf16ToUtf8(soldaon::HanjaResults().front()));
}

int LookUp(const std::string& dir, const std::string& word) {
    WordDictionary d(PathsIn(dir));
    if (d.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) != WordStatus::kOk) {
        return 1;
    }
    int32_t first = -1;
    int32_t last = -1;
    if (d.FindWord(Utf8ToUtf16(word), first, last) != WordStatus::kOk) return 1;
    std::string line;
    for (int32_t p = first; p >= 0 && p <= last; ++p) {
        soldaon::WordEntry entry;
        if (d.EntryAt(p, entry) != WordStatus::kOk) return 1;
        line += Utf16ToUtf8(entry.form) + " ";
    }
    d.Close();
    return first >= 0 ? Say(line) : 1;
}

int Page(const std::string& dir, int32_t position) {
    WordDictionary d(PathsIn(dir));
    if (d.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWithout) != WordStatus::kOk) {
        return 1;
    }
    std::string line;
    for (int32_t p = position; p < position + 5 && p < d.WordCount(); ++p) {
        std::u16string word;
        if (d.WordAt(p, word) != WordStatus::kOk) return 1;
        line += Utf16ToUtf8(word) + " ";
    }
    d.Close();
    return Say(line);
}

int Change(const std::string& dir, const std::string& word, const std::string& form) {
    WordDictionary d(PathsIn(dir));
    if (d.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith) != WordStatus::kOk) {
        return 1;
    }
    const std::u16string w = Utf8ToUtf16(word);
    int32_t address = 0;
    if (d.AddEntry(w, Utf8ToUtf16(form), u"", &address) != WordStatus::kOk) return 1;
    d.Close();
    if (d.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith) != WordStatus::kOk) {
        return 1;
    }
    int32_t first = -1;
    int32_t last = -1;
    // A new entry goes before its equals.
    if (d.FindWord(w, first, last) != WordStatus::kOk) return 1;
    if (first < 0 || d.DeleteEntry(first) != WordStatus::kOk) return 1;
    d.Close();
    return Say(std::to_string(address));
}

int Sort(const std::string& dir) {
    const std::string path = dir + "/sort-ours.idx";
    if (!CopyFile(dir + "/unsorted.idx", path)) return 1;
    uint8_t key[WordDictionary::kWordFieldBytes] = {};
    int16_t result;
    int32_t entries;
    {
        soldaon::DbIndex index(path, 0, WordDictionary::kWordFieldBytes, key,
                               soldaon::CompareWideText);
        result = index.SortEntries();
        entries = index.EntryCount();
    }
    // The index was only a measure; a copy left behind changes no later run.
    (void)soldaon::File::Remove(path);
    return result == 0 ? Say(std::to_string(entries)) : 1;
}

int Reindex(const std::string& dir) {
    const WordDictionaryPaths paths = PathsIn(dir);
    soldaon::DbTable table(paths.table, WordSchema::kFieldCount);
    WordSchema::kRecord.DeclareIn(table);
    soldaon::DbField* word = table.Field(WordSchema::kWord);
    if (word == nullptr || table.Open() != 0) return 1;
    if (table.AttachIndex(paths.index, 0, word->Length(), word->Value(),
                          soldaon::CompareWideText) != 0) {
        return 1;
    }
    if (table.Reindex(0, table.RecCount()) != 0) return 1;
    return Say(std::to_string(table.Index(0)->EntryCount()));
}

int Run(const std::vector<std::string>& args) {
    const std::string mode = args.empty() ? "" : args[0];
    if (mode == "idle") return Say("idle");
    if (mode == "findhanja" && args.size() == 2) return FindHanjaMode(args[1]);
    if (mode == "lookup" && args.size() == 3) return LookUp(args[1], args[2]);
    if (mode == "page" && args.size() == 3) return Page(args[1], std::atoi(args[2].c_str()));
    if (mode == "change" && args.size() == 4) return Change(args[1], args[2], args[3]);
    if (mode == "sort" && args.size() == 2) return Sort(args[1]);
    if (mode == "reindex" && args.size() == 2) return Reindex(args[1]);
    std::fprintf(stderr, "usage: soldaon_side_ours MODE ARGS... (see the source)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int status = Run(std::vector<std::string>(argv + 1, argv + argc));
    if (status == 0) soldaon::bench::PrintPeakResident();
    return status;
}
