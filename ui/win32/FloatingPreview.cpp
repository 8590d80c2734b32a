#include "ui/win32/FloatingPreview.h"

#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "ui/FloatingGeometry.h"
#include "ui/PixelWorlds.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/MessageSeam.h"
#include "ui/win32/Monitor.h"

namespace {

FrameMetrics SystemFrame()
{
    return FrameMetrics{GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME), GetSystemMetrics(SM_CYCAPTION)};
}

// The window's client area in screen coordinates, from its window rectangle and the metrics.
Rect32 ClientOnScreen(HWND window)
{
    RECT w, c;
    GetWindowRect(window, &w);
    GetClientRect(window, &c);
    return ClientRectOfWindow(w.left, w.top, c.right - c.left, c.bottom - c.top, SystemFrame());
}

// Makes the world again at `bounds` unless its pixel map already has them. A world that cannot be
// made is left at id 0 with no pixel map, so that nothing draws from it or into it.
void RemakeWorld(int16_t* id, PixMapHandle* map, const Rect32& bounds, const char* failure)
{
    if (*id != 0 && *map != nullptr && **map != nullptr && SameRect((**map)->bounds, bounds))
        return;
    if (*id != 0)
        DisposePWorld(*id);
    *id = 0;
    *map = nullptr;
    if (NewPWorld(id, reinterpret_cast<const RECT*>(&bounds)) != 0 || *id == 0) {
        *id = 0;
        ShowMessageBox(nullptr, failure, "Debug", MB_OK);
        return;
    }
    *map = GetPWorldPixMap(*id);
}

void RemakeWorlds(const FloatingPreviewTarget& t, const Rect32& bounds)
{
    RemakeWorld(&gDialogWorlds.pwSrc, &t.frame->pmSrc, bounds, "NewPWorld failed for pwSrc realloc");
    RemakeWorld(&gDialogWorlds.pwDst, &t.frame->pmDst, bounds, "NewPWorld failed for pwDst realloc");
    RefreshPixelWorldAddresses(HostWorldServices());
}

}  // namespace

void SetPreviewFloatingWithoutMasks(const FloatingPreviewTarget& t, int32_t mode, const char* caption)
{
    if (mode == 2) {
        const Rect32 r = *t.previewRect;
        const Rect32 w = WindowRectForClient(r, SystemFrame());
        // An overlapped window with a sizing frame and a title bar, owned by the dialog.
        ghwndPreview = CreateWindowExA(WS_EX_TOPMOST | WS_EX_WINDOWEDGE, "OVPreview", caption,
                                       WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME, w.left, w.top, w.right - w.left,
                                       w.bottom - w.top, t.dialog, nullptr, ghInstance, nullptr);
        RemakeWorlds(t, AtOrigin(r));
        t.frame->srcValid = 0;
        if (ghwndPreview != nullptr)
            ShowWindow(ghwndPreview, SW_SHOWNORMAL);
    } else {
        if (ghwndPreview != nullptr) {
            *t.previewRect = ClientOnScreen(ghwndPreview);
            HWND window = ghwndPreview;
            ghwndPreview = nullptr;  // its last messages find no floating preview
            DestroyWindow(window);
        }
        RemakeWorlds(t, *t.frameRect);
        t.frame->srcValid = 0;
    }
    InvalidateRect(GetDlgItem(t.dialog, 3), nullptr, FALSE);
    gLastCursor = nullptr;
}

void ResizeFloatingPreview(const FloatingPreviewTarget& t, HWND window, int32_t width, int32_t height)
{
    t.frame->srcValid = 0;
    t.frame->dstValid = 0;
    if (!t.floats)
        return;
    *t.previewRect = ClientOnScreen(window);
    RemakeWorlds(t, Rect32{0, 0, width, height});
}
