// The stand-in PREMINFO.DLL through its ordinal imports, as a plug-in reaches it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "host/win32/PremInfo.h"
#include "standin/core/StandinHeap.h"
#include "standin/preminfo/StandinControl.h"

namespace {

TEST(StandinServices, HandlesMoveOnResizeAndFailuresCanBeInjected)
{
    MemHandle h = NewMemHandleClear(6);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::memcmp(*h, "\0\0\0\0\0\0", 6), 0);
    std::memcpy(*h, "abcdef", 6);
    char* before = *h;
    SetMemHandleSize(h, 600);
    EXPECT_NE(*h, before);
    EXPECT_EQ(GetMemHandleSize(h), 600);
    EXPECT_EQ(std::memcmp(*h, "abcdef", 6), 0);
    StandinHeapInstance()->FailNext(StandinFailure::kSetMemHandleSize);
    SetMemHandleSize(h, 700);
    EXPECT_EQ(GetMemHandleSize(h), 600);
    StandinHeapInstance()->FailNext(StandinFailure::kNewMemHandle);
    EXPECT_EQ(NewMemHandle(4), nullptr);
    DisposeMemHandle(h);
}

TEST(StandinServices, PixMapHandlesDieAtTheNextNewPWorld)
{
    int16_t a = 0, b = 0;
    const RECT r = {0, 0, 5, 4};
    ASSERT_EQ(NewPWorld(&a, &r), 0);
    PixMapHandle pm = GetPWorldPixMap(a);
    ASSERT_EQ(ViewOf(pm).width, 5);
    ASSERT_EQ(NewPWorld(&b, &r), 0);
    EXPECT_TRUE(ViewOf(pm).Empty());
    EXPECT_EQ(ViewOf(GetPWorldPixMap(a)).height, 4);
    StandinHeapInstance()->FailNext(StandinFailure::kNewPWorld);
    int16_t c = 5;
    EXPECT_NE(NewPWorld(&c, &r), 0);
    EXPECT_EQ(c, 0);

    // DrawPixMap draws and is recorded with its rectangles and pixels.
    ViewOf(GetPWorldPixMap(a)).Row(0)[0] = 0xFF102030u;
    StandinHeapInstance()->ClearDraws();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(10, 10, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bmp);
    const RECT src = {0, 0, 1, 1}, dst = {2, 2, 4, 4};
    DrawPixMap(GetPWorldPixMap(a), dc, &src, &dst);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0x10, 0x20, 0x30));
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
    auto get = reinterpret_cast<GetClipMarkerProc>(reinterpret_cast<void*>(GetProcAddress(m, "GetClipMarker")));
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get(7, 2, 30), -1);
    StandinSetClipMarker(12, 300);
    EXPECT_EQ(get(7, 2, 30), 12);
    EXPECT_EQ(get(7, 0, 18), 300);
    StandinSetClipMarker(-1, -1);
}

}  // namespace
