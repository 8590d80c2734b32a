#include <gtest/gtest.h>

#include <cstring>

#include "standin/core/StandinHeap.h"

namespace {

TEST(StandinHeap, ResizeMovesTheBlockAndKeepsItsBytes)
{
    StandinHeap heap;
    MemHandle h = heap.NewHandle(8, true);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "abcdefgh", 8);
    char* before = *h;
    heap.SetHandleSize(h, 16);
    EXPECT_NE(*h, before);
    EXPECT_EQ(heap.HandleSize(h), 16);
    EXPECT_EQ(std::memcmp(*h, "abcdefgh", 8), 0);
    heap.SetHandleSize(h, 4);
    EXPECT_EQ(heap.HandleSize(h), 4);
    EXPECT_EQ(std::memcmp(*h, "abcd", 4), 0);
    heap.DisposeHandle(h);
    EXPECT_EQ(heap.LiveHandles(), 0);
}

TEST(StandinHeap, LockedBlockDoesNotMove)
{
    StandinHeap heap;
    MemHandle h = heap.NewHandle(8, true);
    heap.Lock(h);
    char* before = *h;
    heap.SetHandleSize(h, 64);
    EXPECT_EQ(*h, before);
    EXPECT_EQ(heap.HandleSize(h), 8);
    heap.Unlock(h);
    heap.SetHandleSize(h, 64);
    EXPECT_EQ(heap.HandleSize(h), 64);
}

TEST(StandinHeap, InjectedFailures)
{
    StandinHeap heap;
    heap.FailNext(StandinFailure::kNewMemHandle);
    EXPECT_EQ(heap.NewHandle(4, false), nullptr);
    MemHandle h = heap.NewHandle(4, false);
    ASSERT_NE(h, nullptr);
    heap.FailNext(StandinFailure::kSetMemHandleSize);
    heap.SetHandleSize(h, 100);
    EXPECT_EQ(heap.HandleSize(h), 4);
    heap.FailNext(StandinFailure::kNewPWorld, 2);
    int16_t id = 9;
    const Rect32 r{0, 0, 4, 2};
    EXPECT_NE(heap.NewPWorld(&id, &r), 0);
    EXPECT_EQ(id, 0);
    EXPECT_NE(heap.NewPWorld(&id, &r), 0);
    EXPECT_EQ(heap.NewPWorld(&id, &r), 0);
    EXPECT_NE(id, 0);
}

TEST(StandinHeap, NewPWorldInvalidatesEveryOldPixMapHandle)
{
    StandinHeap heap;
    int16_t a = 0, b = 0;
    const Rect32 r{0, 0, 3, 2};
    ASSERT_EQ(heap.NewPWorld(&a, &r), 0);
    PixMapHandle old = heap.GetPWorldPixMap(a);
    ViewOf(old).Row(0)[1] = 0x11223344u;
    ASSERT_EQ(heap.NewPWorld(&b, &r), 0);
    // The stale handle leads nowhere; the fresh one has the world's pixels, moved.
    EXPECT_TRUE(ViewOf(old).Empty());
    PixelMap fresh = ViewOf(heap.GetPWorldPixMap(a));
    ASSERT_EQ(fresh.width, 3);
    ASSERT_EQ(fresh.height, 2);
    EXPECT_EQ(fresh.Row(0)[1], 0x11223344u);
    heap.DisposePWorld(a);
    EXPECT_EQ(heap.GetPWorldPixMap(a), nullptr);
    EXPECT_EQ(heap.WorldCount(), 1);
}

TEST(StandinHeap, RecordsDrawsWithTheirSourcePixels)
{
    StandinHeap heap;
    int16_t id = 0;
    const Rect32 r{0, 0, 3, 2};
    ASSERT_EQ(heap.NewPWorld(&id, &r), 0);
    PixelMap m = ViewOf(heap.GetPWorldPixMap(id));
    m.Row(0)[2] = 1;
    m.Row(1)[2] = 2;
    const Rect32 src{1, 0, 3, 2}, dst{10, 10, 20, 20};
    heap.RecordDraw(heap.GetPWorldPixMap(id), &src, &dst);
    ASSERT_EQ(heap.Draws().size(), 1u);
    const StandinDrawCall& c = heap.Draws()[0];
    EXPECT_EQ(c.width, 2);
    EXPECT_EQ(c.height, 2);
    EXPECT_EQ(c.destination.right, 20);
    EXPECT_EQ(c.pixels, (std::vector<uint32_t>{0xFF000000u, 1, 0xFF000000u, 2}));
}

}  // namespace
