// Noise reduction and dropout repair at 720x486 and 1920x1080 on the stand-in host's test clip,
// in milliseconds per frame and as a ratio to a plain row-by-row copy of the same frame measured
// in the same run (counters "ms", "copy_ms" and "x_copy").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <utility>

#include "filters/dropout/DropoutRepair.h"
#include "filters/noise/NoiseReduction.h"
#include "standin/core/Frame.h"

namespace {

struct Clip {
    Frame prev, src, next, dst;
};

const Clip& ClipOfSize(int32_t w, int32_t h)
{
    static std::map<std::pair<int32_t, int32_t>, Clip> clips;
    auto it = clips.find({w, h});
    if (it == clips.end())
        it = clips.emplace(std::make_pair(w, h), Clip{MakeTestFrame(w, h, 0), MakeTestFrame(w, h, 1),
                                                     MakeTestFrame(w, h, 2), Frame(w, h)})
                 .first;
    return it->second;
}

void CopyFrame(const PixelMap& src, const PixelMap& dst)
{
    for (int32_t y = 0; y < src.height; ++y)
        std::memcpy(dst.Row(y), src.Row(y), size_t(src.width) * 4);
}

// Each iteration times the filter and then a plain copy of the same frame, so the ratio compares
// the two under the same conditions.
template <typename F>
void Run(benchmark::State& state, F&& filter)
{
    const Clip& c = ClipOfSize(int32_t(state.range(0)), int32_t(state.range(1)));
    double filterMs = 0, copyMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        filter(c);
        benchmark::ClobberMemory();
        const auto t1 = std::chrono::steady_clock::now();
        CopyFrame(c.src.View(), c.dst.View());
        benchmark::ClobberMemory();
        const auto t2 = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        filterMs += ms;
        copyMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.SetIterationTime(ms / 1000);
    }
    const double n = double(state.iterations());
    state.counters["ms"] = filterMs / n;
    state.counters["copy_ms"] = copyMs / n;
    state.counters["x_copy"] = filterMs / copyMs;
}

void BM_Copy(benchmark::State& state)
{
    Run(state, [](const Clip& c) { CopyFrame(c.src.View(), c.dst.View()); });
}

void BM_NoiseReduction(benchmark::State& state)
{
    Run(state, [](const Clip& c) {
        ReduceNoiseFrame(c.src.View(), c.prev.View(), c.next.View(), c.dst.View(), 30, 90);
    });
}

void BM_NoiseReductionPlain(benchmark::State& state)
{
    Run(state, [](const Clip& c) {
        ReduceNoiseFramePlain(c.src.View(), c.prev.View(), c.next.View(), c.dst.View(), 30, 90);
    });
}

// levelSens 100 and edgeSens 0: every pixel below white is averaged with both neighbours.
void BM_NoiseReductionEveryPixel(benchmark::State& state)
{
    Run(state, [](const Clip& c) {
        ReduceNoiseFrame(c.src.View(), c.prev.View(), c.next.View(), c.dst.View(), 100, 0);
    });
}

void BM_Dropout(benchmark::State& state)
{
    Run(state, [](const Clip& c) { DropoutFrame(c.src.View(), c.dst.View(), 95, 8); });
}

void BM_DropoutPlain(benchmark::State& state)
{
    Run(state, [](const Clip& c) { RemoveDropoutsPlain(c.src.View(), c.dst.View(), 3, 95, 8); });
}

// whiteSens 0: every pixel above black goes through the vector median.
void BM_DropoutEveryPixel(benchmark::State& state)
{
    Run(state, [](const Clip& c) { DropoutFrame(c.src.View(), c.dst.View(), 0, 8); });
}

#define SIZES ->Args({720, 486})->Args({1920, 1080})->UseManualTime()->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Copy) SIZES;
BENCHMARK(BM_NoiseReduction) SIZES;
BENCHMARK(BM_NoiseReductionPlain) SIZES;
BENCHMARK(BM_NoiseReductionEveryPixel) SIZES;
BENCHMARK(BM_Dropout) SIZES;
BENCHMARK(BM_DropoutPlain) SIZES;
BENCHMARK(BM_DropoutEveryPixel) SIZES;

}  // namespace

BENCHMARK_MAIN();
