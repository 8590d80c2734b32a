// The stand-in PREMINFO.DLL through its ordinal imports, as a plug-in reaches it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/win32/PremInfo.h"
#include "standin/core/StandinHeap.h"
#include "standin/host/ClipHost.h"
#include "standin/preminfo/StandinControl.h"
#include "tests/wine/PluginPath.h"

namespace {

TEST(StandinServices, HandlesMoveOnResizeAndFailuresCanBeInjected)
{
    MemHandle h = NewMemHandleClear(6);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::memcmp(*h, "\0\0\0\0\0\0", 6), 0);
    std::memcpy(*h, "abcdef", 6);
    // The address of the block, not of the handle. Growing it from 6 to 600 bytes must move the
    // block, so a pointer kept across a resize goes stale while h stays good.
    char* before = *h;
    SetMemHandleSize(h, 600);
    EXPECT_NE(*h, before);
    EXPECT_EQ(GetMemHandleSize(h), 600);
    EXPECT_EQ(std::memcmp(*h, "abcdef", 6), 0);
    // SetMemHandleSize is called here without looking at a result, so the unchanged size of 600 is
    // what shows the failure.
    StandinHeapInstance()->FailNext(StandinFailure::kSetMemHandleSize);
    SetMemHandleSize(h, 700);
    EXPECT_EQ(GetMemHandleSize(h), 600);
    StandinHeapInstance()->FailNext(StandinFailure::kNewMemHandle);
    EXPECT_EQ(NewMemHandle(4), nullptr);
    DisposeMemHandle(h);
}

// A pixel map handle is good only until the next NewPWorld. The world itself lives on, and asking
// for its pixel map again gives a usable view.
TEST(StandinServices, PixMapHandlesDieAtTheNextNewPWorld)
{
    int16_t a = 0, b = 0;
    // RECT lists left, top, right, bottom, so the world is 5 wide and 4 high.
    const RECT r = {0, 0, 5, 4};
    ASSERT_EQ(NewPWorld(&a, &r), 0);
    PixMapHandle pm = GetPWorldPixMap(a);
    ASSERT_EQ(ViewOf(pm).width, 5);
    ASSERT_EQ(NewPWorld(&b, &r), 0);
    EXPECT_TRUE(ViewOf(pm).Empty());
    EXPECT_EQ(ViewOf(GetPWorldPixMap(a)).height, 4);
    StandinHeapInstance()->FailNext(StandinFailure::kNewPWorld);
    // Starts at 5 so that the 0 expected below must have been written by the failing call.
    int16_t c = 5;
    EXPECT_NE(NewPWorld(&c, &r), 0);
    EXPECT_EQ(c, 0);

    // DrawPixMap draws and is recorded with its rectangles and pixels.
    ViewOf(GetPWorldPixMap(a)).Row(0)[0] = 0xFF102030u;
    // Draws accumulate in the heap, so the log is emptied for the count of one below.
    StandinHeapInstance()->ClearDraws();
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory DC holds a one-pixel monochrome bitmap; this 32-bit one gives the draw room and
    // keeps its colour exact.
    HBITMAP bmp = CreateBitmap(10, 10, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    const RECT src = {0, 0, 1, 1}, dst = {2, 2, 4, 4};
    DrawPixMap(GetPWorldPixMap(a), dc, &src, &dst);
    // The single source pixel is stretched over (2,2) to (3,3), so this is the last pixel covered.
    // 0xFF102030 holds red 0x10, green 0x20 and blue 0x30.
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0x10, 0x20, 0x30));
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ASSERT_EQ(StandinHeapInstance()->Draws().size(), 1u);
    EXPECT_EQ(StandinHeapInstance()->Draws()[0].pixels, std::vector<uint32_t>{0xFF102030u});
    EXPECT_EQ(StandinHeapInstance()->Draws()[0].destination.right, 4);
    DisposePWorld(a);
    DisposePWorld(b);
}

TEST(StandinServices, ClipMarkerByName)
{
    HMODULE m = GetModuleHandleA("PREMINFO.DLL");
    ASSERT_NE(m, nullptr);
    // The cast through void* avoids GCC's warning about unrelated function types.
    auto get = reinterpret_cast<GetClipMarkerProc>(reinterpret_cast<void*>(GetProcAddress(m, "GetClipMarker")));
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(7, 2, 30), -1);
    StandinSetClipMarker(12, 300);
    EXPECT_EQ(get(7, 2, 30), 12);
    EXPECT_EQ(get(7, 0, 18), 300);
    // The markers outlive the test, so they are set back to -1, the answer expected before they
    // were set.
    StandinSetClipMarker(-1, -1);
}

// The counts and the misuse log as the control exports give them.
TEST(StandinServices, CountsAndMisuseLogThroughTheControls)
{
    // The counters cover the whole process, so the checks compare with this starting point instead
    // of fixed numbers.
    StandinCounts before;
    StandinGetCounts(&before);
    void* p = NewMemPtr(24);
    StandinCounts now;
    StandinGetCounts(&now);
    EXPECT_EQ(now.livePointers, before.livePointers + 1);
    DisposeMemPtr(p);
    // The second disposal is the deliberate misuse: the live count must drop just once and the log
    // must gain one entry.
    DisposeMemPtr(p);
    StandinGetCounts(&now);
    EXPECT_EQ(now.livePointers, before.livePointers);
    ASSERT_EQ(now.misuses, before.misuses + 1);

    char text[200];
    // The count from before the misuse is the index of the new entry.
    const int32_t length = StandinMisuseLog(before.misuses, text, sizeof text);
    EXPECT_EQ(length, int32_t(std::strlen(text)));
    EXPECT_EQ(std::string(text).rfind("DisposeMemPtr: pointer ", 0), 0u) << text;
    char cut[5];
    // The full length is returned even when the text is cut: five bytes hold "Disp" and the
    // terminator.
    EXPECT_EQ(StandinMisuseLog(before.misuses, cut, sizeof cut), length);
    EXPECT_STREQ(cut, "Disp");
    // One past the last entry gives length 0.
    EXPECT_EQ(StandinMisuseLog(now.misuses, text, sizeof text), 0);
}

// What each call of a filter leaves behind is reported by the clip host, naming the call; a
// handle the filter stores as the clip's record is the host's to keep.
TEST(StandinServices, ClipHostReportsWhatEachCallLeftBehind)
{
    ClipHost host;
    std::string error;
    ASSERT_TRUE(host.Load(PluginFilePath("FaultyFilter"), error)) << error;
    // The reports are matched as prefixes because the misuse texts go on with a value that differs
    // from run to run.
    const struct {
        int16_t selector;
        const char* report;  // null: nothing left behind
    } cases[] = {
        {0, nullptr},
        {10, "selector 10: 1 world(s) left live"},
        {11, "selector 11: 1 handle(s) left live"},
        {12, "selector 12: 1 pointer(s) left live"},
        {13, "selector 13: 1 misuse(s):\nDisposeMemHandle: handle "},
        {14, "selector 14: 1 misuse(s):\nDisposePWorld: world "},
        {15, "selector 15: 1 misuse(s):\nDisposeMemPtr: pointer "},
        {16, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        host.Call(c.selector);
        // Taking the faults also clears them, so each selector answers for itself alone.
        const std::vector<std::string> faults = host.TakeHostFaults();
        if (c.report == nullptr) {
            // The message is evaluated only when the check fails, so faults[0] exists whenever it
            // is read.
            EXPECT_TRUE(faults.empty()) << faults[0];
            continue;
        }
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].rfind(c.report, 0), 0u) << faults[0];
    }
    EXPECT_NE(host.Params(), nullptr) << "the record selector 16 made";
}

}  // namespace
