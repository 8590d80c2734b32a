// The vectorscope of an SD and an HD frame of the test clip into the scope worlds: the docked
// 160 x 120 (the default), and the floating 320 x 240 and 640 x 480, with the drawn graticule, the
// trace, the sample cross and (for the skin detail dialog) the selection wedge. Milliseconds per
// render in the counter "ms" (median of 31). Figures count only from a build without sanitizers.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/peer/FrameTiming.h"
#include "filters/skindetail/SkinWedge.h"
#include "scopes/Vectorscope.h"
#include "standin/core/Frame.h"

namespace {

struct ScopeSetup {
    Frame source;
    Frame scope;
    Frame graticule;  // the stored picture's stand-in at 160 wide: black
    SampleStatistics stats{};
    skindetail::SkinDetailParams record{};
    VectorscopeRequest request;

    ScopeSetup(benchmark::State& state, bool wedge)
        : source(MakeTestFrame(int32_t(state.range(0)), int32_t(state.range(1)), 1)),
          scope(int32_t(state.range(2)), int32_t(state.range(3))),
          graticule(int32_t(state.range(2)), int32_t(state.range(3)), 0)
    {
        stats.sampleResult[1] = 200;
        stats.sampleResult[2] = 120;
        stats.sampleResult[3] = 90;
        request.statistics = &stats;
        request.sampleEnable = true;
        if (state.range(2) == 160)
            request.graticule = graticule.View();
        if (wedge) {
            skindetail::SetDefaults(record);
            request.overlay = skindetail::SkinWedgeOverlay;
            request.overlayContext = &record;
        }
    }
    void Render() { RenderVectorscope(source.View(), scope.View(), request); }
};

void Run(benchmark::State& state, bool wedge)
{
    ScopeSetup s(state, wedge);
    for (auto _ : state) {
        s.Render();
        benchmark::DoNotOptimize(s.scope.View().pixels);
    }
    std::vector<double> t;
    for (int i = 0; i < 31; ++i) {
        const auto a = std::chrono::steady_clock::now();
        s.Render();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    state.counters["ms"] = MedianOf(t);
}

void BM_Vectorscope(benchmark::State& state) { Run(state, false); }
void BM_VectorscopeSkinWedge(benchmark::State& state) { Run(state, true); }

// The trace alone over every pixel (a world wide enough for a column step of 1), the work ffmpeg's
// vectorscope does per frame.
void BM_VectorscopeTraceEveryPixel(benchmark::State& state)
{
    const Frame source = MakeTestFrame(int32_t(state.range(0)), int32_t(state.range(1)), 1);
    Frame scope(int32_t(state.range(0)), int32_t(state.range(0)) * 3 / 4);
    VectorscopeRequest request;
    const VectorscopeGeometry g =
        VectorscopeGeometryFor(scope.View().width, scope.View().height, request.calibration, request.levels);
    for (auto _ : state)
        benchmark::DoNotOptimize(TraceVectorscope(source.View(), scope.View(), g, request));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (const auto& frame : {std::pair<int, int>{720, 486}, {1920, 1080}})
        for (const auto& world : {std::pair<int, int>{160, 120}, {320, 240}, {640, 480}})
            b->Args({frame.first, frame.second, world.first, world.second});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Vectorscope)->Apply(Sizes);
BENCHMARK(BM_VectorscopeSkinWedge)->Args({720, 486, 160, 120})->Args({1920, 1080, 160, 120})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VectorscopeTraceEveryPixel)->Args({720, 486})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
