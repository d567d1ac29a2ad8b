// SPDX-License-Identifier: MIT
// What it costs to put a change on the disk: one registration and one deletion as the pages
// make them (open the dictionary, change it, close it), through the word dictionary store,
// which syncs the table, the index and the memo file after each change, and through the same
// engine calls without the syncs. The difference of the two is the price of durability.
//
// The dictionaries lie in a folder under $SOLDAON_BENCH_DIR, or else the system's temporary
// folder; it must be on the disk of interest (a memory file system syncs for free). Sizes:
// a thousand words, and about as many as the shipped dictionary holds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "core/words/WordDictionary.h"
#include "core/words/WordSchema.h"
#include "index/Compare.h"
#include "platform/CodePage949.h"
#include "store/DbTable.h"
#include "store/MemoFile.h"
#include "tests/support/TempDir.h"

namespace soldaon {
namespace {

constexpr char16_t kSyllables[] = u"가나다라마바사아자차카타파하";
constexpr char16_t kHanja[] = u"家羅多羅馬婆沙兒子車可他波河";
constexpr int kSyllableCount = 14;

// The n-th word of three or four syllables, and its form.
void NthWord(int64_t n, std::u16string& word, std::u16string& form) {
    word.clear();
    form.clear();
    const int length = n % 2 == 0 ? 3 : 4;
    for (int i = 0; i < length; ++i, n /= kSyllableCount) {
        word.push_back(kSyllables[n % kSyllableCount]);
        form.push_back(kHanja[n % kSyllableCount]);
    }
}

// A folder holding a word dictionary of a given size, made once per size and removed at exit.
class BenchFolder {
  public:
    static const BenchFolder& WithWords(int64_t words) {
        static std::map<int64_t, std::unique_ptr<BenchFolder>> folders;
        auto& folder = folders[words];
        if (!folder) folder.reset(new BenchFolder(words));
        return *folder;
    }
    WordDictionaryPaths Paths() const { return WordDictionaryPaths::In(folder_.dir()); }

  private:
    explicit BenchFolder(int64_t words) : folder_("soldaon-bench", BaseFolder()) {
        if (!folder_.ok()) std::abort();
        const std::string& path = folder_.path();
        for (const char* name : {"/WordDic.dat", "/WordDic.mem", "/WordDic.idx"}) {
            File file;
            if (!file.Create(path + name)) std::abort();
        }
        DbTable table(path + "/WordDic.dat", WordSchema::kFieldCount);
        WordSchema::kRecord.DeclareIn(table);
        DbField* word = table.Field(WordSchema::kWord);
        DbField* text = table.Field(WordSchema::kText);
        MemoFile memo(path + "/WordDic.mem");
        memo.SetBlockSize(WordSchema::kMemoBlockSize);
        if (table.Open() != 0 || memo.Open(MemoFile::kTextMode) != 0) std::abort();
        std::u16string w, f;
        for (int64_t n = 0; n < words; ++n) {
            NthWord(n, w, f);
            table.ClearRec();
            word->SetText(cp949::Encode(w));
            text->SetInt32(memo.AddText(cp949::Encode(f + u"@")));
            if (table.AddRec() < 0) std::abort();
        }
        if (table.AttachIndex(path + "/WordDic.idx", 0, WordSchema::kKeyLength, word->Value(),
                              CompareWideText) != 0)
            std::abort();
    }

    // SOLDAON_BENCH_DIR, when set, holds the folders instead of the system's temporary folder.
    static std::string BaseFolder() {
        const char* base = std::getenv("SOLDAON_BENCH_DIR");
        return base != nullptr ? std::string(base) : std::string();
    }

    test::TempDir folder_;
};

// The pages' actions through the engine alone, as the store makes them but without its syncs.
struct Unsynced {
    explicit Unsynced(const WordDictionaryPaths& paths)
        : table(paths.table, WordSchema::kFieldCount), memo(paths.memo) {
        WordSchema::kRecord.DeclareIn(table);
        word = table.Field(WordSchema::kWord);
        text = table.Field(WordSchema::kText);
        memo.SetBlockSize(WordSchema::kMemoBlockSize);
        if (table.Open() != 0 ||
            table.AttachIndex(paths.index, 0, WordSchema::kKeyLength, word->Value(),
                              CompareWideText) != 0 ||
            memo.Open(MemoFile::kTextMode) != 0) {
            std::abort();
        }
    }
    void Add(const std::u16string& w, const std::u16string& f) {
        table.ClearRec();
        word->SetText(cp949::Encode(w));
        text->SetInt32(memo.AddText(cp949::Encode(f + u"@")));
        const int32_t address = table.AddRec();
        if (address < 0 || table.Index(0)->InsertEntry(address) != 0) std::abort();
    }
    void DeleteAt(int32_t p) {
        const int32_t address = table.Index(0)->ReadEntry(p);
        if (table.GotoRec(address) != 0) std::abort();
        const int32_t memoAddress = text->GetInt32();
        if (table.DelRec(address) != 0 || memo.DelText(memoAddress) != 0) std::abort();
    }

    DbTable table;
    MemoFile memo;
    DbField* word = nullptr;
    DbField* text = nullptr;
};

// One registration per iteration; range(0) words to begin with, range(1) 1 for the store
// (synced), 0 for the engine alone.
void BM_Register(benchmark::State& state) {
    const BenchFolder& folder = BenchFolder::WithWords(state.range(0));
    const bool synced = state.range(1) != 0;
    static int64_t next = 1 << 20;  // words beyond those of the dictionaries
    std::u16string w, f;
    for (auto _ : state) {
        NthWord(next++, w, f);
        if (synced) {
            WordDictionary words(folder.Paths());
            if (words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith) !=
                    WordStatus::kOk ||
                words.AddEntry(w, f, u"") != WordStatus::kOk) {
                state.SkipWithError("registration failed");
                break;
            }
        } else {
            Unsynced(folder.Paths()).Add(w, f);
        }
    }
}

// One deletion per iteration, of the entry in the middle of the index.
void BM_Delete(benchmark::State& state) {
    const BenchFolder& folder = BenchFolder::WithWords(state.range(0));
    const bool synced = state.range(1) != 0;
    for (auto _ : state) {
        if (synced) {
            WordDictionary words(folder.Paths());
            if (words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith) !=
                    WordStatus::kOk ||
                words.WordCount() == 0 ||
                words.DeleteEntry(words.WordCount() / 2) != WordStatus::kOk) {
                state.SkipWithError("deletion failed");
                break;
            }
        } else {
            Unsynced dictionary(folder.Paths());
            dictionary.DeleteAt(dictionary.table.RecCount() / 2);
        }
    }
}

BENCHMARK(BM_Register)
    ->ArgsProduct({{1000, 236600}, {0, 1}})
    ->ArgNames({"words", "synced"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK(BM_Delete)
    ->ArgsProduct({{1000, 236600}, {0, 1}})
    ->ArgNames({"words", "synced"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
}  // namespace soldaon

BENCHMARK_MAIN();
