// The rotary knob in a real window: trackbar messages, drag notifications while it holds the
// capture, what its paint leaves on the screen, and a creation that cannot get its blocks.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <vector>

#include "host/win32/PluginEntry.h"
#include "standin/core/StandinHeap.h"
#include "standin/preminfo/StandinControl.h"
#include "tests/wine/controls/Pixels.h"
#include "ui/win32/RotaryKnob.h"

namespace {

struct Notification {
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Notification> gNotifications;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        gNotifications.push_back({wParam, lParam});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

class Knob : public testing::Test {
protected:
    void SetUp() override
    {
        ghInstance = GetModuleHandleA(nullptr);
        RegisterKnobClass(ghInstance);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = ghInstance;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = "KnobTestParent";
        RegisterClassA(&wc);
        parent_ = CreateWindowExA(0, "KnobTestParent", "", WS_POPUP | WS_VISIBLE, 10, 10, 200, 200, nullptr,
                                  nullptr, ghInstance, nullptr);
        ASSERT_NE(parent_, nullptr);
        knob_ = CreateWindowExA(0, kRotaryKnobClass, "", WS_CHILD | WS_VISIBLE, 20, 20, 64, 64, parent_, HMENU(70),
                                ghInstance, nullptr);
        ASSERT_NE(knob_, nullptr);
        gNotifications.clear();
    }
    void TearDown() override
    {
        if (GetCapture() != nullptr)
            ReleaseCapture();
        DestroyWindow(parent_);
    }

    int32_t Position() const { return int32_t(SendMessageA(knob_, TBM_GETPOS, 0, 0)); }
    void Move(int x, int y, WPARAM keys = MK_LBUTTON) { SendMessageA(knob_, WM_MOUSEMOVE, keys, Point(x, y)); }

    HWND parent_ = nullptr;
    HWND knob_ = nullptr;
};

TEST_F(Knob, SetPosTakesAnyPositionAndNotifiesNobody)
{
    const int32_t positions[] = {-1230, 0, 7200, 359};
    for (int32_t p : positions) {
        SendMessageA(knob_, TBM_SETPOS, TRUE, p);
        EXPECT_EQ(Position(), p);
    }
    EXPECT_TRUE(gNotifications.empty());
}

TEST_F(Knob, DragSendsOneCommandPerChangeWhileItHoldsTheCapture)
{
    // The knob is 64 x 64: its centre is (32, 32).
    SendMessageA(knob_, TBM_SETPOS, TRUE, -100);
    SendMessageA(knob_, WM_LBUTTONDOWN, MK_LBUTTON, Point(32, 50));
    EXPECT_EQ(GetCapture(), knob_);
    Move(32, 60);  // straight down: direction 180, from the needle's 260
    ASSERT_EQ(gNotifications.size(), 1u);
    EXPECT_EQ(gNotifications[0].wParam, WPARAM(70));
    EXPECT_EQ(gNotifications[0].lParam, LPARAM(-180));
    EXPECT_EQ(Position(), -180);
    Move(32, 61);  // the same direction: no change, no command
    EXPECT_EQ(gNotifications.size(), 1u);
    Move(60, 32, 0);  // no button: nothing
    EXPECT_EQ(gNotifications.size(), 1u);
    Move(60, 32);  // to the right: 90
    ASSERT_EQ(gNotifications.size(), 2u);
    EXPECT_EQ(gNotifications[1].lParam, LPARAM(-270));

    // Another window takes the capture: the drag is over, even with the button still down.
    SetCapture(parent_);
    Move(32, 4);
    Move(4, 32);
    EXPECT_EQ(gNotifications.size(), 2u);
    EXPECT_EQ(Position(), -270);
    ReleaseCapture();

    // Button up ends a drag likewise.
    SendMessageA(knob_, WM_LBUTTONDOWN, MK_LBUTTON, Point(32, 32));
    SendMessageA(knob_, WM_LBUTTONUP, 0, Point(32, 32));
    EXPECT_EQ(GetCapture(), nullptr);
    Move(32, 4);
    EXPECT_EQ(gNotifications.size(), 2u);
}

TEST_F(Knob, FullCircleOfTheMouseAddsOneTurn)
{
    SendMessageA(knob_, TBM_SETPOS, TRUE, 0);
    SendMessageA(knob_, WM_LBUTTONDOWN, MK_LBUTTON, Point(32, 10));
    // Twelve points clockwise round the centre, back to straight up.
    const POINT ring[] = {{42, 15}, {49, 22}, {52, 32}, {49, 42}, {42, 49}, {32, 52},
                          {22, 49}, {15, 42}, {12, 32}, {15, 22}, {22, 15}, {32, 10}};
    for (const POINT& p : ring)
        Move(p.x, p.y);
    SendMessageA(knob_, WM_LBUTTONUP, 0, Point(32, 10));
    EXPECT_EQ(Position(), 360);
    EXPECT_EQ(gNotifications.size(), 12u);
    EXPECT_EQ(gNotifications.back().lParam, LPARAM(360));
}

TEST_F(Knob, PaintFillsTheBackgroundBeforeTheNeedle)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    SendMessageA(knob_, TBM_SETPOS, TRUE, 0);
    RedrawWindow(knob_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ClientPixels up(knob_);
    // The needle runs from the centre up to (32, 20); the knob picture covers only 0..31.
    EXPECT_EQ(up.At(32, 25), RGB(255, 255, 255));
    EXPECT_EQ(up.At(32, 21), RGB(255, 255, 255));
    EXPECT_EQ(up.At(40, 60), face);  // beside the picture
    EXPECT_EQ(up.At(5, 5), face);    // the picture's transparent corner

    SendMessageA(knob_, TBM_SETPOS, TRUE, 90);  // repaints at once, without erasing
    ClientPixels right(knob_);
    EXPECT_EQ(right.At(40, 32), RGB(255, 255, 255));
    EXPECT_EQ(right.At(32, 25), face);  // the old needle is gone
    EXPECT_EQ(right.At(32, 21), face);
    EXPECT_NE(right.At(16, 16), face);  // the knob picture itself
}

TEST_F(Knob, CreationFailsCleanlyWithoutItsBlocks)
{
    StandinHeap* heap = StandinHeapInstance();
    const int32_t before = heap->LiveHandles();
    heap->FailNext(StandinFailure::kNewMemHandle);
    EXPECT_EQ(CreateWindowExA(0, kRotaryKnobClass, "", WS_CHILD, 0, 0, 32, 32, parent_, HMENU(71), ghInstance,
                              nullptr),
              nullptr);
    EXPECT_EQ(heap->LiveHandles(), before);
    // A knob made and destroyed gives its blocks back.
    HWND knob = CreateWindowExA(0, kRotaryKnobClass, "", WS_CHILD, 0, 0, 32, 32, parent_, HMENU(71), ghInstance,
                                nullptr);
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(heap->LiveHandles(), before + 2);
    DestroyWindow(knob);
    EXPECT_EQ(heap->LiveHandles(), before);
}

}  // namespace
