// A dialog world re-made at a new size over the stand-in host's worlds, and the scopes' fade-in.
#include <gtest/gtest.h>

#include "standin/core/StandinHeap.h"
#include "ui/FloatingWorlds.h"

namespace {

class RemakeWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        heap.Install();
        worlds = StandinHeap::WorldServices();
        // A fatal failure in SetUp keeps the test body from running without a world.
        ASSERT_EQ(worlds.newWorld(&id, kDocked), 0);
        map = worlds.getWorldPixMap(id);
    }
    static constexpr Rect32 kDocked = {0, 0, 160, 120};
    static constexpr Rect32 kLarge = {0, 0, 320, 240};
    StandinHeap heap;
    HostWorlds worlds{};
    int16_t id = 0;
    PixMapHandle map = nullptr;
};

TEST_F(RemakeWorldTest, TheSameSizeKeepsTheWorldEvenWithAReissuedHandle)
{
    int16_t other = 0;
    ASSERT_EQ(worlds.newWorld(&other, kLarge), 0);  // re-issues every PixMap handle
    const int16_t before = id;
    EXPECT_EQ(RemakeWorld(worlds, &id, &map, kDocked), WorldRemake::kKept);
    EXPECT_EQ(id, before);
    // The handle taken in SetUp is out of date by now, so RemakeWorld has to fetch it again even
    // when it keeps the world.
    EXPECT_EQ(map, worlds.getWorldPixMap(id)) << "the current handle";
    EXPECT_EQ(heap.WorldCount(), 2);
}

TEST_F(RemakeWorldTest, ANewSizeDisposesAndMakesTheWorld)
{
    const int16_t before = id;
    EXPECT_EQ(RemakeWorld(worlds, &id, &map, kLarge), WorldRemake::kRemade);
    EXPECT_NE(id, before);
    // One world, not two: the old one was disposed and not left behind.
    EXPECT_EQ(heap.WorldCount(), 1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ((*map)->bounds.right, 320);
    EXPECT_EQ((*map)->bounds.bottom, 240);
    EXPECT_EQ(heap.MisuseCount(), 0);
}

TEST_F(RemakeWorldTest, AFailedWorldLeavesNoIdAndNoMapAndIsMadeAtTheNextSize)
{
    // The old world is gone before the new one is asked for, so a failure leaves none at all.
    // Clearing the id and the map is what keeps the next call from disposing or using the dead
    // world.
    heap.FailNext(StandinFailure::kNewPWorld);
    EXPECT_EQ(RemakeWorld(worlds, &id, &map, kLarge), WorldRemake::kFailed);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(heap.WorldCount(), 0) << "the old world is disposed";
    // This is the size the first world had, yet the answer must be a new world, because there is
    // none to keep.
    EXPECT_EQ(RemakeWorld(worlds, &id, &map, kDocked), WorldRemake::kRemade) << "id 0 never counts as kept";
    EXPECT_NE(id, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ((*map)->bounds.right, 160);
    EXPECT_EQ(heap.MisuseCount(), 0) << "no dispose of id 0, no use of the old world";
}

TEST(ScopeFade, FromSwitchOnToFullInThreeRenders)
{
    // The scale doubles at each step, from 0x2000 to full at 0x10000 in three. The step that
    // reaches full clears the flag but still returns true, so the full picture gets its render
    // too.
    uint8_t fading = 1;
    int32_t scale = 0x2000;
    const int32_t expected[] = {0x4000, 0x8000, 0x10000};
    for (int32_t e : expected) {
        EXPECT_TRUE(StepScopeFade(&fading, &scale));
        EXPECT_EQ(scale, e);
    }
    EXPECT_EQ(fading, 0);
    EXPECT_FALSE(StepScopeFade(&fading, &scale)) << "no render once the fade is over";
    EXPECT_EQ(scale, 0x10000);

    // A scale that would pass full stops at exactly full.
    fading = 1;
    // Doubling gives 0x18000, which is held to 0x10000 and ends the fade in one step.
    scale = 0xC000;
    EXPECT_TRUE(StepScopeFade(&fading, &scale));
    EXPECT_EQ(scale, 0x10000);
    EXPECT_EQ(fading, 0);
}

}  // namespace
