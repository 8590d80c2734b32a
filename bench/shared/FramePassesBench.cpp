// The shared frame passes over whole frames, in ms per frame and as a ratio to a plain copy of the
// same frame timed in the same run: the 5-tap convolution pair (ConvolveRows into the
// destination, then ConvolveColumns in place, the skin detail blur's form) for each code, and the
// YCbCr round trip of the Luma and Chroma modes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "filters/shared/Convolution.h"
#include "filters/shared/YccFrame.h"

namespace {

const int16_t kBox5[] = {5, 1, 1, 1, 1, 1};
const int16_t kIdentity5[] = {1, 0, 0, 1, 0, 0};

struct BenchMap {
    std::vector<uint32_t> pixels;
    HostPixMap pm{};
    HostPixMap* cell = nullptr;
    BenchMap(int32_t width, int32_t height) : pixels(size_t(width) * height)
    {
        pm.bounds = {0, 0, width, height};
        pm.rowBytes = width * 4;
        pm.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        cell = &pm;
    }
};

template <typename F>
double SecondsPerCall(F f, int calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

// Times work() once per iteration, then 50 copies of the frame, and reports both.
template <typename Work>
void MeasureAgainstCopy(benchmark::State& state, BenchMap& src, BenchMap& dst, Work work)
{
    std::mt19937 rng(1);
    for (uint32_t& p : src.pixels)
        p = static_cast<uint32_t>(rng());
    auto copy = [&] {
        std::memcpy(dst.pixels.data(), src.pixels.data(), src.pixels.size() * 4);
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    };
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        total += SecondsPerCall(work, 1);
        benchmark::DoNotOptimize(dst.pixels.data());
        ++frames;
    }
    const double copySeconds = SecondsPerCall(copy, 50);
    state.counters["ms_per_frame"] = 1e3 * total / double(frames);
    state.counters["copy_ms"] = 1e3 * copySeconds;
    state.counters["x_copy"] = total / double(frames) / copySeconds;
}

void Box5Frame(benchmark::State& state, VectorCode code)
{
    if (!VectorCodeAvailable(code)) {
        state.SkipWithError("not on this processor");
        return;
    }
    BenchMap src(int32_t(state.range(0)), int32_t(state.range(1))), dst(int32_t(state.range(0)), int32_t(state.range(1)));
    MeasureAgainstCopy(state, src, dst, [&] {
        ConvolveRowsUsing(code, &src.cell, &dst.cell, 5, kIdentity5, kBox5, kBox5, kBox5, 0);
        ConvolveColumnsUsing(code, &dst.cell, &dst.cell, 5, kIdentity5, kBox5, kBox5, kBox5, 0);
    });
}

void BM_YccRoundTrip(benchmark::State& state)
{
    BenchMap src(int32_t(state.range(0)), int32_t(state.range(1))), dst(int32_t(state.range(0)), int32_t(state.range(1)));
    MeasureAgainstCopy(state, src, dst, [&] {
        ConvertFrameToYcc(src.pm.pixels, dst.pm.pixels, src.pm.bounds.right, src.pm.bounds.bottom, src.pm.rowBytes);
        ConvertFrameFromYcc(dst.pm.pixels, dst.pm.bounds.right, dst.pm.bounds.bottom, dst.pm.rowBytes);
    });
}

void BM_Box5RowsColumns(benchmark::State& state) { Box5Frame(state, VectorCode::kFastest); }
void BM_Box5RowsColumnsSse2(benchmark::State& state) { Box5Frame(state, VectorCode::kSse2); }
void BM_Box5RowsColumnsPlainLoop(benchmark::State& state) { Box5Frame(state, VectorCode::kPlainLoop); }

BENCHMARK(BM_Box5RowsColumns)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box5RowsColumnsSse2)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Box5RowsColumnsPlainLoop)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YccRoundTrip)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
