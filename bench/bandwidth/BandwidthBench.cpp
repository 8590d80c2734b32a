// The bandwidth limit render at 720x486 and 1920x1080 with the default kernels, the longest
// designed ones (37 taps) and the longest a kernel can hold (49 taps), the plain loop beside the
// fast one, and one kernel design. Each render reports milliseconds per frame and its ratio to a
// plain copy of the same frame timed in the same run (counters "ms" and "x_copy").
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <utility>

#include "filters/bandwidth/BandwidthRender.h"
#include "filters/bandwidth/FirDesign.h"
#include "standin/core/Frame.h"

namespace {

// Frames come from a per-size cache, kernels from one of three sets, and both feed a render loop
// whose mean wall time is divided by a copy time taken just before it. The copy baseline and the
// kernel setup run ahead of the timed loop, so neither counts towards the render figure. The
// argument list built at the end fixes the meaning of each state.range index, so the two must
// change together.
const Frame& Source(int32_t w, int32_t h)
{
    // References handed out earlier stay valid as sizes are added, because std::map does not move
    // its elements on insertion.
    static std::map<std::pair<int32_t, int32_t>, Frame> frames;
    auto it = frames.find({w, h});
    if (it == frames.end())
        it = frames.emplace(std::make_pair(w, h), MakeTestFrame(w, h, 3)).first;
    return it->second;
}

// Milliseconds of one plain copy of the frame, the best of a few runs.
double CopyMs(const Frame& src, Frame& dst)
{
    // Starts above any real timing, so the first run always replaces it.
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        // Ten copies per clock reading dilute the timer's overhead; the sum is divided by 10
        // below, so the result is per copy.
        for (int i = 0; i < 10; ++i) {
            CopyFrame(src.View(), dst.View());
            benchmark::DoNotOptimize(dst.View().pixels);
            // Makes the compiler treat the copied pixels as observed, so repeated identical copies
            // are not dropped.
            benchmark::ClobberMemory();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 10;
        best = ms < best ? ms : best;
    }
    return best;
}

enum KernelSet { kDefault = 0, kLongestDesigned = 1, kLongestHeld = 2 };

void Kernels(int set, FirKernel& luma, FirKernel& chroma)
{
    if (set == kDefault) {
        DesignBandwidthKernels(4000, 1000, 13500000, luma, chroma);
    } else if (set == kLongestDesigned) {
        DesignBandwidthKernels(500, 300, 18000000, luma, chroma);
    } else {
        luma = FirKernel{};
        luma.taps = 49;
        // The centre tap, 24, is the int16_t maximum; the others alternate 900 at even and -700 at
        // odd positions, symmetric about it.
        for (int32_t k = 0; k < 49; ++k)
            luma.coef[k] = int16_t(k == 24 ? 32767 : (k % 2 ? -700 : 900));
        // 32767 + 24 * 900 - 24 * 700 = 37567, too large for int16_t, hence the 32-bit sum. As the
        // divisor it makes the weights add up to one.
        int32_t sum = 0;
        for (int32_t k = 0; k < 49; ++k)
            sum += luma.coef[k];
        luma.divisor = sum;
        chroma = luma;
    }
}

void BM_BandwidthRender(benchmark::State& state)
{
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    const FirPath path = state.range(3) ? FirPath::Fast : FirPath::Reference;
    FirKernel luma{}, chroma{};
    Kernels(int(state.range(2)), luma, chroma);
    const Frame& src = Source(w, h);
    Frame dst(w, h, 0);
    const double copyMs = CopyMs(src, dst);
    // Wall time over the whole loop, divided by the iteration count afterwards, gives a mean,
    // whereas the copy time is a best of five.
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        RenderBandwidthLimit(src.View(), dst.View(), luma, chroma, true, true, path);
        benchmark::DoNotOptimize(dst.View().pixels);
        benchmark::ClobberMemory();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
                      double(state.iterations());
    state.counters["ms"] = ms;
    state.counters["copy_ms"] = copyMs;
    state.counters["x_copy"] = ms / copyMs;
    // Luma taps only; the chroma kernel may have a different length.
    state.counters["taps"] = luma.taps;
    state.SetLabel(path == FirPath::Fast ? "fast" : "plain");
}

void BM_CopyFrame(benchmark::State& state)
{
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    const Frame& src = Source(w, h);
    Frame dst(w, h, 0);
    for (auto _ : state) {
        CopyFrame(src.View(), dst.View());
        benchmark::DoNotOptimize(dst.View().pixels);
        benchmark::ClobberMemory();
    }
}

void BM_DesignBandwidthKernels(benchmark::State& state)
{
    FirKernel luma{}, chroma{};
    // Only the chroma limit varies between runs; the other design inputs match the default set.
    const int32_t chromaBW = int32_t(state.range(0));
    for (auto _ : state) {
        DesignBandwidthKernels(4000, chromaBW, 13500000, luma, chroma);
        benchmark::DoNotOptimize(&luma);
    }
}

void RenderArgs(benchmark::internal::Benchmark* b)
{
    // Two sizes, three kernel sets and two paths give 12 runs, with the plain path (0) directly
    // before the fast one (1) for each set.
    for (auto size : {std::make_pair(720, 486), std::make_pair(1920, 1080)})
        for (int set : {kDefault, kLongestDesigned, kLongestHeld})
            for (int fast : {0, 1})
                b->Args({size.first, size.second, set, fast});
}

}  // namespace

BENCHMARK(BM_CopyFrame)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BandwidthRender)->Apply(RenderArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignBandwidthKernels)->Arg(1000)->Arg(300)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
