// SPDX-License-Identifier: MIT
// The character card of 一 (the hanja most words use) right after a change of the word
// dictionary, as the window shows it: ShowCharacter and one paint of the whole card (grab),
// on a card that is already open, with the change made just before each paint (untimed):
// - CardAfterChange/size/change: size 0 the shipped dictionaries, 1 the same grown to about
//   1,000,000 words by an import of generated words; change 0 a registration, 1 the deletion
//   of that word, 2 an import of 100,000 words.
// The words index is in step before the first change, as in a program that has shown a card
// before. Run with QT_QPA_PLATFORM=offscreen. Folders go under $SOLDAON_BENCH_DIR or the
// system's temporary folder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/WordGenerator.h"
#include "core/words/HanjaWordIndex.h"
#include "core/words/WordDictionary.h"
#include "platform/CodePage949.h"
#include "platform/SettingsStore.h"
#include "shell/CharacterCard.h"
#include "shell/LookupData.h"
#include "shell/LookupNavigator.h"
#include "shell/WordUseModel.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryBuild.h"

namespace soldaon {
namespace {

constexpr size_t kLargeWords = 1000000;
constexpr size_t kImportWords = 100000;

const char* Base() {
    const char* base = std::getenv("SOLDAON_BENCH_DIR");
    return base != nullptr ? base : "";
}

// Generated entries: Korean words with forms of two to four hanja, 一 about one in 250 of
// them (about one word in a hundred holds it, as in the shipped dictionary).
std::vector<NewWordEntry> Generated(size_t count, uint64_t seed) {
    bench::WordGenerator words(seed);
    std::vector<NewWordEntry> entries;
    entries.reserve(count);
    while (entries.size() < count) {
        const std::string word = words.Next();
        NewWordEntry e;
        e.word = cp949::Decode(word);
        const uint32_t length = 2 + words.Below(3);
        for (uint32_t k = 0; k < length; ++k) {
            char16_t c =
                words.Below(250) == 0 ? u'一' : static_cast<char16_t>(0x4E00 + words.Below(8000));
            if (cp949::EncodeChar(c) < 0x100) c = u'人';
            e.form.push_back(c);
        }
        e.explanation = u"생성된 단어";
        entries.push_back(std::move(e));
    }
    return entries;
}

bool Import(const std::u16string& dir, const std::vector<NewWordEntry>& entries) {
    WordDictionary words(WordDictionaryPaths::In(dir), std::chrono::milliseconds(60000));
    return words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith) ==
               WordStatus::kOk &&
           words.AddEntries(entries) == WordStatus::kOk;
}

// The two folders, made once for the run: the shipped dictionaries, and a copy grown to
// kLargeWords words; each with its words index made.
const test::TempDir& Folder(int size) {
    static const test::TempDir shipped("soldaon-card", Base());
    static const test::TempDir large("soldaon-card-large", Base());
    static const bool made = [] {
        if (!shipped.ok() || !large.ok()) std::abort();
        if (builder::BuildDictionaries(shipped.path(), {}) != 0) std::abort();
        for (const auto& entry : std::filesystem::directory_iterator(shipped.path())) {
            std::filesystem::copy_file(entry.path(),
                                       large.path() + "/" + entry.path().filename().string());
        }
        WordDictionary words(WordDictionaryPaths::In(large.dir()));
        if (words.Open(WordDictionary::Access::kRead, WordDictionary::Texts::kWithout) !=
            WordStatus::kOk) {
            std::abort();
        }
        const size_t have = static_cast<size_t>(words.WordCount());
        words.Close();
        if (!Import(large.dir(), Generated(kLargeWords - have, 1))) std::abort();
        for (const test::TempDir* d : {&shipped, &large}) {
            if (HanjaWordIndex(d->dir()).Rebuild() != HanjaWordIndex::Status::kOk) std::abort();
        }
        return true;
    }();
    (void)made;
    return size == 0 ? shipped : large;
}

void Change(const std::u16string& dir, int change, uint64_t round) {
    WordDictionary words(WordDictionaryPaths::In(dir), std::chrono::milliseconds(60000));
    if (words.Open(WordDictionary::Access::kChange, WordDictionary::Texts::kWith) !=
        WordStatus::kOk) {
        std::abort();
    }
    bool ok = false;
    if (change == 0) {
        ok = words.AddEntry(u"일가나", u"一家那", u"시험 단어") == WordStatus::kOk;
    } else if (change == 1) {
        int32_t first = -1;
        int32_t last = -1;
        ok = words.FindWord(u"일가나", first, last) == WordStatus::kOk &&
             (first < 0 || words.DeleteEntry(first) == WordStatus::kOk);
    } else {
        words.Close();
        ok = Import(dir, Generated(kImportWords, 100 + round));
    }
    if (!ok) std::abort();
}

void BM_CardAfterChange(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int change = static_cast<int>(state.range(1));
    const test::TempDir& folder = Folder(size);
    const test::TempDir settings("soldaon-card-settings", Base());
    SetSettingsFolder(settings.path());
    if (!WriteSetting(u"InstallDir", folder.dir())) std::abort();
    LookupData data;
    LookupNavigator navigator(settings.File("history.tsv"), settings.File("favourites.tsv"));
    CharacterCard card(data, navigator);
    card.show();
    card.ShowCharacter(QStringLiteral("一"));
    uint64_t round = 0;
    size_t words = 0;
    bool pending = false;
    for (auto _ : state) {
        state.PauseTiming();
        Change(folder.dir(), change, round++);
        state.ResumeTiming();
        card.ShowCharacter(QStringLiteral("一"));
        benchmark::DoNotOptimize(card.grab());
        words = static_cast<size_t>(card.Words()->rowCount());
        pending = pending || card.Info().wordsPending;
    }
    state.counters["words"] = static_cast<double>(words);
    // 1 when any paint came before its words (the index had to be made on the worker).
    state.counters["pending"] = pending ? 1 : 0;
    SetSettingsFolder("");
}
BENCHMARK(BM_CardAfterChange)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace soldaon

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
