#include "ui/win32/FloatingWindow.h"

#include <initializer_list>

#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "scopes/win32/Scopes.h"
#include "ui/FloatingWorlds.h"
#include "ui/PixelWorlds.h"
#include "ui/win32/DialogSteps.h"
#include "ui/win32/MessageSeam.h"
#include "ui/win32/Monitor.h"

namespace {

// An overlapped window: the system gives it a caption whether or not the style names one.
constexpr DWORD kFloatingStyle = WS_THICKFRAME | WS_CAPTION;
constexpr DWORD kFloatingExStyle = WS_EX_TOPMOST | WS_EX_WINDOWEDGE;

}  // namespace

FrameExtent MeasureFrameExtent(HWND window)
{
    RECT w, c;
    GetWindowRect(window, &w);
    GetClientRect(window, &c);
    return FrameExtent{(w.right - w.left) - c.right, (w.bottom - w.top) - c.bottom};
}

HWND CreateFloatingWindow(const char* className, const char* caption, const Rect32& client, HWND owner)
{
    RECT outer = {client.left, client.top, client.right, client.bottom};
    AdjustWindowRectEx(&outer, kFloatingStyle, FALSE, kFloatingExStyle);
    HWND window = CreateWindowExA(kFloatingExStyle, className, caption, kFloatingStyle, outer.left, outer.top,
                                  outer.right - outer.left, outer.bottom - outer.top, owner, nullptr, ghInstance,
                                  nullptr);
    if (window == nullptr)
        return nullptr;
    // Where the frame the system draws differs from the computed one, the window is moved so that
    // the client area lies exactly at the rectangle. Its size is the client procedure's own (a
    // scope snaps to a standard size at its WM_SIZE), so only the position is corrected.
    const Rect32 at = ClientRectOnScreen(window);
    if (at.left != client.left || at.top != client.top) {
        RECT w;
        GetWindowRect(window, &w);
        SetWindowPos(window, nullptr, w.left + (client.left - at.left), w.top + (client.top - at.top), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return window;
}

void SetFloatingClientSize(HWND window, int32_t width, int32_t height)
{
    RECT c;
    GetClientRect(window, &c);
    if (c.right == width && c.bottom == height)
        return;
    const FrameExtent extent = MeasureFrameExtent(window);
    SetWindowPos(window, nullptr, 0, 0, width + extent.width, height + extent.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool RemakeDialogWorld(int16_t* id, PixMapHandle* map, const Rect32& bounds, const char* failure)
{
    const WorldRemake result = RemakeWorld(HostWorldServices(), id, map, bounds);
    if (result != WorldRemake::kKept)
        RefreshPixelWorldAddresses(HostWorldServices());
    if (result == WorldRemake::kFailed) {
        ShowMessageBox(nullptr, failure, "Debug", MB_OK);
        return false;
    }
    return true;
}

void CloseFloatingWindows()
{
    for (HWND* w : {&ghwndPreview, &ghwndWfm, &ghwndVs}) {
        HWND window = *w;
        *w = nullptr;
        if (window != nullptr && IsWindow(window))
            DestroyWindow(window);
    }
}
