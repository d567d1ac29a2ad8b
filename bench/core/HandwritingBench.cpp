// SPDX-License-Identifier: MIT
// Candidates after a stroke: the shipped model asked for the ten likeliest hanja of a drawing
// that has its first k strokes, as the drawing pad asks after every stroke. Drawings are the
// stroke medians of characters of 1 to 30 strokes; the figure to watch is the time per
// recognition (the pad's budget is 50 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/handwriting/HandwritingRecognizer.h"
#include "core/handwriting/StrokeMedians.h"

namespace soldaon {
namespace {

const HandwritingRecognizer& Recognizer() {
    static HandwritingRecognizer* recognizer = [] {
        auto* r = new HandwritingRecognizer;
        std::string error;
        if (!r->Open(SOLDAON_HANDWRITING_MODEL, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(2);
        }
        return r;
    }();
    return *recognizer;
}

const StrokeMedians& Medians() {
    static StrokeMedians* medians = [] {
        auto* m = new StrokeMedians;
        std::string error;
        if (!m->Load(SOLDAON_STROKE_MEDIANS, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(2);
        }
        return m;
    }();
    return *medians;
}

// 一 (1 stroke), 永 (5), 漢 (14), 鬱 (29): the drawing after its `state.range(1)`-th stroke,
// or the whole character when it has fewer.
void BM_CandidatesAfterStroke(benchmark::State& state) {
    static const char16_t* const kCharacters[] = {u"一", u"永", u"漢", u"鬱"};
    const Ink* whole = Medians().Find(kCharacters[state.range(0)]);
    if (whole == nullptr) {
        state.SkipWithError("no stroke data");
        return;
    }
    Ink ink;
    const size_t strokes =
        std::min<size_t>(whole->strokes.size(), static_cast<size_t>(state.range(1)));
    ink.strokes.assign(whole->strokes.begin(), whole->strokes.begin() + static_cast<long>(strokes));
    for (auto _ : state) {
        std::vector<HandwritingCandidate> candidates = Recognizer().Recognize(ink, 10);
        benchmark::DoNotOptimize(candidates.data());
    }
    state.counters["strokes"] = static_cast<double>(strokes);
}
BENCHMARK(BM_CandidatesAfterStroke)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 5, 14, 29}})
    ->Unit(benchmark::kMillisecond);

void BM_OpenModel(benchmark::State& state) {
    for (auto _ : state) {
        HandwritingRecognizer recognizer;
        std::string error;
        benchmark::DoNotOptimize(recognizer.Open(SOLDAON_HANDWRITING_MODEL, &error));
    }
}
BENCHMARK(BM_OpenModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace soldaon

BENCHMARK_MAIN();
