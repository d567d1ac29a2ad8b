// SPDX-License-Identifier: MIT
// Side by side, in one run: the stores and the engine of this project against what a developer
// would otherwise pick for the same work. Every pair is named Work/ours and Work/<peer>;
// bench/run.sh turns the pairs into the table of docs/performance.md.
//
// The word dictionary is libhangul's word list (about 236,000 entries), written once into
// this project's files and once into an SQLite database; the hanja dictionary for the lookup
// by reading holds libhangul's characters. Everything lives in one temporary folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <hangul.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/peers/ChildProcess.h"
#include "bench/peers/DictionaryFiles.h"
#include "bench/peers/LibhangulTable.h"
#include "bench/peers/SqliteWords.h"
#include "bench/peers/WordSides.h"
#include "bench/support/WordGenerator.h"
#include "core/hanja/HanjaDictionary.h"
#include "core/hanja/HanjaResults.h"
#include "core/user/CardExport.h"
#include "core/words/WordDictionary.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "index/DbIndex.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage949.h"
#include "platform/File.h"
#include "platform/SettingsStore.h"
#include "platform/Utf8.h"
#include "store/DbTable.h"
#include "tests/support/TempDir.h"

namespace soldaon::bench {
namespace {

constexpr int kSampleWords = 64;
constexpr int kPagePositions = 16;
constexpr int kWordBytes = WordSchema::kKeyLength;
constexpr int kEntryBytes = WordSchema::kEntrySize;
constexpr char16_t kReading[] = u"가";

struct Shared {
    test::TempDir folder{"soldaon-bench"};
    LibhangulTable source;
    std::string dir;
    std::u16string installDir;
    WordDictionaryPaths paths;
    std::string database;
    std::vector<std::u16string> samples;
    std::vector<int32_t> positions;
    std::vector<int32_t> insertAt;  // per sample word: where a new entry of it goes
    std::vector<uint8_t> unsorted;  // the word index's entries in record order
    std::string error;

    Shared() {
        dir = folder.path();
        if (dir.empty()) {
            error = "no temporary folder";
            return;
        }
        installDir = Utf8ToUtf16(dir);
        paths = WordDictionaryPaths::In(installDir);
        database = dir + "/words.db";
        if (!source.Load()) {
            error = "libhangul's hanja table cannot be read";
            return;
        }
        if (!DictionaryFiles::BuildWords(dir, source) ||
            !DictionaryFiles::BuildHanja(dir, source)) {
            error = "the dictionary files could not be built";
            return;
        }
        if (!SqliteWords::Build(database, source)) {
            error = "the SQLite database could not be built";
            return;
        }
        const size_t n = source.Words().size();
        const size_t sampleWords = static_cast<size_t>(kSampleWords);
        for (size_t i = 0; i < sampleWords; ++i) {
            samples.push_back(source.Words()[(2 * i + 1) * n / (2 * sampleWords)].word);
        }
        const size_t pagePositions = static_cast<size_t>(kPagePositions);
        for (size_t i = 0; i < pagePositions; ++i) {
            positions.push_back(static_cast<int32_t>((2 * i + 1) * n / (2 * pagePositions)));
        }
        if (!BuildUnsorted() || !WriteSettings() || !SidesAgree()) return;
    }

    bool BuildUnsorted() {
        File table;
        if (!table.OpenReadOnly(paths.table)) return false;
        std::vector<uint8_t> bytes(static_cast<size_t>(table.Length()));
        if (table.Read(bytes.data(), static_cast<int32_t>(bytes.size())) !=
            static_cast<int32_t>(bytes.size()))
            return false;
        for (size_t at = DbTable::kHeaderSize; at + kEntryBytes <= bytes.size();
             at += kEntryBytes) {
            uint8_t entry[kEntryBytes] = {};
            std::memcpy(entry, &bytes[at], kWordBytes);
            StoreI32(entry + kWordBytes, static_cast<int32_t>(at));
            unsorted.insert(unsorted.end(), entry, entry + kEntryBytes);
        }
        File out;
        bool ok = out.Create(dir + "/unsorted.idx") &&
                  out.Write(unsorted.data(), static_cast<int32_t>(unsorted.size())) ==
                      static_cast<int32_t>(unsorted.size()) &&
                  out.Close();
        if (!ok) error = "the unsorted index could not be written";
        return ok;
    }

    // InstallDir for FindHanja, in a settings folder of its own (XDG_CONFIG_HOME of the
    // child processes).
    bool WriteSettings() {
        SetSettingsFolder(ConfigDir());
        if (!WriteSetting(u"InstallDir", installDir)) {
            error = "InstallDir cannot be written";
            return false;
        }
        return true;
    }

    // Both sides hold the same entries in the same order: each sample word has as many
    // entries on both, and each page position shows the same five words.
    bool SidesAgree() {
        WordDictionary ours(paths);
        SqliteWords peer;
        if (ours.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
                WordStatus::kOk ||
            !peer.Open(database, true)) {
            error = "the dictionaries cannot be opened";
            return false;
        }
        for (const std::u16string& word : samples) {
            int32_t first = -1;
            int32_t last = -1;
            if (ours.FindWord(word, first, last) != WordStatus::kOk || first < 0 ||
                last - first + 1 != peer.LookUp(word)) {
                error = "a sample word has different entries on the two sides";
                return false;
            }
            insertAt.push_back(first);
        }
        for (int32_t p : positions) {
            std::vector<std::u16string> theirs;
            peer.Page(p, &theirs);
            for (int32_t i = 0; i < 5; ++i) {
                std::u16string word;
                ours.WordAt(p + i, word);
                const size_t at = static_cast<size_t>(i);
                if (at >= theirs.size() || theirs[at] != word) {
                    error = "the word order differs between the two sides";
                    return false;
                }
            }
        }
        return true;
    }

    std::string ConfigDir() const { return dir + "/config"; }
    bool ok() const { return error.empty(); }
};

Shared& Data() {
    static Shared shared;
    return shared;
}

bool Ready(benchmark::State& state) {
    if (Data().ok()) return true;
    state.SkipWithError(Data().error.c_str());
    return false;
}

// ---- The entries of a word -------------------------------------------------------------

void WordLookup_OpenToClose_Ours(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    size_t i = 0;
    for (auto _ : state) {
        WordDictionary d(s.paths);
        if (d.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) !=
                WordStatus::kOk ||
            sides::LookUp(d, s.samples[i++ % s.samples.size()]) <= 0) {
            state.SkipWithError("lookup failed");
            break;
        }
        d.Close();
    }
}
BENCHMARK(WordLookup_OpenToClose_Ours)->Name("WordLookup_OpenToClose/ours");

void WordLookup_OpenToClose_Sqlite(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    size_t i = 0;
    std::vector<std::u16string> texts;
    for (auto _ : state) {
        SqliteWords db;
        texts.clear();
        if (!db.Open(s.database, true) ||
            db.LookUp(s.samples[i++ % s.samples.size()], &texts) <= 0) {
            state.SkipWithError("lookup failed");
            break;
        }
        db.Close();
    }
}
BENCHMARK(WordLookup_OpenToClose_Sqlite)->Name("WordLookup_OpenToClose/sqlite");

void WordLookup_KeptOpen_Ours(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    WordDictionary d(s.paths);
    if (d.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWith) != WordStatus::kOk) {
        state.SkipWithError("open failed");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        if (sides::LookUp(d, s.samples[i++ % s.samples.size()]) <= 0) {
            state.SkipWithError("lookup failed");
            break;
        }
    }
}
BENCHMARK(WordLookup_KeptOpen_Ours)->Name("WordLookup_KeptOpen/ours");

void WordLookup_KeptOpen_Sqlite(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    SqliteWords db;
    if (!db.Open(s.database, true)) {
        state.SkipWithError("open failed");
        return;
    }
    size_t i = 0;
    std::vector<std::u16string> texts;
    for (auto _ : state) {
        texts.clear();
        if (db.LookUp(s.samples[i++ % s.samples.size()], &texts) <= 0) {
            state.SkipWithError("lookup failed");
            break;
        }
    }
}
BENCHMARK(WordLookup_KeptOpen_Sqlite)->Name("WordLookup_KeptOpen/sqlite");

// ---- Five words of the list from a position ------------------------------------------------

void WordPage_OpenToClose_Ours(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    size_t i = 0;
    std::vector<std::u16string> words(5);
    for (auto _ : state) {
        WordDictionary d(s.paths);
        if (d.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWithout) !=
            WordStatus::kOk) {
            state.SkipWithError("open failed");
            break;
        }
        const int32_t p = s.positions[i++ % s.positions.size()];
        for (int32_t k = 0; k < 5; ++k) d.WordAt(p + k, words[static_cast<size_t>(k)]);
        d.Close();
    }
}
BENCHMARK(WordPage_OpenToClose_Ours)->Name("WordPage_OpenToClose/ours");

void WordPage_OpenToClose_Sqlite(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    size_t i = 0;
    std::vector<std::u16string> words;
    for (auto _ : state) {
        SqliteWords db;
        words.clear();
        if (!db.Open(s.database, true) ||
            db.Page(s.positions[i++ % s.positions.size()], &words) != 5) {
            state.SkipWithError("page failed");
            break;
        }
        db.Close();
    }
}
BENCHMARK(WordPage_OpenToClose_Sqlite)->Name("WordPage_OpenToClose/sqlite");

// ---- Registering and deleting one entry ----------------------------------------------------
// Each registration is undone (paused) and each deletion prepared (paused), with the same
// durability as the work measured, so that the dictionaries keep their size and the files stay
// as the measured work leaves them; the words go round the samples, all over the index.

void WordRegister_Ours(benchmark::State& state, bool synced) {
    if (!Ready(state)) return;
    Shared& s = Data();
    size_t i = 0;
    for (auto _ : state) {
        const std::u16string& word = s.samples[i++ % s.samples.size()];
        bool added = sides::Add(s.paths, word, synced);
        state.PauseTiming();
        int32_t p = added ? sides::PositionOfNew(s.paths, word) : -1;
        bool undone = p >= 0 && sides::Delete(s.paths, p, synced);
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("registration failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(WordRegister_Ours, synced, true)->Name("WordRegister_Synced/ours");
BENCHMARK_CAPTURE(WordRegister_Ours, unsynced, false)->Name("WordRegister_Unsynced/ours");

void WordDelete_Ours(benchmark::State& state, bool synced) {
    if (!Ready(state)) return;
    Shared& s = Data();
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::u16string& word = s.samples[i++ % s.samples.size()];
        int32_t p = sides::Add(s.paths, word, synced) ? sides::PositionOfNew(s.paths, word) : -1;
        state.ResumeTiming();
        if (p < 0 || !sides::Delete(s.paths, p, synced)) {
            state.SkipWithError("deletion failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(WordDelete_Ours, synced, true)->Name("WordDelete_Synced/ours");
BENCHMARK_CAPTURE(WordDelete_Ours, unsynced, false)->Name("WordDelete_Unsynced/ours");

void WordRegister_Sqlite(benchmark::State& state, bool synced) {
    if (!Ready(state)) return;
    Shared& s = Data();
    size_t i = 0;
    for (auto _ : state) {
        int64_t row = sides::SqliteAdd(s.database, s.samples[i++ % s.samples.size()], synced);
        state.PauseTiming();
        bool undone = row >= 0 && sides::SqliteDelete(s.database, row, synced);
        state.ResumeTiming();
        if (!undone) {
            state.SkipWithError("registration failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(WordRegister_Sqlite, synced, true)->Name("WordRegister_Synced/sqlite");
BENCHMARK_CAPTURE(WordRegister_Sqlite, unsynced, false)->Name("WordRegister_Unsynced/sqlite");

void WordDelete_Sqlite(benchmark::State& state, bool synced) {
    if (!Ready(state)) return;
    Shared& s = Data();
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int64_t row = sides::SqliteAdd(s.database, s.samples[i++ % s.samples.size()], synced);
        state.ResumeTiming();
        if (row < 0 || !sides::SqliteDelete(s.database, row, synced)) {
            state.SkipWithError("deletion failed");
            break;
        }
    }
}
BENCHMARK_CAPTURE(WordDelete_Sqlite, synced, true)->Name("WordDelete_Synced/sqlite");
BENCHMARK_CAPTURE(WordDelete_Sqlite, unsynced, false)->Name("WordDelete_Unsynced/sqlite");

// The floor of the format: what a registration or a deletion of the same word makes the index
// file read and write, with nothing else, on a copy of the index: the part it moves, read and
// written once, and for a deletion also the entries before it, read once (the deletion looks
// for the record's address from the first entry on). pread and pwrite in passes of the work
// budget through one buffer made beforehand; synced, one fsync of the index at the end.
void WordChange_Floor(benchmark::State& state, bool up, bool synced) {
    if (!Ready(state)) return;
    Shared& s = Data();
    const std::string path = s.dir + "/floor.idx";
    // Left by an earlier repetition, if any; the measure writes it afresh.
    (void)File::Remove(path);
    {
        File f;
        if (!f.Create(path) ||
            f.Write(s.unsorted.data(), static_cast<int32_t>(s.unsorted.size())) !=
                static_cast<int32_t>(s.unsorted.size())) {
            state.SkipWithError("the copy of the index cannot be made");
            return;
        }
    }
    const int fd = ::open(path.c_str(), O_RDWR);
    std::vector<uint8_t> buffer(DbIndex::kWorkBytes, 1);
    const int64_t length = static_cast<int64_t>(s.unsorted.size());
    size_t i = 0;
    for (auto _ : state) {
        const int64_t at = static_cast<int64_t>(s.insertAt[i++ % s.insertAt.size()]) * kEntryBytes;
        // Registration moves [at, end) up by one entry, from the end backwards; deletion moves
        // [at + E, end) down by one entry, from the front.
        const int64_t tail = up ? length - at : length - at - kEntryBytes;
        for (int64_t done = 0; !up && done < at + kEntryBytes;) {
            const int64_t n = std::min<int64_t>(at + kEntryBytes - done, DbIndex::kWorkBytes);
            if (::pread(fd, buffer.data(), static_cast<size_t>(n), done) != n) {
                state.SkipWithError("the scan failed");
                break;
            }
            done += n;
        }
        for (int64_t done = 0; done < tail;) {
            const int64_t n = std::min<int64_t>(tail - done, DbIndex::kWorkBytes);
            const int64_t from = up ? at + tail - done - n : at + kEntryBytes + done;
            const int64_t to = up ? from + kEntryBytes : from - kEntryBytes;
            if (::pread(fd, buffer.data(), static_cast<size_t>(n), from) != n ||
                ::pwrite(fd, buffer.data(), static_cast<size_t>(n), to) != n) {
                state.SkipWithError("the move failed");
                break;
            }
            done += n;
        }
        if (synced && ::fsync(fd) != 0) {
            state.SkipWithError("fsync failed");
            break;
        }
    }
    ::close(fd);
    // Only a measure's scratch file; one left behind is written over by the next run.
    (void)File::Remove(path);
}
BENCHMARK_CAPTURE(WordChange_Floor, up_synced, true, true)->Name("WordRegister_Synced/floor");
BENCHMARK_CAPTURE(WordChange_Floor, up, true, false)->Name("WordRegister_Unsynced/floor");
BENCHMARK_CAPTURE(WordChange_Floor, down_synced, false, true)->Name("WordDelete_Synced/floor");
BENCHMARK_CAPTURE(WordChange_Floor, down, false, false)->Name("WordDelete_Unsynced/floor");

// ---- Building the word index ------------------------------------------------------------------

void WordIndexBuild_Ours(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    DbTable table(s.paths.table, WordSchema::kFieldCount);
    WordSchema::kRecord.DeclareIn(table);
    DbField* word = table.Field(WordSchema::kWord);
    if (table.Open() != 0 || table.AttachIndex(s.paths.index, 0, WordSchema::kKeyLength,
                                               word->Value(), CompareWideText) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        if (table.Reindex(0, table.RecCount()) != 0) {
            state.SkipWithError("Reindex failed");
            break;
        }
    }
}
BENCHMARK(WordIndexBuild_Ours)->Name("WordIndexBuild/ours")->Unit(benchmark::kMillisecond);

void WordIndexBuild_Sqlite(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    SqliteWords db;
    if (!db.Open(s.database, false)) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        bool dropped = db.DropIndex();
        state.ResumeTiming();
        if (!dropped || !db.CreateIndex()) {
            state.SkipWithError("CREATE INDEX failed");
            break;
        }
    }
}
BENCHMARK(WordIndexBuild_Sqlite)->Name("WordIndexBuild/sqlite")->Unit(benchmark::kMillisecond);

// ---- Importing 10,000 words: soldaon-dict import against .import and CREATE INDEX ----------

constexpr int kImportWords = 10000;

// The rows of the import, the same on both sides: generated words, each written with one
// hanja per syllable and a short explanation, as tab-separated lines for ours.
const std::vector<LibhangulTable::Word>& ImportRows() {
    static const std::vector<LibhangulTable::Word> rows = [] {
        std::vector<LibhangulTable::Word> made;
        WordGenerator words(17);
        constexpr char16_t kHanja[] = u"家歌學校國語字文";
        while (made.size() < kImportWords) {
            const std::u16string word = cp949::Decode(words.Next());
            std::u16string form;
            for (size_t i = 0; i < word.size(); ++i) form += kHanja[words.Below(8)];
            made.push_back(
                {word, form, u"들여온 낱말 " + Utf8ToUtf16(std::to_string(made.size()))});
        }
        return made;
    }();
    return rows;
}

// Ours: the dictionary's three files as built, copied into a folder of their own before each
// repetition; timed from the text of the file in memory to the change on the disk (parse,
// open for the change, ImportCards in one journalled change, close).
void WordImport_Ours(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    const std::string folder = s.dir + "/import";
    std::filesystem::create_directories(folder);
    const WordDictionaryPaths paths = WordDictionaryPaths::In(Utf8ToUtf16(folder));
    std::string text;
    for (const LibhangulTable::Word& w : ImportRows()) {
        text += Utf16ToUtf8(w.word) + '\t' + Utf16ToUtf8(w.form) + '\t' +
                Utf16ToUtf8(w.explanation) + '\n';
    }
    const auto copy = std::filesystem::copy_options::overwrite_existing;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code failed;
        for (const char* name : {"/WordDic.dat", "/WordDic.idx", "/WordDic.mem"}) {
            std::filesystem::copy_file(s.dir + name, folder + name, copy, failed);
        }
        if (failed) {
            state.SkipWithError("the dictionary could not be copied");
            break;
        }
        state.ResumeTiming();
        WordDictionary d(paths);
        if (d.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith) !=
            WordStatus::kOk) {
            state.SkipWithError("open failed");
            break;
        }
        const ImportReport report = ImportCards(d, ParseCards(text));
        d.Close();
        if (report.failure != WordStatus::kOk || report.added + report.present != kImportWords ||
            report.added < kImportWords * 9 / 10) {
            state.SkipWithError("import failed");
            break;
        }
    }
    state.counters["rows"] = kImportWords;
}
BENCHMARK(WordImport_Ours)->Name("WordImport/ours")->Unit(benchmark::kMillisecond);

// SQLite: what `sqlite3 .import` and CREATE INDEX do with the same rows: a new database, the
// rows inserted by one prepared statement in one transaction, then the index, every commit
// on the disk (synchronous FULL, the default).
void WordImport_Sqlite(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    const std::string path = s.dir + "/import.db";
    const std::vector<LibhangulTable::Word>& rows = ImportRows();
    for (auto _ : state) {
        if (!SqliteWords::Build(path, rows, true)) {
            state.SkipWithError("import failed");
            break;
        }
    }
    state.counters["rows"] = kImportWords;
}
BENCHMARK(WordImport_Sqlite)->Name("WordImport/sqlite")->Unit(benchmark::kMillisecond);

// ---- Sorting the word index: SortEntries against the in-memory floor ----------------------------

void WordIndexSort_Ours(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    const std::string path = s.dir + "/sort.idx";
    uint8_t key[kWordBytes] = {};
    for (auto _ : state) {
        state.PauseTiming();
        {
            File f;
            if (!f.Create(path) ||
                f.Write(s.unsorted.data(), static_cast<int32_t>(s.unsorted.size())) !=
                    static_cast<int32_t>(s.unsorted.size())) {
                state.SkipWithError("cannot write the unsorted entries");
                state.ResumeTiming();
                break;
            }
        }
        auto index = std::make_unique<DbIndex>(path, 0, kWordBytes, key, CompareWideText);
        state.ResumeTiming();
        if (index->SortEntries() != 0) {
            state.SkipWithError("SortEntries failed");
            break;
        }
        state.PauseTiming();
        index.reset();
        state.ResumeTiming();
    }
    // Only a measure's scratch file; one left behind is written over by the next run.
    (void)File::Remove(path);
}
BENCHMARK(WordIndexSort_Ours)->Name("WordIndexSort/ours")->Unit(benchmark::kMillisecond);

// The floor of the sort: the same entries sorted in memory, each key decoded to UTF-16 once
// (the comparator's order is the order of the decoded keys), then the entries laid out in
// that order.
void WordIndexSort_Floor(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    const size_t count = s.unsorted.size() / kEntryBytes;
    std::vector<std::pair<std::u16string, uint32_t>> keys(count);
    std::vector<uint8_t> sorted(s.unsorted.size());
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* entry = &s.unsorted[i * kEntryBytes];
            keys[i].first =
                cp949::Decode(entry, strnlen(reinterpret_cast<const char*>(entry), kWordBytes));
            keys[i].second = static_cast<uint32_t>(i);
        }
        std::sort(keys.begin(), keys.end());
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(&sorted[i * kEntryBytes], &s.unsorted[keys[i].second * kEntryBytes],
                        kEntryBytes);
        }
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(WordIndexSort_Floor)->Name("WordIndexSort/floor")->Unit(benchmark::kMillisecond);

// ---- The hanja of a reading: FindHanja mode 0 against libhangul ---------------------------------

void HanjaByReading_Warm_Ours(benchmark::State& state) {
    if (!Ready(state)) return;
    int found = 0;
    for (auto _ : state) {
        found = FindHanja(0, kReading, u"").matches;
        if (found <= 0) {
            state.SkipWithError("FindHanja found nothing");
            break;
        }
    }
    state.counters["results"] = found;
}
BENCHMARK(HanjaByReading_Warm_Ours)->Name("HanjaByReading_Warm/ours");

void HanjaByReading_Warm_Libhangul(benchmark::State& state) {
    if (!Ready(state)) return;
    const std::string key = Utf16ToUtf8(kReading);
    int found = 0;
    for (auto _ : state) {
        HanjaTable* table = hanja_table_load(nullptr);
        HanjaList* list = table != nullptr ? hanja_table_match_exact(table, key.c_str()) : nullptr;
        found = list != nullptr ? hanja_list_get_size(list) : 0;
        for (int k = 0; k < found; ++k) {
            benchmark::DoNotOptimize(hanja_list_get_nth_value(list, static_cast<unsigned>(k)));
        }
        hanja_list_delete(list);
        hanja_table_delete(table);
        if (found <= 0) {
            state.SkipWithError("libhangul found nothing");
            break;
        }
    }
    state.counters["results"] = found;
}
BENCHMARK(HanjaByReading_Warm_Libhangul)
    ->Name("HanjaByReading_Warm/libhangul")
    ->Unit(benchmark::kMillisecond);

// The fair pair: FindHanja without reading InstallDir (it opens the table and looks at the
// other files, as every search does, and reads them again only when one changed), against
// libhangul's match on its table loaded once.
void HanjaByReading_NoSettings_Ours(benchmark::State& state) {
    if (!Ready(state)) return;
    Shared& s = Data();
    std::vector<FoundHanja> records;
    for (auto _ : state) {
        if (FindHanjaIn(s.installDir, 0, kReading, u"", records).matches <= 0) {
            state.SkipWithError("FindHanjaIn found nothing");
            break;
        }
    }
}
BENCHMARK(HanjaByReading_NoSettings_Ours)->Name("HanjaByReading_Loaded/ours");

void HanjaByReading_MatchOnly_Libhangul(benchmark::State& state) {
    if (!Ready(state)) return;
    const std::string key = Utf16ToUtf8(kReading);
    HanjaTable* table = hanja_table_load(nullptr);
    for (auto _ : state) {
        HanjaList* list = hanja_table_match_exact(table, key.c_str());
        int found = list != nullptr ? hanja_list_get_size(list) : 0;
        hanja_list_delete(list);
        if (found <= 0) {
            state.SkipWithError("libhangul found nothing");
            break;
        }
    }
    hanja_table_delete(table);
}
BENCHMARK(HanjaByReading_MatchOnly_Libhangul)->Name("HanjaByReading_Loaded/libhangul");

// ---- Processes of their own: a cold start to the first result, and the peak resident size ---

std::vector<std::string> Environment() {
    return {"XDG_CONFIG_HOME=" + Data().ConfigDir()};
}

// The peak resident size a driver reports on its last line, or -1.
long PeakOf(const ChildProcess::Result& r) {
    long kb = -1;
    if (!r.lines.empty()) std::sscanf(r.lines.back().c_str(), "peak_rss_kb %ld", &kb);
    return kb;
}

void RunChild(benchmark::State& state, const std::vector<std::string>& argv) {
    if (!Ready(state)) return;
    long rss = 0;
    for (auto _ : state) {
        ChildProcess::Result r = ChildProcess::Run(argv, Environment());
        if (!r.ok || PeakOf(r) < 0) {
            state.SkipWithError(("the child failed: " + argv[0] + " " + argv[1]).c_str());
            break;
        }
        state.SetIterationTime(r.firstLineSeconds);
        rss = std::max(rss, PeakOf(r));
    }
    state.counters["peak_rss_kb"] = static_cast<double>(rss);
}

std::string Reading8() {
    return Utf16ToUtf8(kReading);
}
std::string Sample8(int i) {
    return Utf16ToUtf8(Data().samples[static_cast<size_t>(i)]);
}
std::string NewForm8(int i) {
    return Utf16ToUtf8(sides::NewForm(Data().samples[static_cast<size_t>(i)]));
}

void Cold_Ours(benchmark::State& state) {
    RunChild(state, {SOLDAON_SIDE_OURS, "findhanja", Reading8()});
}
BENCHMARK(Cold_Ours)
    ->Name("HanjaByReading_Cold/ours")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void Cold_Libhangul(benchmark::State& state) {
    RunChild(state, {SOLDAON_SIDE_PEERS, "libhangul", Reading8()});
}
BENCHMARK(Cold_Libhangul)
    ->Name("HanjaByReading_Cold/libhangul")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Peak resident size of each side for the same work, each in a process of its own; the idle
// runs give the size of the two programs themselves.
void Memory(benchmark::State& state, const char* program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    RunChild(state, args);
}

}  // namespace
}  // namespace soldaon::bench

int main(int argc, char** argv) {
    using soldaon::bench::Data;
    using soldaon::bench::Memory;
    using soldaon::bench::NewForm8;
    using soldaon::bench::Reading8;
    using soldaon::bench::Sample8;
    // The memory pairs need the built dictionaries for their arguments.
    if (Data().ok()) {
        const std::string dir = Data().dir;
        const std::string db = Data().database;
        const std::string page = std::to_string(Data().positions[7]);
        auto pair = [&](const char* work, const char* peer, std::vector<std::string> ours,
                        std::vector<std::string> theirs) {
            benchmark::RegisterBenchmark((std::string("Memory_") + work + "/ours").c_str(), Memory,
                                         SOLDAON_SIDE_OURS, ours)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((std::string("Memory_") + work + "/" + peer).c_str(),
                                         Memory, SOLDAON_SIDE_PEERS, theirs)
                ->UseManualTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        };
        pair("Idle", "peers", {"idle"}, {"idle"});
        pair("WordLookup", "sqlite", {"lookup", dir, Sample8(20)}, {"lookup", db, Sample8(20)});
        pair("WordPage", "sqlite", {"page", dir, page}, {"page", db, page});
        pair("WordRegisterDelete", "sqlite", {"change", dir, Sample8(30), NewForm8(30)},
             {"change", db, Sample8(30), NewForm8(30)});
        pair("WordIndexBuild", "sqlite", {"reindex", dir}, {"reindex", db});
        pair("WordIndexSort", "floor", {"sort", dir}, {"sort", dir});
        pair("HanjaByReading", "libhangul", {"findhanja", Reading8()}, {"libhangul", Reading8()});
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
