/*
 * Holds the steps that settings dialogs share around a clip's record and a monitor. OpenClipRecord
 * and StoreClipRecord copy the record between the clip's handle and the caller's buffer, while
 * OpenDialogBlock and CloseDialogBlock bracket the life of a locked working block. RemakeWorld
 * keeps an offscreen world matched to a rectangle. MonitorToolPress starts the hand drag that
 * MonitorHandMove continues while the window holds the capture; the state between the two lies in
 * the caller's MonitorState and drag flag.
 */
#include "ui/win32/DialogSteps.h"

#include <cstring>

#include "host/win32/ClipScrollbar.h"
#include "host/win32/PremInfo.h"
#include "ui/Preferences.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/MessageSeam.h"

void OpenClipRecord(ClipHandle clip, uint8_t* record, int32_t recordSize, int32_t version, UpgradeParamsFn upgrade,
                    void (*initParams)(uint8_t* record))
{
    MemHandle hParams = (*clip)->hParams;
    if (hParams == nullptr || *hParams == nullptr) {
        initParams(record);
        return;
    }
    // The version is the record's first four bytes. A block shorter than that counts as version 0.
    int32_t stored = 0;
    if (GetMemHandleSize(hParams) >= 4)
        std::memcpy(&stored, *hParams, 4);
    if (stored != version)
        upgrade(HostMemoryServices(), hParams, true);
    // The size is read only now because the upgrade works on the handle itself and may have
    // resized it. A block smaller than the record fills just its front; the rest of the buffer
    // keeps what the caller had there.
    int32_t size = GetMemHandleSize(hParams);
    if (size > recordSize)
        size = recordSize;  // a larger block is read as the record's size
    if (size > 0)
        std::memcpy(record, *hParams, size_t(size));
}

bool StoreClipRecord(ClipHandle clip, const uint8_t* record, int32_t recordSize)
{
    MemHandle h = (*clip)->hParams;
    const bool made = h == nullptr;
    if (made)
        h = NewMemHandle(recordSize);
    else
        SetMemHandleSize(h, recordSize);
    // Reading the size back shows whether the allocation or resize worked. On failure a handle
    // made here is disposed of, while one the clip already had stays with the clip.
    if (h == nullptr || *h == nullptr || GetMemHandleSize(h) < recordSize) {
        if (made && h != nullptr)
            DisposeMemHandle(h);
        return false;
    }
    (*clip)->hParams = h;
    std::memcpy(*h, record, size_t(recordSize));
    return true;
}

// Positions are read from the bar in 32 bits (a clip can be longer than the 16-bit position of
// the scroll message).
bool StepFrameScroll(HWND dialog, ClipHandle clip, WPARAM wParam)
{
    const uint32_t code = LOWORD(wParam);
    if (code == kScrollTop)
        SetDlgItemTextA(dialog, 500, "SB_TOB");
    else if (code == kScrollBottom)
        SetDlgItemTextA(dialog, 500, "SB_BOTTOM");
    const ClipScrollState bar = ReadClipScrollbar(dialog);
    int32_t position = 0;
    // With no step to make, the bar keeps its position and the caller learns that nothing moved.
    if (!StepClipScrollPosition(code, bar, GetClipFrameRate(clip), &position))
        return false;
    SendDlgItemMessageA(dialog, kClipScrollbarId, SBM_SETPOS, WPARAM(position), TRUE);
    return true;
}

void RemakeWorld(int16_t* id, const Rect32& rect, const char* failure, PixMapHandle* map)
{
    // A world with the same bounds is reused with its pixels. All four edges are compared, so
    // going from 0, 0, 320, 240 to 10, 0, 330, 240 makes a new world although the size is equal.
    if (*id != 0) {
        PixMapHandle pm = GetPWorldPixMap(*id);
        const Rect32 bounds = pm != nullptr && *pm != nullptr ? (*pm)->bounds : Rect32{};
        if (bounds.left == rect.left && bounds.top == rect.top && bounds.right == rect.right &&
            bounds.bottom == rect.bottom) {
            *map = pm;
            return;
        }
        DisposePWorld(*id);
        *id = 0;
    }
    *map = nullptr;
    // The id and the map are already cleared here, so a failed allocation leaves 0 and null
    // instead of a disposed world.
    int16_t made = 0;
    if (NewPWorld(&made, reinterpret_cast<const RECT*>(&rect)) != 0 || made == 0) {
        ShowMessageBox(nullptr, failure, "Debug", MB_OK);
        return;
    }
    *id = made;
    *map = GetPWorldPixMap(made);
}

Rect32 ClientRectOnScreen(HWND window)
{
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height to add
    // to the screen origin.
    RECT c;
    GetClientRect(window, &c);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return Rect32{origin.x, origin.y, origin.x + c.right, origin.y + c.bottom};
}

void LayoutDockedMonitor(HWND dialog)
{
    RECT monitor;
    // SetWindowPos takes a child's position in its parent's client coordinates, hence this
    // conversion. The monitor keeps its top left corner but gets the fixed size, and the 16 pixel
    // high scroll bar goes one pixel below it.
    GetItemClientRect(dialog, 3, &monitor);
    SetWindowPos(GetDlgItem(dialog, 3), nullptr, monitor.left, monitor.top, kMonitorControlWidth,
                 kMonitorControlHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(GetDlgItem(dialog, kClipScrollbarId), nullptr, monitor.left, monitor.top + kMonitorControlHeight + 1,
                 kMonitorControlWidth, 16, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DrawSplitMarkers(HDC dc, const MonitorPaintResult& pass)
{
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // A marker may have at most four points, the size of the local array.
    for (const SplitMarker& m : pass.markers) {
        POINT points[4];
        for (int32_t i = 0; i < m.count; ++i)
            points[i] = POINT{m.points[i].x, m.points[i].y};
        Polygon(dc, points, m.count);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void PaintMonitorHatch(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT c;
    GetClientRect(window, &c);
    FrameRect(dc, &c, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&c, -1, -1);
    uint8_t rows[8];
    ZebraPatternRows(0, rows);
    // CreateBitmap expects each row padded to 16 bits. The pattern byte lands in the low half of
    // the WORD, which comes first in memory and holds the row's eight pixels.
    WORD padded[8];
    for (int i = 0; i < 8; ++i)
        padded[i] = rows[i];
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, padded);
    HBRUSH hatch = bits != nullptr ? CreatePatternBrush(bits) : nullptr;
    if (hatch != nullptr) {
        FillRect(dc, &c, hatch);
        DeleteObject(hatch);
    }
    if (bits != nullptr)
        DeleteObject(bits);
    EndPaint(window, &ps);
}

// The high bit tells whether the key is down; the low bit is only its toggle state.
bool CtrlKeyHeld() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

MonitorGeometry DockedMonitorGeometry(HWND window, const Rect32& frameRect)
{
    RECT c;
    GetClientRect(window, &c);
    // The 2 leaves out a one pixel frame on each side, as PaintMonitorHatch draws it: a client
    // width of 242 gives a picture width of 240.
    return MonitorGeometry{frameRect.right - frameRect.left, frameRect.bottom - frameRect.top, c.right - 2,
                           c.bottom - 2};
}

bool MonitorToolPress(HWND window, MonitorState& m, bool floating, WPARAM wParam, int32_t mouseX, int32_t mouseY,
                      const MonitorGeometry& g, bool* handDragging)
{
    m.mouseX = mouseX;
    m.mouseY = mouseY;
    m.dragX = mouseX;
    m.dragY = mouseY;
    // A hand drag needs a docked monitor and a zoom index above 1. It does not affect the result,
    // which is true only for a zoom tool click.
    if (m.handTool && m.zoomIndex > 1 && !floating) {
        SetCapture(window);
        *handDragging = true;
    }
    if (!m.zoomTool || floating)
        return false;
    // Ctrl as the click carries it: the key's state when the button went down, not as the
    // keyboard state reads later, which can lag behind the key's release.
    const bool out = (wParam & MK_CONTROL) != 0;
    if (ZoomClick(&m, out, g))
        InvalidateRect(window, nullptr, FALSE);
    // True even when ZoomClick changed nothing: the click still belonged to the zoom tool.
    return true;
}

void MonitorHandMove(HWND window, MonitorState& m, bool floating, int32_t mouseX, int32_t mouseY,
                     const MonitorGeometry& g, bool handDragging)
{
    // The capture is tested besides the flag, so a drag stops moving the picture once another
    // window takes the capture, even if the flag is still set.
    if (m.zoomIndex <= 1 || floating || !handDragging || GetCapture() != window)
        return;
    const PanLimits limits = ComputePanLimits(m, g.frameWidth, g.frameHeight, g.pictureWidth, g.pictureHeight);
    if (HandDrag(&m, mouseX, mouseY, limits))
        InvalidateRect(window, nullptr, FALSE);
}

DialogBlockLayout LayoutDialogBlock(int32_t recordSize, int32_t fieldsSize, int32_t extraSize)
{
    DialogBlockLayout layout;
    layout.preferences = recordSize;
    // Adding 7 and masking rounds up to a multiple of 8, so the fields and the extra part start
    // aligned. With fields at 104 and a fieldsSize of 30, extra starts at 136, not 134.
    layout.fields = (recordSize + int32_t(sizeof(Preferences)) + 7) & ~7;
    layout.extra = (layout.fields + fieldsSize + 7) & ~7;
    layout.size = layout.extra + extraSize;
    return layout;
}

uint8_t* OpenDialogBlock(HWND dialog, int32_t size, MemHandle* handle)
{
    *handle = NewMemHandleClear(size);
    // Without memory the dialog is cancelled and the handle is null, which CloseDialogBlock
    // accepts.
    if (*handle == nullptr || **handle == nullptr) {
        *handle = nullptr;
        EndDialog(dialog, IDCANCEL);
        return nullptr;
    }
    // The lock keeps the block in place, so the returned pointer holds until CloseDialogBlock
    // unlocks it.
    LockMemHandle(*handle);
    return reinterpret_cast<uint8_t*>(**handle);
}

void CloseDialogBlock(MemHandle* handle)
{
    // The handle is set to null at the end, so a second call returns here.
    if (*handle == nullptr)
        return;
    UnlockMemHandle(*handle);
    DisposeMemHandle(*handle);
    *handle = nullptr;
}

// A left edge of -1 marks a rectangle as not set. This test also refuses empty ones: 0, 0, 0, 50
// is unusable here, yet RectLeftUnset returns false for it.
bool RectUnusable(const Rect32& r) { return r.left == -1 || r.right - r.left < 1 || r.bottom - r.top < 1; }
bool RectLeftUnset(const Rect32& r) { return r.left == -1; }

void PaintWindowBlack(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // Only the area that needs painting is filled, not the whole client.
    FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window, &ps);
}
