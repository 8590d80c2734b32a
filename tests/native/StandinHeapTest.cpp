#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "standin/core/GuardedBlocks.h"
#include "standin/core/Pages.h"
#include "standin/core/StandinHeap.h"
#include "tests/native/StandinCheck.h"

namespace {

TEST(StandinHeap, ResizeMovesTheBlockAndKeepsItsBytes)
{
    StandinHeap heap;
    MemHandle h = heap.NewHandle(8, true);
    ASSERT_NE(h, nullptr);
    std::memcpy(*h, "abcdefgh", 8);
    // The old address is kept only for comparing; the resize frees that block, so reading through
    // it would fault.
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
    // Growing could require a move, which the lock forbids, so the request is refused and the size
    // read back stays 8.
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
    // A request covers one call unless a count is given: the first NewHandle fails and the second
    // works.
    heap.FailNext(StandinFailure::kNewMemHandle);
    EXPECT_EQ(heap.NewHandle(4, false), nullptr);
    MemHandle h = heap.NewHandle(4, false);
    ASSERT_NE(h, nullptr);
    heap.FailNext(StandinFailure::kSetMemHandleSize);
    heap.SetHandleSize(h, 100);
    EXPECT_EQ(heap.HandleSize(h), 4);
    heap.FailNext(StandinFailure::kNewPWorld, 2);
    // Starts at 9 so that the 0 written on failure can be seen; a world that was made has a
    // nonzero id.
    int16_t id = 9;
    const Rect32 r{0, 0, 4, 2};
    EXPECT_NE(heap.NewPWorld(&id, &r), 0);
    EXPECT_EQ(id, 0);
    EXPECT_NE(heap.NewPWorld(&id, &r), 0);
    EXPECT_EQ(heap.NewPWorld(&id, &r), 0);
    EXPECT_NE(id, 0);
    // A failure after calls that succeed: the third world from now is refused, and only it.
    heap.FailNext(StandinFailure::kNewPWorld, 1, 2);
    EXPECT_EQ(heap.NewPWorld(&id, &r), 0);
    EXPECT_EQ(heap.NewPWorld(&id, &r), 0);
    EXPECT_NE(heap.NewPWorld(&id, &r), 0);
    EXPECT_EQ(heap.NewPWorld(&id, &r), 0);
}

TEST(StandinHeap, NewPWorldInvalidatesEveryOldPixMapHandle)
{
    StandinHeap heap;
    int16_t a = 0, b = 0;
    const Rect32 r{0, 0, 3, 2};
    ASSERT_EQ(heap.NewPWorld(&a, &r), 0);
    // This handle belongs to world a, yet making world b below is enough to void it, although a
    // stays alive.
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
    // The source rectangle covers columns 1 and 2 of both rows. Column 1 was never written and
    // shows a new world's 0xFF000000; the rows come top first and without padding.
    EXPECT_EQ(c.pixels, (std::vector<uint32_t>{0xFF000000u, 1, 0xFF000000u, 2}));
}

// The check a test runs after each call: what was left live, and the misuses.
TEST(StandinHeap, CheckFindsWhatACallLeftLive)
{
    StandinHeap heap;
    // The check takes its starting counts here, so it must be built before the allocations it is
    // to find.
    StandinCheck check(heap);
    int16_t id = 0;
    const Rect32 r{0, 0, 4, 4};
    ASSERT_EQ(heap.NewPWorld(&id, &r), 0);
    MemHandle h = heap.NewHandle(12, false);
    void* p = heap.NewPointer(40);
    EXPECT_EQ(heap.LiveHandles(), 1);
    EXPECT_EQ(heap.LivePointers(), 1);
    EXPECT_EQ(heap.WorldCount(), 1);
    const testing::AssertionResult leaked = check.LeftNothing();
    EXPECT_FALSE(leaked);
    EXPECT_NE(std::string(leaked.message()).find("1 world(s) left live"), std::string::npos) << leaked.message();
    EXPECT_NE(std::string(leaked.message()).find("1 pointer(s) left live"), std::string::npos);
    EXPECT_NE(std::string(leaked.message()).find("1 handle(s) left live"), std::string::npos);

    // A handle handed on to be kept (a new parameter record) is not a leak; the rest is released.
    MemHandle kept = heap.NewHandle(8, true);
    // The failed check above made the leak its new starting point, so the next one compares with
    // one handle, one pointer and one world, not with an empty heap.
    heap.DisposeHandle(h);
    heap.DisposePointer(p);
    heap.DisposePWorld(id);
    EXPECT_TRUE(check.LeftNothing(1));
    heap.DisposeHandle(kept);
    EXPECT_TRUE(check.LeftNothing());
    EXPECT_EQ(heap.MisuseCount(), 0);
}

// Each misuse is logged once with the service that met it, counted, and found by the check.
TEST(StandinHeap, MisusesAreLoggedAndCounted)
{
    const Rect32 r{0, 0, 2, 2};
    // Each case must cause exactly one misuse, because the loop below asserts a count of 1.
    // `service` is text the log entry has to contain, which is why two of them are phrases and not
    // plain service names.
    const struct {
        const char* what;
        StandinMisuseKind kind;
        const char* service;
        std::function<void(StandinHeap&)> misuse;
    } cases[] = {
        {"a handle disposed twice", StandinMisuseKind::kHandleDisposedTwice, "DisposeMemHandle",
         [](StandinHeap& heap) {
             MemHandle h = heap.NewHandle(4, true);
             heap.DisposeHandle(h);
             heap.DisposeHandle(h);
         }},
        {"a disposed handle used", StandinMisuseKind::kDisposedHandle, "GetMemHandleSize",
         [](StandinHeap& heap) {
             MemHandle h = heap.NewHandle(4, true);
             heap.DisposeHandle(h);
             EXPECT_EQ(heap.HandleSize(h), 0);
         }},
        {"a disposed handle resized", StandinMisuseKind::kDisposedHandle, "SetMemHandleSize",
         [](StandinHeap& heap) {
             MemHandle h = heap.NewHandle(4, true);
             heap.DisposeHandle(h);
             heap.SetHandleSize(h, 8);
         }},
        {"a handle the heap never gave", StandinMisuseKind::kUnknownHandle, "LockMemHandle",
         [](StandinHeap& heap) {
             // The address has a handle's type but is that of a local variable, so the heap has no
             // record of it.
             char* block = nullptr;
             heap.Lock(&block);
         }},
        {"a master pointer changed by the plug-in", StandinMisuseKind::kMasterPointerChanged, "UnlockMemHandle",
         [](StandinHeap& heap) {
             MemHandle h = heap.NewHandle(16, true);
             *h += 4;
             // Unlock reports the moved pointer. The size query and the disposal that follow must
             // add no entry, or the count would exceed 1.
             heap.Unlock(h);
             EXPECT_EQ(heap.HandleSize(h), 16) << "the heap goes on with the block it knows";
             heap.DisposeHandle(h);
         }},
        {"a disposed handle's master pointer written", StandinMisuseKind::kMasterPointerChanged, "after DisposeMemHandle",
         [](StandinHeap& heap) {
             static char elsewhere[4];
             MemHandle h = heap.NewHandle(4, true);
             heap.DisposeHandle(h);
             *h = elsewhere;
             // No service is given the handle again, so only an audit can notice the write.
             heap.Audit();
             heap.Audit();  // found once
             *h = nullptr;
         }},
        {"a pointer disposed twice", StandinMisuseKind::kPointerDisposedTwice, "DisposeMemPtr",
         [](StandinHeap& heap) {
             void* p = heap.NewPointer(10);
             heap.DisposePointer(p);
             heap.DisposePointer(p);
         }},
        {"a pointer the heap never gave", StandinMisuseKind::kUnknownPointer, "DisposeMemPtr",
         [](StandinHeap& heap) {
             int local = 0;
             heap.DisposePointer(&local);
         }},
        {"a world disposed twice", StandinMisuseKind::kWorldDisposedTwice, "DisposePWorld",
         [r](StandinHeap& heap) {
             int16_t id = 0;
             ASSERT_EQ(heap.NewPWorld(&id, &r), 0);
             heap.DisposePWorld(id);
             heap.DisposePWorld(id);
         }},
        {"a disposed world's PixMap asked for", StandinMisuseKind::kDisposedWorld, "GetPWorldPixMap",
         [r](StandinHeap& heap) {
             int16_t id = 0;
             ASSERT_EQ(heap.NewPWorld(&id, &r), 0);
             heap.DisposePWorld(id);
             EXPECT_EQ(heap.GetPWorldPixMap(id), nullptr);
         }},
        {"a world id never made", StandinMisuseKind::kUnknownWorld, "DisposePWorld",
         [](StandinHeap& heap) { heap.DisposePWorld(0); }},
        {"a PixMap handle drawn after a later NewPWorld", StandinMisuseKind::kStalePixMap, "DrawPixMap",
         [r](StandinHeap& heap) {
             int16_t a = 0, b = 0;
             ASSERT_EQ(heap.NewPWorld(&a, &r), 0);
             PixMapHandle old = heap.GetPWorldPixMap(a);
             ASSERT_EQ(heap.NewPWorld(&b, &r), 0);
             // World a is still live and only its handle is out of date, so the two disposals
             // afterwards log nothing.
             heap.RecordDraw(old, &r, &r);
             heap.DisposePWorld(a);
             heap.DisposePWorld(b);
         }},
        {"a byte written into a block's alignment slack", StandinMisuseKind::kFenceWritten, "DisposeMemPtr",
         [](StandinHeap& heap) {
             // Five bytes are rounded up to eight, which leaves bytes 5 to 7 as fenced slack.
             char* p = static_cast<char*>(heap.NewPointer(5));
             p[5] = 0;  // within the block's 8-byte alignment, so no fault: the fence shows it
             heap.DisposePointer(p);
         }},
        {"a byte written before a world's bottom row", StandinMisuseKind::kFenceWritten, "pixels of world",
         [](StandinHeap& heap) {
             int16_t id = 0;
             const Rect32 odd{0, 0, 3, 1};
             ASSERT_EQ(heap.NewPWorld(&id, &odd), 0);
             // `pixels` points at the bottom row, which is stored first, so the byte before it
             // lies ahead of the whole image, in a fence. Writing there does not fault; the audit
             // finds it.
             ViewOf(heap.GetPWorldPixMap(id)).pixels[-1] = 0;
             heap.Audit();
             heap.DisposePWorld(id);  // found once
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandinHeap heap;
        StandinCheck check(heap);
        c.misuse(heap);
        ASSERT_EQ(heap.MisuseCount(), 1);
        ASSERT_EQ(heap.Misuses().size(), 1u);
        EXPECT_EQ(heap.Misuses()[0].kind, c.kind);
        EXPECT_NE(heap.Misuses()[0].text.find(c.service), std::string::npos) << heap.Misuses()[0].text;
        const testing::AssertionResult found = check.LeftNothing();
        EXPECT_FALSE(found);
        EXPECT_NE(std::string(found.message()).find(heap.Misuses()[0].text), std::string::npos) << found.message();
    }
}

TEST(StandinHeap, MisuseLogKeepsTheLatestAndCountsThemAll)
{
    StandinHeap heap;
    const int32_t n = int32_t(StandinHeap::kMisusesKept) + 3;
    for (int32_t i = 0; i < n; ++i)
        heap.DisposePWorld(int16_t(100 + i));
    EXPECT_EQ(heap.MisuseCount(), n);
    ASSERT_EQ(heap.Misuses().size(), StandinHeap::kMisusesKept);
    // Serials count from 1 and the log drops its oldest entries, so three too many leave number 4
    // at the front.
    EXPECT_EQ(heap.Misuses().front().serial, 4);
    EXPECT_EQ(heap.MisuseTextSince(n - 1), "DisposePWorld: world " + std::to_string(100 + n - 1) + " was never made\n");
    heap.ClearMisuses();
    EXPECT_TRUE(heap.Misuses().empty());
    // Clearing empties the log but not the count, so a starting count taken earlier, as
    // StandinCheck takes one, still holds.
    EXPECT_EQ(heap.MisuseCount(), n);
}

TEST(StandinHeap, WorldIdsAreNotGivenAgain)
{
    StandinHeap heap;
    const Rect32 r{0, 0, 2, 2};
    int16_t a = 0, b = 0;
    ASSERT_EQ(heap.NewPWorld(&a, &r), 0);
    heap.DisposePWorld(a);
    ASSERT_EQ(heap.NewPWorld(&b, &r), 0);
    // If the id were reused, a second disposal of a would release b unnoticed.
    EXPECT_NE(a, b);
    heap.DisposePWorld(b);
}

// Reads and writes that must fault at once: past the end of a block (also one that a resize
// left short), and into a block that was freed, moved or disposed.
void WriteByte(char* p) { *static_cast<volatile char*>(p) = 1; }
// Volatile makes the compiler perform the load although the cases discard the result.
char ReadByte(const char* p) { return *static_cast<const volatile char*>(p); }

TEST(StandinHeapDeathTest, FaultsAtOnce)
{
    // This style runs the test program afresh for each child rather than continuing from a fork,
    // so the parent's threads do not matter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Rect32 r{0, 0, 5, 3};
    const struct {
        const char* what;
        std::function<void(StandinHeap&)> fault;
    } cases[] = {
        {"a write past a shrunk block",
         [](StandinHeap& heap) {
             MemHandle h = heap.NewHandle(64, true);
             heap.SetHandleSize(h, 16);
             // Sixteen is a multiple of eight, so there is no slack and the first byte past the
             // end already faults.
             WriteByte(*h + 16);
         }},
        {"a write past a block whose growth failed",
         [](StandinHeap& heap) {
             MemHandle h = heap.NewHandle(24, true);
             heap.FailNext(StandinFailure::kSetMemHandleSize);
             heap.SetHandleSize(h, 4096);
             // After the refused growth the block still has 24 bytes, so code that assumes 4096
             // faults at the first new one.
             WriteByte(*h + 24);
         }},
        {"a write past a locked block shrunk in place, beyond its fenced slack",
         [](StandinHeap& heap) {
             MemHandle h = heap.NewHandle(32, true);
             heap.Lock(h);
             // A locked block shrinks where it is: bytes 8 to 31 become fenced slack, and the
             // first byte that faults is at the old end, 32.
             heap.SetHandleSize(h, 8);
             WriteByte(*h + 32);
         }},
        {"a write past a pointer's block",
         [](StandinHeap& heap) { WriteByte(static_cast<char*>(heap.NewPointer(40)) + 40); }},
        {"a read of a block kept across a resize",
         [](StandinHeap& heap) {
             MemHandle h = heap.NewHandle(8, true);
             char* kept = *h;
             heap.SetHandleSize(h, 9);
             ReadByte(kept);
         }},
        {"a read of a disposed pointer's block",
         [](StandinHeap& heap) {
             char* p = static_cast<char*>(heap.NewPointer(8));
             heap.DisposePointer(p);
             ReadByte(p);
         }},
        {"a write past a world's top row",
         [r](StandinHeap& heap) {
             int16_t id = 0;
             heap.NewPWorld(&id, &r);
             const PixelMap m = ViewOf(heap.GetPWorldPixMap(id));
             // The top row is stored last, so the end of row 0 is the end of all 60 bytes.
             WriteByte(reinterpret_cast<char*>(m.Row(0) + m.width));
         }},
        {"a read of pixels kept across NewPWorld",
         [r](StandinHeap& heap) {
             int16_t a = 0, b = 0;
             heap.NewPWorld(&a, &r);
             const uint8_t* kept = ViewOf(heap.GetPWorldPixMap(a)).pixels;
             heap.NewPWorld(&b, &r);
             ReadByte(reinterpret_cast<const char*>(kept));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The heap is built inside the statement, so only the child faults and the loop goes on to
        // the next case.
        EXPECT_DEATH(
            {
                StandinHeap heap;
                c.fault(heap);
            },
            "");
    }
}

// The same accesses inside the blocks are fine, so the faults above come from the guard pages.
TEST(StandinHeap, BlocksAreUsableToTheirLastByte)
{
    StandinHeap heap;
    MemHandle h = heap.NewHandle(64, true);
    heap.SetHandleSize(h, 16);
    WriteByte(*h + 15);
    char* p = static_cast<char*>(heap.NewPointer(40));
    WriteByte(p + 39);
    WriteByte(p);
    int16_t id = 0;
    const Rect32 r{0, 0, 5, 3};
    ASSERT_EQ(heap.NewPWorld(&id, &r), 0);
    const PixelMap m = ViewOf(heap.GetPWorldPixMap(id));
    // This and the next write touch the last and the first stored pixel, since rows run bottom up.
    m.Row(0)[m.width - 1] = 1;
    m.Row(m.height - 1)[0] = 1;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(*h) % 8, 0u);
    heap.DisposeHandle(h);
    heap.DisposePointer(p);
    heap.DisposePWorld(id);
    EXPECT_EQ(heap.MisuseCount(), 0);
}

// Retired reservations stay until they hold more than the quarantine, then the oldest go.
TEST(GuardedBlocks, QuarantineGivesTheOldestBack)
{
    // Three pages rounded up to the reservation granularity: with 4 KiB pages and 64 KiB
    // granularity, 12288 becomes 65536.
    const size_t one = (PageBytes() * 3 + ReserveGranularity() - 1) / ReserveGranularity() * ReserveGranularity();
    GuardedBlocks blocks(2 * one);
    GuardedBlock b[3];
    for (GuardedBlock& block : b)
        block = blocks.Allocate(100, 8);
    blocks.Retire(b[0]);
    blocks.Retire(b[1]);
    // Two reservations fill the limit exactly, and nothing is given back until it is exceeded.
    EXPECT_EQ(blocks.QuarantinedBytes(), 2 * one);
    // Retire also clears the caller's GuardedBlock, so the old address is not left in it.
    EXPECT_EQ(b[0].bytes, nullptr);
    blocks.Retire(b[2]);
    // The third makes 3 * one, so the first goes and the total returns to 2 * one.
    EXPECT_EQ(blocks.QuarantinedBytes(), 2 * one);
}

}  // namespace
