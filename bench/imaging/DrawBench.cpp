// Anti-aliased drawing into a 720 x 480 frame, and the composite gamut test over a frame's pixels.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "host/CircleAA.h"
#include "host/DrawAA.h"
#include "host/VideoLevels.h"
#include "standin/core/Frame.h"

namespace {

struct Canvas {
    Frame frame{720, 480, 0};
    ColorRamp ramp;
    Canvas()
    {
        SetDrawTarget(frame.Handle());
        const Color16 pen = {0xC800, 0xFF00, 0x6400};
        SetPenColor(&pen);
        BuildColorRamp(&ramp);
    }
};

// Lines between random points of the frame (average length about 300 pixels).
void BM_DrawLineAA(benchmark::State& state)
{
    Canvas c;
    std::mt19937 rng(1);
    std::vector<int32_t> ends(4096);
    for (size_t i = 0; i < ends.size(); i += 2) {
        ends[i] = static_cast<int32_t>(rng() % 720);
        ends[i + 1] = static_cast<int32_t>(rng() % 480);
    }
    size_t n = 0;
    for (auto _ : state) {
        DrawLineAA(ends[n], ends[n + 1], ends[n + 2], ends[n + 3], &c.ramp);
        n = (n + 4) % (ends.size() - 4);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawLineAA);

// The vectorscope's graticule circle (argument 0): radius 200 in the middle of the frame; and
// (argument 1) a 30-degree arc of it, as a colour target box draws.
void BM_DrawFigureAA(benchmark::State& state)
{
    Canvas c;
    const Rect32 rect = {160, 40, 560, 440};
    const bool arc = state.range(0) == 1;
    for (auto _ : state) {
        if (arc)
            DrawArcAA(&rect, 100, 130, &c.ramp);
        else
            DrawCircleAA(&rect, &c.ramp);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawFigureAA)->Arg(0)->Arg(1);

// The gamut mask's per-pixel test over the stand-in test clip's frame.
void BM_IsCompositeOutOfRange(benchmark::State& state)
{
    const Frame frame = MakeTestFrame(720, 480, 3);
    const std::vector<uint32_t>& px = frame.Stored();
    for (auto _ : state) {
        int out = 0;
        for (uint32_t p : px)
            out += IsCompositeOutOfRange(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                         static_cast<uint8_t>(p), 110, -25, 255, 0, 0);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(px.size()));
}
BENCHMARK(BM_IsCompositeOutOfRange);

}  // namespace

BENCHMARK_MAIN();
