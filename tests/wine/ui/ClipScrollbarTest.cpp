// The frame scrollbar 9 of a window, set up from host records of versions 4 and 5 through the
// stand-in PREMINFO.DLL's GetClipMarker, and a thumb dragged past frame 32767.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/win32/ClipScrollbar.h"
#include "standin/preminfo/StandinControl.h"

namespace {

// A host record of either layout, with its clip data block (clipRef at byte 6) and time base.
struct TestClip {
    explicit TestClip(int16_t version)
    {
        std::memset(&record, 0, sizeof record);
        record.hostVersion = version;
        std::memset(clipBlock, 0, sizeof clipBlock);
        clipBlock[6] = 7;
        clipData = clipBlock;
        record.clipData = &clipData;
        if (version >= 5)
            record.v5.timeInfo = &time;
        recordPointer = &record;
    }
    ClipHandle Handle() { return &recordPointer; }

    HostClipRecord record;
    HostClipRecord* recordPointer;
    TimeInfo time{};
    char clipBlock[8];
    char* clipData;
};

// What the owner of the bar did with each scroll message: it steps the bar as a settings dialog
// does, over the 32-bit state of the bar.
std::vector<int32_t> gMoves;
std::vector<uint32_t> gScrollWords;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kClipScrollbarId) {
        gScrollWords.push_back(uint32_t(wParam));
        int32_t next = 0;
        if (StepClipScrollPosition(LOWORD(wParam), ReadClipScrollbar(hwnd), 25, &next)) {
            SendDlgItemMessageA(hwnd, kClipScrollbarId, SBM_SETPOS, next, TRUE);
            gMoves.push_back(next);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ClipScrollbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ClipScrollbarOwner";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, "ClipScrollbarOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400,
                                200, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(owner, nullptr);
        bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10, 324, 16, owner,
                              reinterpret_cast<HMENU>(kClipScrollbarId), wc.hInstance, nullptr);
        ASSERT_NE(bar, nullptr);
        StandinSetClipMarker(-1, -1);
        gMoves.clear();
        gScrollWords.clear();
    }
    void TearDown() override
    {
        StandinSetClipMarker(-1, -1);
        DestroyWindow(owner);
    }
    SCROLLINFO Info()
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(bar, SB_CTL, &info);
        return info;
    }
    HWND owner = nullptr;
    HWND bar = nullptr;
};

TEST_F(ClipScrollbarTest, Version4WithoutMarker)
{
    TestClip clip(4);
    clip.record.v4.frameRate = 25;
    clip.record.duration = 250;
    clip.record.currentPos = 10;
    SetupClipScrollbar(clip.Handle(), owner, 7);
    const SCROLLINFO info = Info();
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 250);
    EXPECT_EQ(info.nPos, 10);
    EXPECT_EQ(GetClipFrameRate(clip.Handle()), 25);
    EXPECT_EQ(GetClipScrollPosition(clip.Handle(), owner), 10);

    clip.record.currentPos = 251;  // past the end: the bar starts at the range's start
    SetupClipScrollbar(clip.Handle(), owner, 7);
    EXPECT_EQ(Info().nPos, 0);
}

TEST_F(ClipScrollbarTest, Version5WithMarker)
{
    TestClip clip(5);
    clip.time.unitsPerSecond = 2500;
    clip.time.unitsPerFrame = 100;
    clip.record.duration = 25000;
    clip.record.currentPos = 1250;
    StandinSetClipMarker(5, 300);
    SetupClipScrollbar(clip.Handle(), owner, 7);
    const SCROLLINFO info = Info();
    EXPECT_EQ(info.nMin, 3);
    EXPECT_EQ(info.nMax, 253);
    EXPECT_EQ(info.nPos, 12);
    EXPECT_EQ(GetClipScrollPosition(clip.Handle(), owner), 1200);

    clip.time.unitsPerSecond = 599;
    clip.time.unitsPerFrame = 20;
    EXPECT_EQ(GetClipFrameRate(clip.Handle()), 30);

    // A host that gives 0 units per frame: read as 1, nothing divides by it.
    clip.time.unitsPerFrame = 0;
    StandinSetClipMarker(-1, -1);
    SetupClipScrollbar(clip.Handle(), owner, 7);
    EXPECT_EQ(Info().nMax, 25000);
    EXPECT_EQ(GetClipScrollPosition(clip.Handle(), owner), 1250);
    EXPECT_EQ(GetClipFrameRate(clip.Handle()), 599);
}

TEST_F(ClipScrollbarTest, LongClipPositionsAreRead32Bits)
{
    TestClip clip(4);
    clip.record.v4.frameRate = 25;
    clip.record.duration = 100000;
    clip.record.currentPos = 70000;
    SetupClipScrollbar(clip.Handle(), owner, 7);
    EXPECT_EQ(GetClipScrollPosition(clip.Handle(), owner), 70000);
    const ClipScrollState state = ReadClipScrollbar(owner);
    EXPECT_EQ(state.position, 70000);
    EXPECT_EQ(state.maximum, 100000);

    // Page down from there steps 25 frames in 32 bits.
    SendMessageA(owner, WM_HSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(GetClipScrollPosition(clip.Handle(), owner), 70025);

    // Drag the thumb to the right end: the bar runs its own tracking loop over the queued mouse
    // messages and reports the thumb with 16-bit words; the owner reads the 32-bit position.
    SendDlgItemMessageA(owner, kClipScrollbarId, SBM_SETPOS, 100, TRUE);
    SCROLLBARINFO sbi{};
    sbi.cbSize = sizeof sbi;
    ASSERT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &sbi));
    const int thumbX = (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
    const int y = 8;
    const int endX = sbi.rcScrollBar.right - sbi.rcScrollBar.left;  // past the track's right end
    PostMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(endX, y));
    PostMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(endX, y));
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(thumbX, y));

    ASSERT_FALSE(gMoves.empty());
    EXPECT_EQ(gMoves.back(), 100000);
    EXPECT_EQ(GetClipScrollPosition(clip.Handle(), owner), 100000);
    // The scroll words carried the position cut to 16 bits.
    bool sawCutWord = false;
    for (const uint32_t w : gScrollWords)
        if (LOWORD(w) == SB_THUMBTRACK && HIWORD(w) == (100000 & 0xFFFF))
            sawCutWord = true;
    EXPECT_TRUE(sawCutWord);
}

}  // namespace
