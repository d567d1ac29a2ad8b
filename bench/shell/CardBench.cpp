// SPDX-License-Identifier: MIT
// The character card on the shipped dictionaries (built once, with their words index, into a
// folder under $SOLDAON_BENCH_DIR or the system's temporary folder), offscreen:
// - CharacterCardShowAndPaint: the card made to show a character and painted whole, as the
//   card pane does when the selection moves to it (一 has the most words, 學 a common count);
// - StrokeOrderTick: one tick of the stroke order's drawing, painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <string>

#include "bench/support/QtBenchmarkMain.h"
#include "bench/support/ShippedDictionaries.h"
#include "core/words/HanjaWordIndex.h"
#include "platform/SettingsStore.h"
#include "shell/CharacterCard.h"
#include "shell/LookupData.h"
#include "shell/LookupNavigator.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryBuild.h"
#include "widgets/DeviceFonts.h"
#include "widgets/StrokeOrderView.h"

namespace soldaon {
namespace {

const std::u16string& Folder() {
    return bench::ShippedDictionaries("soldaon-card");
}

// One card window, made once and kept shown, reading the dictionaries of Folder().
CharacterCard& Card() {
    static CharacterCard* card = [] {
        if (!WriteSetting(u"InstallDir", Folder())) std::abort();
        auto* data = new LookupData();
        auto* navigator = new LookupNavigator("", "");
        auto* c = new CharacterCard(*data, *navigator);
        c->resize(480, 720);
        c->show();
        QApplication::processEvents();
        return c;
    }();
    return *card;
}

void CharacterCardShowAndPaint(benchmark::State& state, const char16_t* character) {
    CharacterCard& card = Card();
    const QString c = QString::fromUtf16(character);
    // A first showing loads the tables and the index, once per program.
    card.ShowCharacter(c);
    for (auto _ : state) {
        if (!card.ShowCharacter(c)) state.SkipWithError("not in the dictionary");
        const QPixmap painted = card.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK_CAPTURE(CharacterCardShowAndPaint, one, u"一")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(CharacterCardShowAndPaint, learn, u"學")->Unit(benchmark::kMillisecond);

void StrokeOrderTick(benchmark::State& state) {
    CharacterCard& card = Card();
    card.ShowCharacter(QStringLiteral("學"));
    StrokeOrderView* view = card.StrokeOrder();
    for (auto _ : state) {
        view->update();
        view->repaint();
    }
}
BENCHMARK(StrokeOrderTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace soldaon

int main(int argc, char** argv) {
    return soldaon::bench::RunQtBenchmarks(argc, argv, "soldaon-card-settings");
}
