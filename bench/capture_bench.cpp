// The capture search on the stored positions that are slowest for the literal search: every
// piece of every position once per iteration, fast and literal.

#include "support/hard_positions.h"
#include "support/positions.h"
#include "support/reference_capture.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using pelmo::TFigurky;

std::vector<TFigurky> HardSet() {
    std::vector<TFigurky> positions;
    for (const char* text : pelmo::testing::kHardPositions) {
        positions.push_back(pelmo::testing::ParsePosition(text));
    }
    return positions;
}

template <typename Search> void EveryPiece(benchmark::State& state, Search search) {
    const std::vector<TFigurky> positions = HardSet();
    for (auto _ : state) {
        int total = 0;
        for (const TFigurky& position : positions) {
            pelmo::ForEachPiece(
                [&](int color, int index) { total += search(position, color, index); });
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["positions"] = static_cast<double>(positions.size());
}

void BM_LongestCaptureReference(benchmark::State& state) {
    EveryPiece(state, [](const TFigurky& position, int color, int index) {
        return pelmo::testing::ReferenceLongestCapture(position, color, index);
    });
}
BENCHMARK(BM_LongestCaptureReference)->Unit(benchmark::kMillisecond);

void BM_LongestCapture(benchmark::State& state) {
    EveryPiece(state, [](const TFigurky& position, int color, int index) {
        return position.LongestCapture(color, index);
    });
}
BENCHMARK(BM_LongestCapture)->Unit(benchmark::kMicrosecond);

} // namespace
