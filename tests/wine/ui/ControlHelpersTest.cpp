// The control helpers on real windows: value texts, item rectangles, class cursors, trackbars,
// check boxes and the reading of trackbar scroll notifications.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "ui/DialogFrame.h"
#include "ui/win32/ControlHelpers.h"

namespace {

// Builds a dialog window with a trackbar, a value label, a check box and a monitor child, calls
// the control helpers on them, and asks Windows for the resulting text, position, check state or
// class cursor. Some helpers take the dialog as a parameter, while SetItemCursor reaches it
// through the global gDialogFrame, so the fixture must point that global at its own frame before a
// test runs. Class cursors belong to the window class and outlive a test's windows, which is why
// the cursor test ends with the arrow back in both classes.
constexpr int kTrackbar = 19, kValueText = 20, kCheck = 35, kMonitor = 3;

class ControlHelpersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ICC_BAR_CLASSES registers the trackbar class, which has to exist before the trackbar is
        // created below.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        HINSTANCE instance = GetModuleHandleA(nullptr);
        // Two classes, because GCLP_HCURSOR is stored per class: with one shared class, a cursor
        // set on the monitor would show on the dialog too. For later tests in the same process the
        // names are already registered, so RegisterClassA fails and the existing classes are used.
        for (const char* name : {"HelperTestMonitor", "HelperTestPreview"}) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = instance;
            wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
            wc.lpszClassName = name;
            RegisterClassA(&wc);
        }
        dialog = CreateWindowExA(0, "HelperTestPreview", "dialog", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                 nullptr, instance, nullptr);
        ASSERT_NE(dialog, nullptr);
        trackbar = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 20, 150, 30, dialog,
                                   reinterpret_cast<HMENU>(kTrackbar), instance, nullptr);
        CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 170, 20, 60, 20, dialog,
                        reinterpret_cast<HMENU>(kValueText), instance, nullptr);
        CreateWindowExA(0, "BUTTON", "4:3", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 10, 60, 80, 20, dialog,
                        reinterpret_cast<HMENU>(kCheck), instance, nullptr);
        monitor = CreateWindowExA(0, "HelperTestMonitor", "", WS_CHILD | WS_VISIBLE, 30, 100, 162, 122, dialog,
                                  reinterpret_cast<HMENU>(kMonitor), instance, nullptr);
        ASSERT_NE(trackbar, nullptr);
        ASSERT_NE(monitor, nullptr);
        SendMessageA(trackbar, TBM_SETRANGE, FALSE, MAKELPARAM(0, 100));
        // The frame needs its window handle before it is published through gDialogFrame, the route
        // by which SetItemCursor finds the monitor.
        frame.hwndDialog = reinterpret_cast<WindowRef>(dialog);
        gDialogFrame = &frame;
    }
    void TearDown() override
    {
        // Cleared first, so the global does not outlive the window or the frame, which is a member
        // of this fixture and dies with it.
        gDialogFrame = nullptr;
        DestroyWindow(dialog);
    }
    HCURSOR ClassCursor(HWND w) { return reinterpret_cast<HCURSOR>(GetClassLongPtrA(w, GCLP_HCURSOR)); }

    DialogFrame frame;
    HWND dialog = nullptr, trackbar = nullptr, monitor = nullptr;
};

TEST_F(ControlHelpersTest, ValueTextRectangleTrackbarAndCheck)
{
    // One decimal turns -1200 into -120.0, and the suffix follows it. The trackbar's id 19 is
    // passed, but the text is expected in item 20, the label with the next id.
    SetItemFixedText(-1200, 1, "\xB0", kTrackbar, dialog);
    char text[64];
    GetDlgItemTextA(dialog, kValueText, text, sizeof text);
    EXPECT_EQ(std::string(text), "-120.0\xB0");

    RECT r;
    // The rectangle is in the dialog's client coordinates, the ones used at creation: right is 30
    // + 162 = 192 and bottom is 100 + 122 = 222.
    GetItemClientRect(dialog, kMonitor, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right, 192);
    EXPECT_EQ(r.bottom, 222);

    SetTrackbarPos(dialog, kTrackbar, 70);
    EXPECT_EQ(SendMessageA(trackbar, TBM_GETPOS, 0, 0), 70);
    SetControlPos(dialog, kTrackbar, 30);
    EXPECT_EQ(SendMessageA(trackbar, TBM_GETPOS, 0, 0), 30);
    SetItemCheck(dialog, kCheck, 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), 1u);
    SetItemCheck(dialog, kCheck, 0);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), 0u);
}

TEST_F(ControlHelpersTest, TrackbarScrollCodes)
{
    // 42 differs from the positions carried in the messages, so a result shows whether it came
    // from the control or from wParam.
    SendMessageA(trackbar, TBM_SETPOS, TRUE, 42);
    struct Case {
        uint32_t wParam;
        bool read;
        int32_t position;
    };
    // The two thumb codes take the high word as a signed 16-bit number, so 0xFFFF reads as -1.
    // TB_TOP and 9, one past TB_ENDTRACK, must leave the outputs alone.
    const Case cases[] = {
        {TB_LINEDOWN, true, 42},                      // from the trackbar
        {TB_ENDTRACK, true, 42},
        {TB_BOTTOM, true, 42},
        {MAKEWPARAM(TB_THUMBTRACK, 0xFFFF), true, -1},  // from the message, signed
        {MAKEWPARAM(TB_THUMBPOSITION, 55), true, 55},
        {TB_TOP, false, 0},
        {9, false, 0},
    };
    for (const Case& c : cases) {
        // Set again for each case, since a scroll that is read clears dstValid. The -77 is a
        // position that no case yields, so it shows an untouched output.
        frame.dstValid = 1;
        int32_t position = -77;
        uint8_t changed = 0;
        ReadTrackbarScroll(dialog, kTrackbar, &position, c.wParam, &changed);
        EXPECT_EQ(position, c.read ? c.position : -77) << c.wParam;
        EXPECT_EQ(changed, c.read ? 1 : 0) << c.wParam;
        EXPECT_EQ(frame.dstValid, c.read ? 0 : 1) << c.wParam;
    }
}

// Each class keeps its own cursor: setting a cursor on the monitor's class does not stand in for
// the preview's class, which would otherwise keep whatever it had (a cursor since destroyed).
TEST_F(ControlHelpersTest, ClassCursorsAreSetPerClass)
{
    HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    SetItemCursor(cross, kMonitor);
    EXPECT_EQ(ClassCursor(monitor), cross);
    EXPECT_EQ(gLastCursor, cross);
    // gLastCursor already equals cross here, so skipping the call on that match would leave the
    // dialog's class with its arrow.
    SetWindowCursor(dialog, cross);
    EXPECT_EQ(ClassCursor(dialog), cross);

    // A cursor of the dialog's own: put back to the arrow before it is destroyed.
    const BYTE andMask[128] = {}, xorMask[128] = {};
    // A 32 x 32 mask at one bit per pixel takes 32 * 32 / 8 = 128 bytes, the size of both arrays.
    HCURSOR own = CreateCursor(GetModuleHandleA(nullptr), 0, 0, 32, 32, andMask, xorMask);
    ASSERT_NE(own, nullptr);
    SetWindowCursor(dialog, own);
    SetItemCursor(own, kMonitor);
    EXPECT_EQ(ClassCursor(dialog), own);
    EXPECT_EQ(ClassCursor(monitor), own);
    RestoreClassCursor(dialog);
    RestoreClassCursor(monitor);
    DestroyCursor(own);
    EXPECT_EQ(ClassCursor(dialog), arrow);
    EXPECT_EQ(ClassCursor(monitor), arrow);

    // No dialog open: SetItemCursor has no window to reach.
    gDialogFrame = nullptr;
    // The cross differs from the arrow just restored, so a cursor that was set after all would
    // show in the next check.
    SetItemCursor(cross, kMonitor);
    EXPECT_EQ(ClassCursor(monitor), arrow);
}

}  // namespace
