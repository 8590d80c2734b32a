/*
 * Runs a modal drag that previews a window's new size as an inverted outline and moves the window
 * once at the end. StartDrag decides whether the press is a resize and fills the anchor;
 * RunResizeLoop then feeds mouse points to a callback that computes the next outline. Between
 * callbacks exactly one outline is on the screen, and the captured local state describes it. Every
 * erase must therefore use the same rectangle as the last draw.
 */
#include "ui/win32/ResizeTracking.h"

#include <cstdio>
#include <cstring>

#include "ui/ResizeTracking.h"
#include "ui/win32/FloatingWindow.h"
#include "ui/win32/FontsBitmaps.h"

namespace {

Rect32 ToRect32(const RECT& r) { return Rect32{r.left, r.top, r.right, r.bottom}; }

// Inverts a frame-thick outline of r on the screen through a one-pixel checkerboard; drawing the
// same outline again restores the screen.
void DrawXorFrame(const Rect32& r)
{
    // CreateBitmap expects rows padded to 16 bits, hence a WORD for eight pixels. 0x55 is 01010101
    // and 0xAA is 10101010, so neighbouring rows are shifted by one pixel.
    static const WORD kRows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, kRows);
    HBRUSH brush = bits != nullptr ? CreatePatternBrush(bits) : nullptr;
    HDC screen = GetDC(nullptr);
    if (brush != nullptr && screen != nullptr) {
        HGDIOBJ old = SelectObject(screen, brush);
        Rect32 strips[4];
        OutlineStrips(r, GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME), strips);
        for (const Rect32& s : strips)
            PatBlt(screen, s.left, s.top, s.right - s.left, s.bottom - s.top, PATINVERT);
        // The brush must leave the DC before DeleteObject, which fails on an object that is still
        // selected.
        SelectObject(screen, old);
    }
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    if (brush != nullptr)
        DeleteObject(brush);
    if (bits != nullptr)
        DeleteObject(bits);
}

// The modal part both loops share: mouse messages of the window until the button's release
// (true) or the loss of the capture (false). Other messages stay queued until the loop ends.
template <class OnMove>
bool RunResizeLoop(HWND window, OnMove onMove)
{
    // The capture keeps mouse messages coming to this window while the pointer is outside it,
    // which is normal when a border is dragged outwards.
    SetCapture(window);
    bool released = false;
    for (;;) {
        // Tested again on each pass because onMove runs other code, which may cost the window its
        // capture. Without the test the loop could wait for a button release that goes elsewhere.
        if (GetCapture() != window)
            break;
        MSG msg;
        if (!PeekMessageA(&msg, window, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_REMOVE)) {
            // Messages sent from other threads are handled in here, and may take the capture.
            if (GetCapture() != window)
                break;
            // Sleeps until something new arrives in the thread's queue, instead of spinning on
            // PeekMessage.
            WaitMessage();
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            // Client coordinates turn negative left of or above the client area. The int16_t cast
            // keeps the sign: a low word of 0xFFF6 becomes -10, where a plain LOWORD would give
            // 65526.
            onMove(int32_t(int16_t(LOWORD(msg.lParam))), int32_t(int16_t(HIWORD(msg.lParam))));
        } else if (msg.message == WM_LBUTTONUP) {
            released = true;
            break;
        }
    }
    // After a lost capture another window may hold it, and releasing here would take it away from
    // that window.
    if (GetCapture() == window)
        ReleaseCapture();
    return released;
}

Point32 ScreenPoint(HWND window, int32_t x, int32_t y)
{
    POINT p = {x, y};
    ClientToScreen(window, &p);
    return Point32{p.x, p.y};
}

// Returns true only with the anchor filled in, so callers may read it only then. A press that
// AnchorForHit does not accept is passed on to the default procedure, and the caller has nothing
// left to do.
bool StartDrag(HWND window, int32_t doubleClick, int32_t x, int32_t y, int32_t hitCode, ResizeAnchor* anchor)
{
    if (doubleClick != 0)
        return false;
    RECT w;
    GetWindowRect(window, &w);
    if (AnchorForHit(hitCode, ToRect32(w), anchor))
        return true;
    DefWindowProcA(window, WM_NCLBUTTONDOWN, WPARAM(hitCode), MAKELPARAM(WORD(x), WORD(y)));
    return false;
}

// Takes outer screen edges and turns them into the position and size MoveWindow wants.
void MoveTo(HWND window, const Rect32& r)
{
    MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// The new client size as text near the middle of the window, which keeps its size during the drag.
void ShowSizeReadout(HWND window, int32_t clientWidth, int32_t clientHeight)
{
    HDC dc = GetDC(window);
    if (dc == nullptr)
        return;
    HFONT font = CreateScaledFont(dc, "Arial", 80, 80, 0, 0);
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    SetBkMode(dc, OPAQUE);
    char text[48];
    // The spaces on each side clear the rest of a longer previous text.
    std::snprintf(text, sizeof text, "   %d x %d   ", int(clientWidth), int(clientHeight));
    RECT w;
    GetWindowRect(window, &w);
    // With TA_CENTER the x given is the middle of the text. Half the outer size is used as a
    // client position, so a 328 x 280 window gets its text at (164, 140), a little right of and
    // below the client's true centre.
    TextOutA(dc, (w.right - w.left) / 2, (w.bottom - w.top) / 2, text, int(std::strlen(text)));
    if (old != nullptr)
        SelectObject(dc, old);
    if (font != nullptr)
        DeleteObject(font);
    ReleaseDC(window, dc);
}

}  // namespace

void TrackScopeResize(HWND window, int32_t doubleClick, int32_t x, int32_t y, int32_t hitCode)
{
    ResizeAnchor anchor;
    if (!StartDrag(window, doubleClick, x, y, hitCode, &anchor))
        return;
    const FrameExtent extent = MeasureFrameExtent(window);
    const ScopeOutlineSizes sizes = MakeScopeOutlineSizes(extent.width, extent.height);
    RECT w;
    GetWindowRect(window, &w);
    // drawn is an index into sizes, not a pixel size; it always names the outline now on the
    // screen.
    int32_t drawn = FindScopeSizeIndex(sizes, w.right - w.left, w.bottom - w.top);
    auto outline = [&](int32_t i) { return OutlineAt(anchor, sizes.width[i], sizes.height[i]); };
    DrawXorFrame(outline(drawn));
    const bool released = RunResizeLoop(window, [&](int32_t cx, int32_t cy) {
        // The step starts from the index drawn last. When it stays the same nothing is redrawn,
        // which avoids flicker.
        const int32_t next = ScopeResizeMove(sizes, anchor, drawn, ScreenPoint(window, cx, cy));
        if (next != drawn) {
            DrawXorFrame(outline(drawn));
            drawn = next;
            DrawXorFrame(outline(drawn));
        }
    });
    // Both ways out of the loop leave one outline on the screen. It is erased before the move,
    // because once the window has repainted beneath it a second inversion would leave marks
    // instead of removing it.
    DrawXorFrame(outline(drawn));
    if (released)
        MoveTo(window, outline(drawn));
}

void TrackPreviewResize(HWND window, int32_t doubleClick, int32_t x, int32_t y, int32_t hitCode, bool keep43)
{
    ResizeAnchor anchor;
    if (!StartDrag(window, doubleClick, x, y, hitCode, &anchor))
        return;
    const FrameExtent extent = MeasureFrameExtent(window);
    RECT w;
    GetWindowRect(window, &w);
    OutlineSize size{w.right - w.left, w.bottom - w.top};
    DrawXorFrame(OutlineAt(anchor, size.width, size.height));
    const bool released = RunResizeLoop(window, [&](int32_t cx, int32_t cy) {
        const OutlineSize next =
            PreviewResizeMove(anchor, size, ScreenPoint(window, cx, cy), extent.width, extent.height, keep43);
        // The old outline goes before the text is drawn and the new one comes after it. Text
        // written over a visible outline would change pixels that the next inversion expects to
        // find untouched.
        DrawXorFrame(OutlineAt(anchor, size.width, size.height));
        // Sizes here are outer sizes; taking off the frame gives the client size. With a frame
        // extent of 8 x 27, an outline of 328 x 267 reads "320 x 240".
        ShowSizeReadout(window, next.width - extent.width, next.height - extent.height);
        size = next;
        DrawXorFrame(OutlineAt(anchor, size.width, size.height));
    });
    DrawXorFrame(OutlineAt(anchor, size.width, size.height));
    if (released)
        MoveTo(window, OutlineAt(anchor, size.width, size.height));
}
