// The waveform monitor of the stand-in host's test clip at 720 x 486 and 1920 x 1080, into the
// docked scope (160 x 120, built at 320 x 240 and averaged 2:1) and the largest floating one
// (640 x 480), with the dialog's defaults (every line, palette trace) and with every option on.
#include <benchmark/benchmark.h>

#include "scopes/Waveform.h"
#include "standin/core/Frame.h"

namespace {

void BM_Waveform(benchmark::State& state)
{
    const int32_t sourceWidth = int32_t(state.range(0)), sourceHeight = int32_t(state.range(1));
    const int32_t scale = int32_t(state.range(2));
    const bool everything = state.range(3) != 0;
    const Frame source = MakeTestFrame(sourceWidth, sourceHeight, 1);
    const int32_t scopeWidth = scale == 2 ? 160 : 640, scopeHeight = scale == 2 ? 120 : 480;
    Frame scope(scopeWidth, scopeHeight, 0), work(scopeWidth * scale, scopeHeight * scale, 0);
    WaveformRequest r;
    r.scale = scale;
    if (everything) {
        r.chromaDisplay = 1;
        r.peakIndicators = 1;
        r.sampleEnable = 1;
        r.sampleX = sourceWidth / 2;
    }
    for (auto _ : state) {
        RenderWaveform(source.View(), scope.View(), work.View(), r);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(sourceWidth) * sourceHeight);
}
BENCHMARK(BM_Waveform)
    ->ArgNames({"w", "h", "scale", "all"})
    ->Args({720, 486, 2, 0})
    ->Args({720, 486, 1, 0})
    ->Args({1920, 1080, 2, 0})
    ->Args({1920, 1080, 1, 0})
    ->Args({720, 486, 2, 1})
    ->Args({1920, 1080, 2, 1})
    ->Args({1920, 1080, 1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
