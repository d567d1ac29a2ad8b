// SPDX-License-Identifier: MIT
// The reading window on a long text, offscreen, on the shipped dictionaries (built once into a
// folder under $SOLDAON_BENCH_DIR or the system's temporary folder), with the text of about
// 500,000 characters made of the held-out sentences of tests/data/reading-sentences.tsv over
// and over:
// - OpenLongText: the text given to the window (read, laid out, its word list filled) and the
//   window painted, as a reader sees it open; the dictionaries are loaded once before;
// - ScrollLongText: one page down and a paint;
// - ResizeLongText: the window made narrower or wider by 120 pixels and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/QtBenchmarkMain.h"
#include "core/reading/TextReading.h"
#include "platform/SettingsStore.h"
#include "shell/reader/ReaderWindow.h"
#include "shell/reader/RubyTextView.h"
#include "tests/support/TempDir.h"
#include "tools/builder/DictionaryBuild.h"
#include "widgets/DeviceFonts.h"

namespace soldaon {
namespace {

constexpr size_t kTextLength = 500'000;

std::shared_ptr<const TextReader> Reader() {
    static const char* base = std::getenv("SOLDAON_BENCH_DIR");
    static const test::TempDir temp("soldaon-reader", base != nullptr ? base : "");
    static const std::shared_ptr<const TextReader> reader = [] {
        if (!temp.ok() || builder::BuildDictionaries(temp.path(), {}) != 0) std::abort();
        auto r = std::make_shared<TextReader>();
        if (r->Load(temp.dir()) != TextReader::Status::kOk) std::abort();
        return r;
    }();
    return reader;
}

const QString& LongText() {
    static const QString text = [] {
        std::ifstream sentences(SOLDAON_SOURCE_DIR "/tests/data/reading-sentences.tsv");
        QString block;
        for (std::string line; std::getline(sentences, line);) {
            if (line.empty() || line[0] == '#') continue;
            const size_t a = line.find('\t');
            const size_t b = line.find('\t', a + 1);
            if (a == std::string::npos || b == std::string::npos) continue;
            block += QString::fromStdString(line.substr(a + 1, b - a - 1)) + QLatin1Char('\n');
        }
        if (block.isEmpty()) std::abort();
        QString whole;
        while (static_cast<size_t>(whole.size()) < kTextLength) whole += block;
        return whole;
    }();
    return text;
}

ReaderWindow& Window() {
    static ReaderWindow* window = [] {
        auto* w = new ReaderWindow("", nullptr);
        w->UseReader(Reader());
        w->resize(900, 600);
        w->show();
        QApplication::processEvents();
        return w;
    }();
    return *window;
}

void OpenLongText(benchmark::State& state) {
    ReaderWindow& window = Window();
    const QString& text = LongText();
    for (auto _ : state) {
        window.SetText(text);
        const QPixmap painted = window.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    state.counters["characters"] = static_cast<double>(text.size());
    state.counters["words"] = static_cast<double>(window.View()->Words().size());
}
BENCHMARK(OpenLongText)->Unit(benchmark::kMillisecond)->Iterations(5);

void ScrollLongText(benchmark::State& state) {
    ReaderWindow& window = Window();
    window.SetText(LongText());
    QScrollBar* bar = window.View()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(
            bar->value() + bar->pageStep() < bar->maximum() ? bar->value() + bar->pageStep() : 0);
        const QPixmap painted = window.View()->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(ScrollLongText)->Unit(benchmark::kMillisecond);

void ResizeLongText(benchmark::State& state) {
    ReaderWindow& window = Window();
    window.SetText(LongText());
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        window.resize(narrow ? 780 : 900, 600);
        QApplication::processEvents();
        const QPixmap painted = window.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(ResizeLongText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace soldaon

int main(int argc, char** argv) {
    return soldaon::bench::RunQtBenchmarks(argc, argv, "soldaon-reader-settings");
}
