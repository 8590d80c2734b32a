// The gamut limit and skin detail engines at SD and HD frame sizes, in milliseconds per frame
// and as a ratio to a plain copy of the same frame timed in the same run (counters "ms" and
// "xCopy"). Figures count only from a build without sanitizers (TW_SANITIZE=OFF, Release).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/peer/FrameTiming.h"
#include "filters/gamut/GamutLimiter.h"
#include "filters/shared/Convolution.h"
#include "filters/skindetail/SkinDetailFrame.h"
#include "standin/core/Frame.h"

namespace {

double MedianMs(const std::function<void()>& run, int count)
{
    std::vector<double> t;
    for (int i = 0; i < count; ++i) {
        const auto a = std::chrono::steady_clock::now();
        run();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    }
    return MedianOf(t);
}

// Times `engine` over the test clip's frame in the benchmark loop, then reports its median and
// its ratio to the plain copy of the same frame, both measured here.
void RunEngine(benchmark::State& state, const std::function<void(const PixelMap&, const PixelMap&)>& engine)
{
    const int32_t w = int32_t(state.range(0)), h = int32_t(state.range(1));
    const Frame src = MakeTestFrame(w, h, 3);
    Frame dst(w, h, 0);
    for (auto _ : state) {
        engine(src.View(), dst.View());
        benchmark::DoNotOptimize(dst.Stored().data());
    }
    const double copy = MedianMs([&] { PlainCopy(src.View(), dst.View()); }, 31);
    const double ms = MedianMs([&] { engine(src.View(), dst.View()); }, 11);
    state.counters["ms"] = ms;
    state.counters["xCopy"] = ms / copy;
}

gamut::GamutParams Record(int32_t method)
{
    gamut::GamutParams p = NewRecordOf<gamut::GamutParams>(gamut::kGamutLayout);
    p.maxChromaLevel = 100;
    p.limitMethod = method;
    return p;
}

void BM_LimitGamutFrameLuma(benchmark::State& state)
{
    const gamut::GamutParams p = Record(0);
    RunEngine(state, [&](const PixelMap& s, const PixelMap& d) {
        gamut::LimitGamutFrame(s, d, p, nullptr, nullptr, 255, 0, 0);
    });
}

// The pixel-by-pixel reference loop, for the fast pass's gain in the same run.
void BM_LimitGamutFramePlainLoop(benchmark::State& state)
{
    const gamut::GamutParams p = Record(0);
    RunEngine(state, [&](const PixelMap& s, const PixelMap& d) { gamut::LimitGamutFramePlain(s, d, p, 255, 0, 0); });
}

void BM_LimitGamutFrameSaturation(benchmark::State& state)
{
    const gamut::GamutParams p = Record(1);
    RunEngine(state, [&](const PixelMap& s, const PixelMap& d) {
        gamut::LimitGamutFrame(s, d, p, nullptr, nullptr, 255, 0, 0);
    });
}

void BM_SkinDetailFrame(benchmark::State& state)
{
    const auto p = NewRecordOf<skindetail::SkinDetailParams>(skindetail::kSkinDetailLayout);
    RunEngine(state, [&](const PixelMap& s, const PixelMap& d) {
        skindetail::SkinDetailFrame(s, d, p, nullptr, 255, 0, 0);
    });
}

void BM_SkinDetailFramePreview(benchmark::State& state)
{
    auto p = NewRecordOf<skindetail::SkinDetailParams>(skindetail::kSkinDetailLayout);
    p.previewSelection = 1;
    RunEngine(state, [&](const PixelMap& s, const PixelMap& d) {
        skindetail::SkinDetailFrame(s, d, p, &p.stats, 255, 0, 0);
    });
}

// The skin pass's blur alone: a 5-tap box ConvolveRows into the destination, then
// ConvolveColumns in place.
void BM_Convolve5(benchmark::State& state)
{
    static const int16_t box[6] = {5, 1, 1, 1, 1, 1}, identity[6] = {1, 0, 0, 1, 0, 0};
    RunEngine(state, [&](const PixelMap& s, const PixelMap& d) {
        HostPixMap sm{{0, 0, s.width, s.height}, s.rowBytes, {}, s.pixels};
        HostPixMap dm{{0, 0, d.width, d.height}, d.rowBytes, {}, d.pixels};
        HostPixMap *sc = &sm, *dc = &dm;
        ConvolveRows(&sc, &dc, 5, identity, box, box, box, 0);
        ConvolveColumns(&dc, &dc, 5, identity, box, box, box, 0);
    });
}

}  // namespace

BENCHMARK(BM_SkinDetailFrame)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinDetailFramePreview)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convolve5)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimitGamutFrameLuma)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimitGamutFramePlainLoop)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LimitGamutFrameSaturation)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
