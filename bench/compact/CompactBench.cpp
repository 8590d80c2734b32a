// The gaussian blur, sharpen and soften engines on a 1920x1080 frame: milliseconds per frame and
// the ratio to a plain copy of the same frame measured in the same run ("x_copy"). The blur's
// work per pixel is fixed whatever the radius, so its rows should stand level across radii.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "filters/blur/GaussianBlur.h"
#include "filters/sharpen/SharpenFrame.h"
#include "filters/soften/SoftenFrame.h"
#include "standin/core/Frame.h"

namespace {

const Frame& Source()
{
    static const Frame f = MakeTestFrame(1920, 1080, 0);
    return f;
}

void CopyRows(const PixelMap& src, const PixelMap& dst)
{
    for (int32_t y = 0; y < src.height; ++y)
        std::memcpy(dst.Row(y), src.Row(y), size_t(src.width) * 4);
}

// Median-free but steady: the mean of many copies, measured once per run.
double CopyMs()
{
    static const double ms = [] {
        Frame dst(1920, 1080);
        CopyRows(Source().View(), dst.View());
        const int n = 200;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) {
            CopyRows(Source().View(), dst.View());
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / n;
    }();
    return ms;
}

template <class Run>
void Measure(benchmark::State& state, Run run)
{
    Frame dst(1920, 1080);
    const double copy = CopyMs();
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        run(Source().View(), dst.View());
        benchmark::ClobberMemory();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    state.counters["ms"] = total / double(frames);
    state.counters["x_copy"] = total / double(frames) / copy;
}

void BM_Copy(benchmark::State& state)
{
    Measure(state, CopyRows);
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);

// Radius in tenths of a pixel: 0.1, 1, 10 and 200 pixels; RGB, both directions.
void BM_GaussianBlur(benchmark::State& state)
{
    const int32_t radius = int32_t(state.range(0));
    Measure(state, [&](const PixelMap& s, const PixelMap& d) { GaussianBlurFrame(s, d, radius, 1, true, true); });
}
BENCHMARK(BM_GaussianBlur)->Arg(1)->Arg(10)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// The two-double kernel that every SSE2 processor runs (the i686 plug-in's path where the
// processor has no AVX2), at the same radii.
void BM_GaussianBlurSse2(benchmark::State& state)
{
    const int32_t radius = int32_t(state.range(0));
    Measure(state, [&](const PixelMap& s, const PixelMap& d) {
        GaussianBlurFrame(s, d, radius, 1, true, true, VectorCode::kSse2);
    });
}
BENCHMARK(BM_GaussianBlurSse2)->Arg(10)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_GaussianBlurLuma(benchmark::State& state)
{
    Measure(state, [&](const PixelMap& s, const PixelMap& d) { GaussianBlurFrame(s, d, 100, 7, true, true); });
}
BENCHMARK(BM_GaussianBlurLuma)->Unit(benchmark::kMillisecond);

void BM_Sharpen(benchmark::State& state)
{
    Measure(state, [](const PixelMap& s, const PixelMap& d) { SharpenFrame(s, d, 200, 10, 1, true, true); });
}
BENCHMARK(BM_Sharpen)->Unit(benchmark::kMillisecond);

// Range 1 (Low, 3 taps) .. 4 (Max, 15 taps).
void BM_Soften(benchmark::State& state)
{
    const int32_t range = int32_t(state.range(0));
    Measure(state, [&](const PixelMap& s, const PixelMap& d) { SoftenFrame(s, d, 60, range, 1, true, true); });
}
BENCHMARK(BM_Soften)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
