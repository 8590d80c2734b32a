/*
 * Keeps one picture on screen in one of two places, a docked control or a floating popup, and
 * turns mouse input there into split, pan and zoom changes. The window procedures pass the mouse
 * point on, the record or the shared monitor state changes, and the next WM_PAINT fetches and
 * renders through the paint pass. Floating, docking and resizing clear srcValid and dstValid, so
 * that pass treats both frames as stale. While gCompactDialog is null the window procedures only
 * paint black or use the default handling.
 */
#include "filters/compact/win32/CompactMonitor.h"

#include "filters/compact/win32/CompactDialog.h"
#include "host/win32/ClipScrollbar.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "ui/MonitorPainter.h"
#include "ui/PixelWorlds.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/DialogSteps.h"
#include "ui/win32/MessageSeam.h"
#include "ui/win32/Toolbars.h"

HWND ghwndPreview = nullptr;

namespace {

// The hand tool's capture: a drag steps only while the monitor holds it.
bool gHandDragging = false;

// Creation and the outer size calculation must use the same two styles, or the popup's client area
// would not match the recorded rectangle.
constexpr DWORD kPreviewStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_CLIPSIBLINGS;
constexpr DWORD kPreviewExStyle = WS_EX_TOPMOST | WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW;

Rect32 ToRect32(const RECT& r) { return Rect32{r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const Rect32& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

HWND DialogWindow() { return reinterpret_cast<HWND>(gCompactDialog->frame.hwndDialog); }

// The context is the dialog's block, whose head is the working record, so the filter renders with
// the settings as they stand now. The final true marks a preview render.
void PreviewRender(void* context, PixMapHandle source, PixMapHandle destination)
{
    gCompactForm->hooks.renderHook(static_cast<uint8_t*>(context), source, destination, true);
}

// pwSrc and pwDst (and the filter's own worlds) at `rect`, their maps fetched again.
void RemakePictureWorlds(const Rect32& rect)
{
    CompactDialogFields& f = *gCompactDialog;
    RemakeWorld(&gDialogWorlds.pwSrc, rect, "NewPWorld failed for pwSrc realloc", &f.frame.pmSrc);
    RemakeWorld(&gDialogWorlds.pwDst, rect, "NewPWorld failed for pwDst realloc", &f.frame.pmDst);
    // The addresses are read again only after both worlds are made, since either call can replace
    // a world.
    RefreshPixelWorldAddresses(HostWorldServices());
    // The filter's own worlds come last and take the same rectangle, so their size agrees with
    // pwSrc and pwDst.
    if (gCompactForm->resizeFilterWorlds != nullptr)
        gCompactForm->resizeFilterWorlds(rect);
}

MonitorGeometry DockedGeometry(HWND window) { return DockedMonitorGeometry(window, gCompactDialog->frameRect); }

// The split line from a point of a picture that starts at `origin` of its window.
void PlaceSplitAt(HWND window, int32_t mouseX, int32_t mouseY, int32_t width, int32_t height, int32_t origin)
{
    // PlaceSplit works on local copies, and the record is written only when it returns true. A
    // move that changes nothing therefore causes no repaint.
    int32_t splitPos = RecordSplitPos();
    uint8_t splitHorizontal = RecordSplitHorizontal();
    if (PlaceSplit(&splitPos, &splitHorizontal, mouseX, mouseY, CtrlKeyHeld(), width, height, origin)) {
        SetRecordSplit(splitPos, splitHorizontal);
        InvalidateRect(window, nullptr, FALSE);
    }
}

// A move with the button down (and the tail of a press).
void OnMonitorDrag(HWND window, int32_t mouseX, int32_t mouseY)
{
    CompactDialogFields& f = *gCompactDialog;
    MonitorState& m = f.monitor;
    const MonitorGeometry g = DockedGeometry(window);
    // The split tool is tested first. Its origin of 1 steps over the one-pixel black frame painted
    // around the docked picture; the floating window has no such frame and passes 0.
    if (m.splitTool) {
        // The window procedure has already stored this point for a move, but not for a press,
        // which also comes through here.
        m.mouseX = mouseX;
        m.mouseY = mouseY;
        // While the preview floats the split still follows the docked control's picture size.
        PlaceSplitAt(f.previewFloats && ghwndPreview != nullptr ? ghwndPreview : window, mouseX, mouseY,
                     g.pictureWidth, g.pictureHeight, 1);
    } else if (m.handTool) {
        MonitorHandMove(window, m, f.previewFloats != 0, mouseX, mouseY, g, gHandDragging);
    }
}

void OnMonitorPress(HWND window, WPARAM wParam, int32_t mouseX, int32_t mouseY)
{
    CompactDialogFields& f = *gCompactDialog;
    MonitorState& m = f.monitor;
    if (MonitorToolPress(window, m, f.previewFloats != 0, wParam, mouseX, mouseY, DockedGeometry(window),
                         &gHandDragging))
        SyncCompactToolbar();
    // A press runs the drag step once, so a plain click places the split line without waiting for
    // a move.
    if (m.splitTool)
        OnMonitorDrag(window, mouseX, mouseY);
}

// The floating window's outer rectangle for a client rectangle in screen coordinates.
RECT PreviewWindowRect(const Rect32& client)
{
    RECT r = ToRect(client);
    AdjustWindowRectEx(&r, kPreviewStyle, FALSE, kPreviewExStyle);
    return r;
}

}  // namespace

void PaintCompactMonitor(HWND target, bool floating)
{
    if (gCompactDialog == nullptr)
        return;
    CompactDialogFields& f = *gCompactDialog;
    RefreshPixelWorldAddresses(HostWorldServices());
    // A floating paint goes to the popup, whichever window the caller named.
    if (floating && ghwndPreview != nullptr)
        target = ghwndPreview;
    PAINTSTRUCT ps;
    // Every path from here must reach EndPaint, so do not add a return in between.
    HDC dc = BeginPaint(target, &ps);
    RECT client;
    GetClientRect(target, &client);
    if (!floating)
        FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    ClipHandle clip = static_cast<ClipHandle>(f.frame.hostRecord);
    HWND dialog = DialogWindow();
    MonitorPaintRequest request;
    request.srcWorld = gDialogWorlds.pwSrc;
    request.dstWorld = gDialogWorlds.pwDst;
    request.floating = floating;
    request.client = ToRect32(client);
    // The scrollbar is read only when the source frame is stale and has to be fetched. With a
    // valid source, 0 is just a filler.
    request.framePos = f.frame.srcValid ? 0 : GetClipScrollPosition(clip, dialog);
    request.splitPos = RecordSplitPos();
    request.splitHorizontal = RecordSplitHorizontal();
    request.render = PreviewRender;
    request.renderContext = gDialogState;
    // The noise reduction's neighbours come with the source frame, before the render reads them.
    if (!f.frame.srcValid && gCompactForm->fetchNeighbours != nullptr && gDialogWorlds.pwSrc != 0 &&
        gDialogWorlds.pwDst != 0)
        gCompactForm->fetchNeighbours(request.framePos);
    const ClipView view = ReadClipView(clip);
    const MonitorPaintResult pass = PaintMonitorPicture(f.frame, f.monitor, request, HostWorldServices(), view,
                                                        reinterpret_cast<DeviceContextRef>(dc));
    if (!pass.drewPicture) {
        // No world to show (the host could not make one): a black picture, nothing else.
        const RECT r = ToRect(pass.picture);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    } else if (pass.split) {
        // The markers are drawn on the window after the picture, so they never become part of the
        // worlds.
        DrawSplitMarkers(dc, pass);
    }
    EndPaint(target, &ps);
}

void SetCompactPreviewFloating(int32_t mode, const char* caption)
{
    if (gCompactDialog == nullptr)
        return;
    CompactDialogFields& f = *gCompactDialog;
    HWND dialog = DialogWindow();
    if (mode == 2) {
        const Rect32 r = RecordPreviewRect();
        const RECT outer = PreviewWindowRect(r);
        // A popup that is already open is reused; its position and caption stay as they are.
        if (ghwndPreview == nullptr)
            ghwndPreview = CreateWindowExA(kPreviewExStyle, "OVPreview", caption, kPreviewStyle, outer.left, outer.top,
                                           outer.right - outer.left, outer.bottom - outer.top, dialog, nullptr,
                                           ghInstance, nullptr);
        // This size from the record serves if the window could not be created. A rectangle of 100,
        // 100, 420, 340 gives 0, 0, 320, 240.
        Rect32 size = {0, 0, r.right - r.left, r.bottom - r.top};
        if (ghwndPreview != nullptr) {
            // The system may give the window another size than requested, so the real client area
            // decides the size of the worlds.
            RECT c;
            GetClientRect(ghwndPreview, &c);
            size = Rect32{0, 0, c.right, c.bottom};
        }
        RemakePictureWorlds(size);
        f.frame.srcValid = 0;
        f.frame.dstValid = 0;
        // Showing the window can bring size and paint messages at once, so it waits until the
        // worlds fit and both frames are marked stale.
        if (ghwndPreview != nullptr)
            ShowWindow(ghwndPreview, SW_SHOWNORMAL);
    } else {
        if (ghwndPreview != nullptr) {
            // The rectangle has to be read while the window still exists.
            SetRecordPreviewRect(ClientRectOnScreen(ghwndPreview));
            HWND window = ghwndPreview;
            // The global is cleared before the window is destroyed, so messages sent during the
            // destruction no longer count as the preview's.
            ghwndPreview = nullptr;
            DestroyWindow(window);
        }
        RemakePictureWorlds(f.frameRect);
        f.frame.srcValid = 0;
        f.frame.dstValid = 0;
    }
    // The docked control redraws as a hatch or as the picture according to previewFloats, which
    // this function leaves to its caller.
    InvalidateRect(GetDlgItem(dialog, 3), nullptr, FALSE);
    gLastCursor = nullptr;
}

void ResizeCompactPreview(int32_t width, int32_t height)
{
    if (gCompactDialog == nullptr)
        return;
    CompactDialogFields& f = *gCompactDialog;
    f.frame.srcValid = 0;
    f.frame.dstValid = 0;
    if (!f.previewFloats || ghwndPreview == nullptr)
        return;
    SetRecordPreviewRect(ClientRectOnScreen(ghwndPreview));
    // The worlds start at 0, 0 wherever the window lies, while the record keeps screen
    // coordinates.
    RemakePictureWorlds(Rect32{0, 0, width, height});
}

// Unlike docking, this neither saves the rectangle nor makes the worlds again, and it does not
// need gCompactDialog.
void CloseCompactPreview()
{
    if (ghwndPreview == nullptr)
        return;
    HWND window = ghwndPreview;
    ghwndPreview = nullptr;
    DestroyWindow(window);
}

void SyncCompactToolbar()
{
    if (gCompactDialog == nullptr)
        return;
    const CompactDialogFields& f = *gCompactDialog;
    SyncMonitorToolButtons(DialogWindow(), f.monitor, f.previewFloats != 0, gCompactForm->splitToolId);
}

void UpdateCompactCursors(HCURSOR const cursors[8])
{
    if (gCompactDialog == nullptr)
        return;
    const CompactDialogFields& f = *gCompactDialog;
    const MonitorState& m = f.monitor;
    const bool ctrl = CtrlKeyHeld();
    HCURSOR arrow = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    // cursors: 0 zoom in, 1 zoom out, 2 in from 100 %, 3 out from 100 %, 4 no zoom, 5 hand,
    // 6 split, 7 split with Ctrl.
    HCURSOR split = ctrl ? cursors[7] : cursors[6];
    if (f.previewFloats) {
        // While the preview floats, the docked control has no picture to work on and keeps the
        // arrow. The popup offers only the split tool.
        SetItemCursor(arrow, 3);
        if (ghwndPreview != nullptr)
            SetWindowCursor(ghwndPreview, m.splitTool ? split : arrow);
    } else {
        HCURSOR c = arrow;
        // Ctrl turns zooming in into zooming out, and the limit is tested before the 100 % step.
        // With zoomIndex100 at 4 and zoomIndexMax at 8, index 4 picks cursor 3 with Ctrl and 2
        // without, index 5 picks 1 or 0, and index 8 without Ctrl picks 4.
        if (m.zoomTool && ctrl)
            c = m.zoomIndex <= 1 ? cursors[4] : m.zoomIndex == m.zoomIndex100 ? cursors[3] : cursors[1];
        else if (m.zoomTool)
            c = m.zoomIndex >= m.zoomIndexMax ? cursors[4] : m.zoomIndex == m.zoomIndex100 ? cursors[2] : cursors[0];
        else if (m.handTool)
            c = m.zoomIndex <= 1 ? arrow : cursors[5];
        else if (m.splitTool)
            c = split;
        SetItemCursor(c, 3);
    }
    // A change of tool, zoom limit or Ctrl shows under a mouse that does not move.
    HCURSOR shown = GetCursor();
    // Only a cursor from this set is replaced, so one that belongs to another window or to the
    // system stays. A null gLastCursor means there is nothing to put in its place.
    for (int i = 0; i < 8; ++i)
        if (shown == cursors[i] && shown != gLastCursor && gLastCursor != nullptr) {
            SetCursor(gLastCursor);
            break;
        }
}

void ForgetCompactCursors(HWND dialog)
{
    if (HWND monitor = GetDlgItem(dialog, 3))
        RestoreClassCursor(monitor);
    if (ghwndPreview != nullptr)
        RestoreClassCursor(ghwndPreview);
    // Otherwise a later cursor step could put back a handle that has been destroyed.
    gLastCursor = nullptr;
}

LRESULT CALLBACK CompactSampleMonitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without an open dialog (before its block exists, after it was released) the monitor only
    // paints its background.
    if (gCompactDialog == nullptr) {
        if (message == WM_PAINT) {
            PaintWindowBlack(window);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    const int32_t mouseX = LOWORD(lParam);
    const int32_t mouseY = HIWORD(lParam);
    switch (message) {
    case WM_PAINT:
        if (gCompactDialog->previewFloats)
            PaintMonitorHatch(window);
        else
            PaintCompactMonitor(window, false);
        return 0;
    case WM_LBUTTONDOWN:
        OnMonitorPress(window, wParam, mouseX, mouseY);
        return 0;
    case WM_MOUSEMOVE:
        gCompactDialog->monitor.mouseX = mouseX;
        gCompactDialog->monitor.mouseY = mouseY;
        if (wParam & MK_LBUTTON)
            OnMonitorDrag(window, mouseX, mouseY);
        return 0;
    case WM_LBUTTONUP:
        // The flag falls before ReleaseCapture, which itself sends WM_CAPTURECHANGED to this
        // window; clearing it twice does no harm.
        gHandDragging = false;
        ReleaseCapture();
        return 0;
    // Another window can take the capture without a button-up arriving here, and the drag must end
    // then too.
    case WM_CAPTURECHANGED:
        gHandDragging = false;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK CompactFloatingPreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handle test also covers the time while the popup is being created, before ghwndPreview
    // is set, and while it is being destroyed, after it is cleared.
    if (gCompactDialog == nullptr || window != ghwndPreview) {
        if (message == WM_PAINT) {
            PaintWindowBlack(window);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_PAINT:
        PaintCompactMonitor(window, true);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
        MonitorState& m = gCompactDialog->monitor;
        m.mouseX = LOWORD(lParam);
        m.mouseY = HIWORD(lParam);
        if ((message == WM_LBUTTONDOWN || (wParam & MK_LBUTTON)) && m.splitTool) {
            RECT c;
            GetClientRect(window, &c);
            // The whole client area is the picture: it starts at 0.
            PlaceSplitAt(window, m.mouseX, m.mouseY, c.right, c.bottom, 0);
        }
        return 0;
    }
    case WM_SIZE: {
        const int32_t width = LOWORD(lParam);
        const int32_t height = HIWORD(lParam);
        // Tiny sizes, including the 0 by 0 of a minimized window, leave the worlds and the record
        // alone: 21 by 21 passes, 300 by 20 does not.
        if (width > 20 && height > 20) {
            ResizeCompactPreview(width, height);
            // The picture fills the client area, so a new size needs all of it redrawn, not just
            // the uncovered strip.
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
