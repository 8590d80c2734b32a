#include "ui/win32/FloatingPreview.h"

#include <windowsx.h>

#include "host/win32/PremInfo.h"
#include "ui/MonitorGeometry.h"
#include "ui/PixelWorlds.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/DialogSteps.h"
#include "ui/win32/FloatingWindow.h"
#include "ui/win32/FullDialog.h"
#include "ui/win32/Monitor.h"
#include "ui/win32/ResizeTracking.h"
#include "ui/win32/Toolbars.h"

HWND ghwndPreview = nullptr;

namespace {

HWND DialogWindow() { return reinterpret_cast<HWND>(gFullDialog->frame.hwndDialog); }

// The source and filtered worlds at `bounds`, and the masks at `bounds` with mask devices of
// width x height compatible with `window`.
void RemakePictureWorlds(HWND window, const Rect32& bounds, int32_t width, int32_t height)
{
    FullDialogFields& f = *gFullDialog;
    RemakeDialogWorld(&gDialogWorlds.pwSrc, &f.frame.pmSrc, bounds, "NewPWorld failed for pwSrc realloc");
    RemakeDialogWorld(&gDialogWorlds.pwDst, &f.frame.pmDst, bounds, "NewPWorld failed for pwDst realloc");
    RemakeMaskDevices(window, bounds, width, height);
}

// Both directions end alike: the docked monitor shows the hatch or the picture again, and the
// timer sets the class cursors again.
void CommonEnd()
{
    InvalidateRect(GetDlgItem(DialogWindow(), 3), nullptr, FALSE);
    gLastCursor = nullptr;
}

void Float(const char* caption)
{
    FullDialogFields& f = *gFullDialog;
    const Rect32 r = *DialogRecord().previewRect;
    HWND window = CreateFloatingWindow("OVPreview", caption, r, DialogWindow());
    if (window == nullptr) {
        // Without its window the preview stays docked, and the state and the tool strip say so.
        f.previewFloats = 0;
        if (!f.monitor.sampleTool && !f.monitor.splitTool)
            f.monitor.zoomTool = 1;
        SyncToolbarButtons();
        CommonEnd();
        return;
    }
    ghwndPreview = window;
    RECT c;
    GetClientRect(window, &c);
    RemakePictureWorlds(window, Rect32{0, 0, c.right, c.bottom}, c.right, c.bottom);
    f.frame.srcValid = 0;
    ShowWindow(window, SW_SHOWNORMAL);
    CommonEnd();
}

void Dock()
{
    FullDialogFields& f = *gFullDialog;
    if (HWND window = ghwndPreview) {
        *DialogRecord().previewRect = ClientRectOnScreen(window);
        ghwndPreview = nullptr;
        DestroyWindow(window);
    }
    RECT monitor;
    GetClientRect(GetDlgItem(DialogWindow(), 3), &monitor);
    RemakePictureWorlds(DialogWindow(), f.frameRect, monitor.right - 2, monitor.bottom - 2);
    f.frame.srcValid = 0;
    CommonEnd();
}

// The split-screen or sample tool at a client point, with the left button held.
void OnPreviewDrag(HWND window, WPARAM wParam, int32_t mouseX, int32_t mouseY)
{
    FullDialogFields& f = *gFullDialog;
    MonitorState& m = f.monitor;
    m.mouseX = mouseX;
    m.mouseY = mouseY;
    const FullRecordView rec = DialogRecord();
    if (m.splitTool) {
        RECT c;
        GetClientRect(window, &c);
        const bool across = (wParam & MK_CONTROL) != 0 || (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        // The picture starts at the client origin.
        if (PlaceSplit(rec.splitPos, rec.splitHorizontal, mouseX, mouseY, across, c.right, c.bottom, 0))
            InvalidateRect(window, nullptr, FALSE);
    } else if (m.sampleTool) {
        RefreshPixelWorldAddresses(HostWorldServices());
        const PixelMap src = ViewOf(f.frame.pmSrc);
        Point32 point;
        if (FloatingSamplePoint(mouseX, mouseY, src.width, src.height, &point))
            TakeSample(DialogWindow(), point);
    }
}

}  // namespace

void SetPreviewFloating(int32_t mode, const char* caption)
{
    if (gFullDialog == nullptr)
        return;
    if (mode == 2)
        Float(caption);
    else
        Dock();
}

void ResizeFloatingPreview(HWND window, const RECT* client)
{
    if (gFullDialog == nullptr || client == nullptr)
        return;
    FullDialogFields& f = *gFullDialog;
    f.frame.srcValid = 0;
    f.frame.dstValid = 0;
    if (!f.previewFloats || window == nullptr)
        return;
    const Rect32 r = {0, 0, client->right - client->left, client->bottom - client->top};
    *DialogRecord().previewRect = ClientRectOnScreen(window);
    // Inside CreateWindowEx the window is not the preview yet: the float step makes the worlds.
    if (window == ghwndPreview)
        RemakePictureWorlds(window, r, r.right, r.bottom);
}

LRESULT CALLBACK FloatingPreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY && ghwndPreview == window)
        ghwndPreview = nullptr;  // the window went with its owner
    // From the dialog's WM_DESTROY on there is no dialog to serve.
    if (gFullDialog == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    FullDialogFields& f = *gFullDialog;
    const int32_t mouseX = GET_X_LPARAM(lParam), mouseY = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_NCLBUTTONDOWN:
        TrackPreviewResize(window, 0, mouseX, mouseY, int32_t(wParam), DialogPreferences()->preview4x3 != 0);
        return 0;
    case WM_PAINT:
        if (f.previewFloats && window == ghwndPreview) {
            PaintMonitor(window, true);
        } else {
            PAINTSTRUCT ps;
            BeginPaint(window, &ps);
            EndPaint(window, &ps);
        }
        return 0;
    case WM_SIZE: {
        const int32_t width = LOWORD(lParam), height = HIWORD(lParam);
        // A minimised or collapsed window keeps its worlds.
        if (width > 20 && height > 20) {
            const RECT r = {0, 0, width, height};
            ResizeFloatingPreview(window, &r);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
        f.monitor.mouseX = mouseX;
        f.monitor.mouseY = mouseY;
        if (f.monitor.splitTool || f.monitor.sampleTool)
            OnPreviewDrag(window, wParam, mouseX, mouseY);
        return 0;
    case WM_MOUSEMOVE:
        f.monitor.mouseX = mouseX;
        f.monitor.mouseY = mouseY;
        if (wParam & MK_LBUTTON)
            OnPreviewDrag(window, wParam, mouseX, mouseY);
        return 0;
    case WM_CLOSE:
        // Closing the window docks the preview, as the floating preview tool does; destroying it
        // alone would leave the dialog floating with no window.
        if (f.previewFloats && window == ghwndPreview) {
            HWND dialog = reinterpret_cast<HWND>(f.frame.hwndDialog);
            SendDlgItemMessageA(dialog, 200, TB_CHECKBUTTON, 6, 0);
            PostMessageA(dialog, WM_COMMAND, 6, 0);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
