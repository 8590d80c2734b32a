// The portable roads of xFilter over the stand-in heap: the compact read of a stored record, and
// the noise reduction's host render with its two neighbour worlds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/noise/NoiseHostRender.h"
#include "filters/noise/NoiseRecord.h"
#include "filters/noise/NoiseReduction.h"
#include "host/PluginDefinition.h"
#include "standin/core/StandinHeap.h"
#include "tests/native/StandinCheck.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

// Positions are kept in the order of the calls, so a test can check which neighbour was fetched
// first. fill is the pixel value written to each target.
struct Fetched {
    std::vector<int32_t> positions;
    uint32_t fill = 0;
};

// The host's frame fetch: remembers the position and fills the target with one grey per frame.
void FakeFetch(void* context, int32_t framePos, PixMapHandle target, const Rect32&)
{
    auto* f = static_cast<Fetched*>(context);
    f->positions.push_back(framePos);
    const PixelMap m = ViewOf(target);
    for (int32_t y = 0; y < m.height; ++y)
        for (int32_t x = 0; x < m.width; ++x)
            m.Row(y)[x] = f->fill;
}

// The two service tables are members, so they are taken before SetUp installs the heap; calls
// through them come later, from the test bodies.
class HostRoads : public testing::Test {
protected:
    void SetUp() override { heap.Install(); }
    StandinHeap heap;
    const HostMemory memory = StandinHeap::Services();
    const HostWorlds worlds = StandinHeap::WorldServices();
};

// Follows a stored record from its handle through readStored to renderHook. Without a handle
// RenderSelector returns 1 and runs no hook, so the destination keeps its 9.
TEST_F(HostRoads, CompactRenderReadsWhatTheHandleHolds)
{
    // Static because a lambda without captures can't use an ordinary local variable.
    static int32_t seenSize;
    CompactRender compact{};
    compact.recordSize = 12;
    compact.readStored = [](const uint8_t* stored, int32_t storedSize, uint8_t* record) {
        seenSize = storedSize;
        // Copies as many bytes as it is told to, so the size has to be held to the record's 12
        // beforehand. A stored size of 40 passed on unchanged would write past the record.
        std::memcpy(record, stored, size_t(storedSize));
    };
    compact.renderHook = [](const uint8_t* record, const PixelMap&, const PixelMap& dst, bool preview) {
        // Byte 4 lies within the shorter stored record of 6 bytes as well. A preview call would
        // add 0x100, and the result would be 0x155 and not 0x55.
        dst.Row(0)[0] = record[4] | (preview ? 0x100u : 0u);
    };
    const PluginRender render = {nullptr, compact};
    TestPixelMap src(1, 1, 7), dst(1, 1, 9);
    ClipView clip;
    clip.pmSource = src.Handle();
    clip.pmDest = dst.Handle();
    const HostCall call = {memory, worlds, clip};
    // Set up before the handles are made, so that the check at the end covers the whole loop.
    StandinCheck check(heap);

    EXPECT_EQ(RenderSelector(render, call), 1) << "no parameter handle";
    EXPECT_EQ(dst.At(0, 0), 9u) << "the destination is left alone";

    // A shorter stored record is read as far as it goes; a longer one as the record's size.
    for (int32_t stored : {6, 40}) {
        MemHandle h = memory.newHandleClear(stored);
        (*h)[4] = 0x55;
        clip.hParams = h;
        const HostCall withRecord = {memory, worlds, clip};
        EXPECT_EQ(RenderSelector(render, withRecord), 0);
        EXPECT_EQ(seenSize, stored < 12 ? stored : 12);
        EXPECT_EQ(dst.At(0, 0), 0x55u) << "host renders run the hook with preview 0";
        // The handle belongs to the test, not to RenderSelector, and must go before the final
        // check.
        memory.disposeHandle(h);
    }
    EXPECT_TRUE(check.LeftNothing());
}

// The neighbours lie one step before and after the current position, and the earlier one is
// fetched first. With a time base the step is unitsPerFrame: 2002 - 1001 = 1001 and 2002 + 1001 =
// 3003. Without one it is 1.
TEST_F(HostRoads, NoiseHostRenderFetchesBothNeighboursIntoWorldsItDisposes)
{
    NoiseReductionParams p{};
    noise::InitParams(p);
    TestPixelMap src(4, 2, Px(20, 20, 20)), dst(4, 2, 0);
    Fetched fetched;
    // The same grey as the source, so the average is (20 + 20 + 20) / 3 = 20. The destination
    // starts at 0, which shows that the render wrote it.
    fetched.fill = Px(20, 20, 20);
    const struct {
        int16_t hostVersion;
        bool timeInfo;
        int32_t unitsPerFrame, currentPos;
        std::vector<int32_t> positions;
    } cases[] = {
        {4, false, 1, 3, {2, 4}},
        {5, true, 1001, 2002, {1001, 3003}},
        {6, false, 1, 2002, {2001, 2003}},  // a host without a time base steps by one unit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostVersion);
        ClipView clip;
        clip.pmSource = src.Handle();
        clip.pmDest = dst.Handle();
        clip.hostVersion = c.hostVersion;
        clip.hasTimeInfo = c.timeInfo;
        clip.unitsPerFrame = c.unitsPerFrame;
        clip.currentPos = c.currentPos;
        clip.fetchFrame = FakeFetch;
        clip.fetchContext = &fetched;
        // Cleared for each case, as the fetch keeps appending to the same list.
        fetched.positions.clear();
        StandinCheck check(heap);
        noise::HostRender({memory, worlds, clip}, reinterpret_cast<const uint8_t*>(&p), src.View(), dst.View());
        EXPECT_EQ(fetched.positions, c.positions);
        EXPECT_TRUE(check.LeftNothing()) << "both worlds disposed";
        EXPECT_EQ(dst.At(0, 0), Px(20, 20, 20)) << "a frame averaged with equal neighbours stays as it is";
    }
}

// If a neighbour's world can't be made, the source stands in for that neighbour, and averaging 30
// with itself leaves 30. The render thus still fills the destination instead of giving up.
TEST_F(HostRoads, NoiseHostRenderWithoutWorldsReadsTheSourceInstead)
{
    NoiseReductionParams p{};
    noise::InitParams(p);
    TestPixelMap src(2, 2, Px(30, 30, 30)), dst(2, 2, 0);
    Fetched fetched;
    ClipView clip;
    clip.pmSource = src.Handle();
    clip.pmDest = dst.Handle();
    clip.hostVersion = 4;
    clip.currentPos = 1;
    clip.fetchFrame = FakeFetch;
    clip.fetchContext = &fetched;
    // Two failures, one for each neighbour's world.
    heap.FailNext(StandinFailure::kNewPWorld, 2);
    noise::HostRender({memory, worlds, clip}, reinterpret_cast<const uint8_t*>(&p), src.View(), dst.View());
    EXPECT_TRUE(fetched.positions.empty()) << "nothing is fetched into a world that does not exist";
    EXPECT_EQ(dst.At(1, 1), Px(30, 30, 30));
}

}  // namespace
