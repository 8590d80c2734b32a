// The host's render of a stored record through the strict stand-in heap: missing and short
// records, upgrades without stamping, and the curve tables rebuilt only when the values changed.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "filters/adjust/AdjustRender.h"
#include "filters/adjust/CurveTables.h"
#include "standin/core/Frame.h"
#include "standin/core/StandinHeap.h"
#include "tests/native/StandinCheck.h"

namespace adjust {
namespace {

class AdjustRenderClip : public testing::Test {
protected:
    void SetUp() override
    {
        heap_.Install();
        src_ = MakeTestFrame(16, 8, 0);
        dst_ = Frame(16, 8, 0x01020304u);
    }

    AdjustParams NewRecord()
    {
        AdjustParams p;
        std::memset(&p, 0, sizeof p);
        InitParams(p);
        return p;
    }
    MemHandle Store(const AdjustParams& p, int32_t size)
    {
        MemHandle h = heap_.NewHandle(size, true);
        std::memcpy(*h, &p, size_t(size < kParamsSize ? size : kParamsSize));
        return h;
    }
    // A render, which leaves no block live on the heap and misuses nothing.
    int16_t Render(MemHandle h)
    {
        StandinCheck check(heap_);
        const int16_t result = RenderClip(mem_, h, src_.View(), dst_.View());
        EXPECT_TRUE(check.LeftNothing());
        return result;
    }
    const AdjustParams& Stored(MemHandle h) { return *reinterpret_cast<const AdjustParams*>(*h); }
    Frame Expected(const AdjustParams& p)
    {
        Frame out(16, 8, 0);
        AdjustFrame(src_.View(), out.View(), p, nullptr, p.view.levelsWhite, p.view.levelsBlack, p.view.levelsBlackIre);
        return out;
    }

    StandinHeap heap_;
    HostMemory mem_ = StandinHeap::Services();
    Frame src_, dst_;
};

TEST_F(AdjustRenderClip, NoUsableRecordRendersNothing)
{
    const Frame untouched = dst_;
    EXPECT_EQ(Render(nullptr), 1);
    AdjustParams p = NewRecord();
    p.red.gain = 150;
    const struct {
        int32_t version, size;
        bool failResize;
    } cases[] = {
        {262, 3, false},     // no room for a version
        {262, 4000, false},  // says 262 but is short: nothing is read past the block
        {262, 4621, false},
        {261, 4400, true},   // the upgrade's resize fails
    };
    for (const auto& c : cases) {
        p.version = c.version;
        MemHandle h = Store(p, c.size);
        if (c.failResize)
            heap_.FailNext(StandinFailure::kSetMemHandleSize);
        EXPECT_EQ(Render(h), 1) << c.size;
        EXPECT_EQ(heap_.HandleSize(h), c.size);
        EXPECT_TRUE(dst_ == untouched) << c.size;
    }
}

TEST_F(AdjustRenderClip, ChangedValuesRebuildTheTablesInTheHostBlock)
{
    AdjustParams p = NewRecord();
    p.rgb.gamma = 150, p.saturation = 120, p.hue = 300;  // snapshot still of the defaults
    MemHandle h = Store(p, kParamsSize);
    ASSERT_EQ(Render(h), 0);
    AdjustParams built = p;
    BuildCurveTables(built, 255, 0, 0);
    SnapshotAdjustParams(built);
    EXPECT_EQ(std::memcmp(&Stored(h), &built, sizeof built), 0) << "tables and snapshot rebuilt in place";
    EXPECT_TRUE(dst_ == Expected(built));
}

TEST_F(AdjustRenderClip, MatchingSnapshotKeepsTheStoredTables)
{
    // A table that the values would not give: it stays, because the snapshot matches. Changing
    // only the levels does not count as a change either.
    AdjustParams p = NewRecord();
    p.curveTables[kCurveRgb][200] = 10;
    p.view.levelsWhite = 200;
    MemHandle h = Store(p, kParamsSize);
    ASSERT_EQ(Render(h), 0);
    EXPECT_EQ(+Stored(h).curveTables[kCurveRgb][200], 10);
    EXPECT_TRUE(dst_ == Expected(p));
}

TEST_F(AdjustRenderClip, OlderAndNewerRecordsAreUpgradedWithoutStamping)
{
    const struct {
        int32_t version, size;
    } cases[] = {{261, 4568}, {260, 4556}, {263, 5000}};
    for (const auto& c : cases) {
        AdjustParams p = NewRecord();
        p.version = c.version;
        p.green.pedestal = 5;
        MemHandle h = Store(p, c.size);
        ASSERT_EQ(Render(h), 0) << c.version;
        EXPECT_EQ(heap_.HandleSize(h), kParamsSize);
        EXPECT_EQ(+Stored(h).version, c.version) << "upgraded again at the next render";
        EXPECT_EQ(+Stored(h).view.levelsWhite, 255);
        EXPECT_FALSE(CurveValuesChanged(Stored(h)));
        EXPECT_TRUE(dst_ == Expected(Stored(h)));
        ASSERT_EQ(Render(h), 0);
        EXPECT_EQ(+Stored(h).version, c.version);
    }
}

}  // namespace
}  // namespace adjust
