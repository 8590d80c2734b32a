// AdjustFrame per frame at SD and HD: the plain path with the default record and with busy
// settings, and the analysis mode, each with its ratio to a plain copy of the same frame measured
// in the same run (counters "ms" per frame and "x_copy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <utility>

#include "filters/adjust/AdjustEngine.h"
#include "filters/adjust/CurveTables.h"
#include "standin/core/Frame.h"

namespace {

using adjust::AdjustParams;

// kNoiseBusy: busy settings on a frame of random colours, where the colour cache rarely hits.
// kPlainChannels: only channel curves set, the loop of three lookups a pixel.
enum Mode { kCopy, kPlainDefault, kPlainBusy, kAnalysis, kNoiseBusy, kPlainChannels };

AdjustParams MakeRecord(Mode mode)
{
    AdjustParams p;
    std::memset(&p, 0, sizeof p);
    adjust::InitParams(p);
    if (mode == kPlainChannels) {
        p.rgb.gamma = 130, p.red.gain = 110, p.blue.pedestal = -4;
        adjust::BuildCurveTables(p, 255, 0, 0);
    } else if (mode != kCopy && mode != kPlainDefault) {
        p.rgb.gamma = 130, p.red.gain = 110, p.luma.blackStretch = 140, p.chroma.gain = 125;
        p.saturation = 140, p.hue = 150;
        adjust::BuildCurveTables(p, 255, 0, 0);
    }
    return p;
}

void CopyFrame(const PixelMap& src, const PixelMap& dst)
{
    for (int32_t y = 0; y < src.height; ++y)
        std::memcpy(dst.Row(y), src.Row(y), size_t(src.width) * 4);
}

// Milliseconds of one plain copy of the frame, the best of a few.
double CopyMilliseconds(const Frame& src, const Frame& dst)
{
    double best = 1e30;
    for (int k = 0; k < 20; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        CopyFrame(src.View(), dst.View());
        benchmark::ClobberMemory();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        best = ms < best ? ms : best;
    }
    return best;
}

void BM_AdjustFrame(benchmark::State& state)
{
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    const Mode mode = Mode(state.range(2));
    Frame src = MakeTestFrame(w, h, 0);
    if (mode == kNoiseBusy) {
        uint32_t seed = 12345;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                src.At(x, y) = (seed = seed * 1664525u + 1013904223u) | 0xFF000000u;
    }
    Frame dst(w, h);
    const AdjustParams p = MakeRecord(mode);
    SampleStatistics stats{};
    adjust::AdjustAnalysis analysis;
    analysis.stats = &stats;
    const double copyMs = CopyMilliseconds(src, dst);
    double totalMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        if (mode == kCopy)
            CopyFrame(src.View(), dst.View());
        else
            adjust::AdjustFrame(src.View(), dst.View(), p, mode == kAnalysis ? &analysis : nullptr, 255, 0, 0);
        benchmark::ClobberMemory();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(ms / 1000.0);
        totalMs += ms;
    }
    const double perFrame = totalMs / double(state.iterations());
    state.counters["ms"] = perFrame;
    state.counters["x_copy"] = perFrame / copyMs;
    static const char* const kLabels[] = {"copy",     "plain default",           "plain busy",
                                              "analysis", "plain busy, noise frame", "plain channel curves"};
    state.SetLabel(kLabels[mode]);
}

void Args(benchmark::internal::Benchmark* b)
{
    for (const auto& size : {std::make_pair(720, 486), std::make_pair(1920, 1080)})
        for (int mode : {kCopy, kPlainDefault, kPlainBusy, kAnalysis, kNoiseBusy, kPlainChannels})
            b->Args({size.first, size.second, mode});
}

BENCHMARK(BM_AdjustFrame)->Apply(Args)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
