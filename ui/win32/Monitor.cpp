/*
 * Turns mouse and paint messages of the docked picture control into tool actions, pictures and
 * overlays. A press or drag moves the split, pans the picture or samples a pixel; a sample goes on
 * to the statistics, the readouts and, when enabled, the scopes. Painting draws the picture first,
 * then copies the marked pixels into two mask devices at the same scale. The overlays are brushed
 * through those masks, also between paints. The state is that of the open dialog in gFullDialog,
 * and its zebraBusy flag keeps the overlays off masks that are being refilled.
 */
#include "ui/win32/Monitor.h"

#include <cstring>

#include "host/ColorTables.h"
#include "host/win32/ClipScrollbar.h"
#include "host/win32/MaskBitmap.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "scopes/win32/Readouts.h"
#include "scopes/win32/Scopes.h"
#include "ui/MonitorPainter.h"
#include "ui/PixelWorlds.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/DialogSteps.h"
#include "ui/win32/FullDialog.h"
#include "ui/win32/Toolbars.h"

namespace {

// The hand tool's capture: a drag steps only while the monitor holds it.
bool gHandDragging = false;

Rect32 ToRect32(const RECT& r) { return Rect32{r.left, r.top, r.right, r.bottom}; }
RECT ToRect(const Rect32& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The rows are widened to WORDs because CreateBitmap expects each scan line to fill whole words: a
// row 0xF0 becomes 0x00F0, stored low byte first as F0 00, so its eight pixels stay in front. The
// caller owns both the returned brush and the bitmap and deletes each one, since the bitmap can
// exist even when the brush is null.
HBRUSH MakePatternBrush(const uint8_t rows[8], HBITMAP* bitmap)
{
    WORD padded[8];
    for (int i = 0; i < 8; ++i)
        padded[i] = rows[i];
    *bitmap = CreateBitmap(8, 8, 1, 1, padded);
    return *bitmap != nullptr ? CreatePatternBrush(*bitmap) : nullptr;
}

// PaintMonitor hands this to the picture painter as its render callback; context is the dialog's
// state block, which goes on to the form's hook.
void PreviewRender(void* context, PixMapHandle source, PixMapHandle destination)
{
    gFullForm->hooks.renderHook(static_cast<uint8_t*>(context), source, destination, true);
}

// Stretches the mask rows of `buffer`, rectangle `from`, into the mask device at `to`.
void StretchMask(HDC maskDc, HDC scratch, const BitmapBuffer* buffer, const Rect32& from, const Rect32& to)
{
    HBITMAP bits = CreateMaskBitmap(buffer);
    if (bits == nullptr)
        return;
    HGDIOBJ old = SelectObject(scratch, bits);
    StretchBlt(maskDc, to.left, to.top, to.right - to.left, to.bottom - to.top, scratch, from.left, from.top,
               from.right - from.left, from.bottom - from.top, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted, so the old object goes back
    // first.
    SelectObject(scratch, old);
    DeleteObject(bits);
}

// Fills the mask device with the picture's marked pixels, with the same zoom, pan and split.
void FillMaskDevice(HDC target, HDC maskDc, const BitmapBuffer* dst, const BitmapBuffer* src,
                    const MonitorPaintResult& pass, int32_t splitPos, bool across)
{
    if (maskDc == nullptr)
        return;
    HDC scratch = CreateCompatibleDC(target);
    if (scratch == nullptr)
        return;
    const Rect32& r = pass.picture;
    // The mask device holds the picture from its own corner, without the frame offset: a picture
    // at 1,1 to 161,121 is filled at 0,0 to 160,120. DrawOverlay adds the offset again when it
    // copies from 0,0 of the mask.
    const Rect32 origin = {0, 0, r.right - r.left, r.bottom - r.top};
    if (pass.split) {
        const SplitRects at = ComputeSplitRects(origin, pass.source, splitPos, across);
        // Each part gets the marks of its own image: area a from the source's mask, area c from
        // the destination's. The areas to read come from the paint pass; those to fill are
        // computed again for the shifted origin.
        StretchMask(maskDc, scratch, src, pass.splitRects.b, at.a);
        StretchMask(maskDc, scratch, dst, pass.splitRects.d, at.c);
    } else {
        StretchMask(maskDc, scratch, dst, pass.source, origin);
    }
    DeleteDC(scratch);
}

// The overlay's target: the docked picture area of control 3, or the floating window at the
// record's preview size.
bool OverlayTarget(HWND* window, POINT* at, SIZE* size)
{
    const FullDialogFields& f = *gFullDialog;
    HWND dialog = reinterpret_cast<HWND>(f.frame.hwndDialog);
    if (f.previewFloats && ghwndPreview != nullptr) {
        const Rect32& r = *DialogRecord().previewRect;
        *window = ghwndPreview;
        *at = POINT{0, 0};
        *size = SIZE{r.right - r.left, r.bottom - r.top};
    } else {
        *window = GetDlgItem(dialog, 3);
        // The docked picture lies inside the one-pixel frame that PaintMonitor draws, so the
        // overlay starts at 1,1 and is two pixels smaller each way: a 162 x 122 client area gives
        // 160 x 120.
        RECT c;
        GetClientRect(*window, &c);
        *at = POINT{1, 1};
        *size = SIZE{c.right - 2, c.bottom - 2};
    }
    return *window != nullptr;
}

void DrawOverlay(HDC maskDc, HBRUSH brush)
{
    HWND window;
    POINT at;
    SIZE size;
    // The overlay functions pass on a brush that could not be made without testing it; that case
    // ends here with nothing drawn.
    if (maskDc == nullptr || brush == nullptr || !OverlayTarget(&window, &at, &size))
        return;
    // A context from GetDC works outside the paint cycle and is not limited to the region being
    // repainted.
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, brush);
    // Where the mask bit is 1 the brush, elsewhere the picture unchanged.
    BitBlt(dc, at.x, at.y, size.cx, size.cy, maskDc, 0, 0, 0xE20746);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
}

}  // namespace

// Stores the point and its colour in the record's statistics, lets the form's hook work on them
// with the level preferences, and only then updates the readouts, which take the state block that
// the hook was given. The caller supplies a point inside pmSrc; OnMonitorDrag gets it from
// DockedSamplePoint.
void TakeSample(HWND dialog, const Point32& point)
{
    FullDialogFields& f = *gFullDialog;
    const FullRecordView rec = DialogRecord();
    const Preferences& prefs = *DialogPreferences();
    RefreshPixelWorldAddresses(HostWorldServices());
    Color16 colour{};
    ReadPixelRgb16(point.x, point.y, &colour, f.frame.pmSrc);
    rec.stats->sampleX = point.x;
    rec.stats->sampleY = point.y;
    Color16ToBytes(colour, rec.stats->sampleColor);
    gFullForm->hooks.processSample(rec.stats, gDialogState, prefs.levelsWhite, prefs.levelsBlack,
                                   prefs.levelsBlackIre);
    ShowSampleStatistics(dialog, gDialogState, f.previewFloats);
    if (*rec.sampleEnable) {
        UpdateWaveform(gDialogState, f.frame.pmDst, 1);
        UpdateVectorscope(gDialogState, VectorscopeSource(), 1);
    }
}

namespace {

MonitorGeometry DockedGeometry(HWND window) { return DockedMonitorGeometry(window, gFullDialog->frameRect); }

// A move with the button down (and the tail of a press with the split or sample tool).
void OnMonitorDrag(HWND window, int32_t mouseX, int32_t mouseY)
{
    FullDialogFields& f = *gFullDialog;
    MonitorState& m = f.monitor;
    const MonitorGeometry g = DockedGeometry(window);
    const FullRecordView rec = DialogRecord();
    HWND dialog = reinterpret_cast<HWND>(f.frame.hwndDialog);
    // One tool acts per event, tested in the order split, hand, sample.
    if (m.splitTool) {
        m.mouseX = mouseX;
        m.mouseY = mouseY;
        // Only a true result from PlaceSplit asks for a repaint, and that without erasing the
        // background first, which would flicker during a drag.
        if (PlaceSplit(rec.splitPos, rec.splitHorizontal, mouseX, mouseY, CtrlKeyHeld(), g.pictureWidth,
                       g.pictureHeight, 1))
            InvalidateRect(window, nullptr, FALSE);
    } else if (m.handTool) {
        MonitorHandMove(window, m, f.previewFloats != 0, mouseX, mouseY, g, gHandDragging);
    } else if (m.sampleTool) {
        m.mouseX = mouseX;
        m.mouseY = mouseY;
        const PixelMap src = ViewOf(f.frame.pmSrc);
        Point32 point;
        // While the preview floats, the docked control shows a hatch instead of the picture, so
        // there is no pixel to sample in it.
        if (!f.previewFloats && DockedSamplePoint(m, g, src.width, src.height, &point))
            TakeSample(dialog, point);
    }
}

// MonitorToolPress handles the click itself and can start a hand drag through gHandDragging; a
// true result brings the toolbar buttons up to date. The split and sample tools act at the press
// position already, so the press is run on as a drag instead of waiting for the first move.
void OnMonitorPress(HWND window, WPARAM wParam, int32_t mouseX, int32_t mouseY)
{
    FullDialogFields& f = *gFullDialog;
    MonitorState& m = f.monitor;
    if (MonitorToolPress(window, m, f.previewFloats != 0, wParam, mouseX, mouseY, DockedGeometry(window),
                         &gHandDragging))
        SyncToolbarButtons();
    if (m.splitTool || m.sampleTool)
        OnMonitorDrag(window, mouseX, mouseY);
}

}  // namespace

void PaintMonitor(HWND target, bool floating)
{
    if (gFullDialog == nullptr)
        return;
    FullDialogFields& f = *gFullDialog;
    const FullRecordView rec = DialogRecord();
    RefreshPixelWorldAddresses(HostWorldServices());
    if (floating && ghwndPreview != nullptr)
        target = ghwndPreview;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(target, &ps);
    RECT client;
    GetClientRect(target, &client);
    if (!floating)
        FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    ClipHandle clip = static_cast<ClipHandle>(f.frame.hostRecord);
    HWND dialog = reinterpret_cast<HWND>(f.frame.hwndDialog);
    MonitorPaintRequest request;
    request.srcWorld = gDialogWorlds.pwSrc;
    request.dstWorld = gDialogWorlds.pwDst;
    request.floating = floating;
    request.client = ToRect32(client);
    // The scrollbar's position is used only while the source is not marked valid; otherwise 0 is
    // passed.
    request.framePos = f.frame.srcValid ? 0 : GetClipScrollPosition(clip, dialog);
    request.splitPos = *rec.splitPos;
    request.splitHorizontal = *rec.splitHorizontal;
    request.render = PreviewRender;
    request.renderContext = gDialogState;
    const ClipView view = ReadClipView(clip);
    const MonitorPaintResult pass = PaintMonitorPicture(f.frame, f.monitor, request, HostWorldServices(), view,
                                                        reinterpret_cast<DeviceContextRef>(dc));
    if (!pass.drewPicture) {
        // No world to show (the host could not make one): a black picture, nothing else.
        const RECT r = ToRect(pass.picture);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // This early return needs its own EndPaint, because each BeginPaint must be matched by
        // one.
        EndPaint(target, &ps);
        return;
    }
    if (pass.split)
        DrawSplitMarkers(dc, pass);

    // Both overlay functions return at once while this flag is set, whoever calls them, so a
    // half-filled mask is not drawn. It must be back at 0 before the two calls below, or they
    // would draw nothing. The one flag serves zebra and gamut alike.
    f.zebraBusy = 1;
    const bool across = *rec.splitHorizontal != 0;
    if (rec.zebraEnable != nullptr && *rec.zebraEnable && f.zebraMaskValid)
        FillMaskDevice(dc, f.hdcZebraMask, f.zebraMaskDst, f.zebraMaskSrc, pass, *rec.splitPos, across);
    if (rec.gamutWarnEnable != nullptr && *rec.gamutWarnEnable && f.gamutMaskValid)
        FillMaskDevice(dc, f.hdcGamutMask, f.gamutMaskDst, f.gamutMaskSrc, pass, *rec.splitPos, across);
    f.zebraBusy = 0;
    DrawZebraOverlay(gDialogState);
    DrawGamutOverlay(gDialogState);
    // A repaint that rendered nothing new leaves the scopes as they are.
    if (pass.rendered) {
        UpdateWaveform(gDialogState, f.frame.pmDst, 1);
        UpdateVectorscope(gDialogState, VectorscopeSource(), 1);
    }
    EndPaint(target, &ps);
}

// Each call that gets past the tests moves zebraTick on by one, and ZebraPatternRows turns the
// tick into the eight rows of the stripe brush, so the pattern can change from call to call. The
// mask is only read here; PaintMonitor fills it. The block is merely tested for null.
void DrawZebraOverlay(uint8_t* block)
{
    if (gFullDialog == nullptr || block == nullptr)
        return;
    FullDialogFields& f = *gFullDialog;
    const FullRecordView rec = DialogRecord();
    if (f.zebraBusy || rec.zebraEnable == nullptr || !*rec.zebraEnable || !f.zebraMaskValid)
        return;
    f.zebraTick += 1;
    uint8_t rows[8];
    ZebraPatternRows(f.zebraTick, rows);
    HBITMAP bits = nullptr;
    HBRUSH stripes = MakePatternBrush(rows, &bits);
    DrawOverlay(f.hdcZebraMask, stripes);
    if (stripes != nullptr)
        DeleteObject(stripes);
    if (bits != nullptr)
        DeleteObject(bits);
}

void DrawGamutOverlay(uint8_t* block)
{
    if (gFullDialog == nullptr || block == nullptr)
        return;
    FullDialogFields& f = *gFullDialog;
    const FullRecordView rec = DialogRecord();
    if (f.zebraBusy || rec.gamutWarnEnable == nullptr || !*rec.gamutWarnEnable || !f.gamutMaskValid)
        return;
    f.gamutTick -= 1;
    const Color16 c = DialogPreferences()->gamutWarnColor;
    // The preference keeps 16 bits per channel and the brush takes 8, so the high byte is used:
    // 0x8000 becomes 128.
    HBRUSH solid = CreateSolidBrush(RGB(c.red >> 8, c.green >> 8, c.blue >> 8));
    DrawOverlay(f.hdcGamutMask, solid);
    if (solid != nullptr)
        DeleteObject(solid);
}

void UpdateMonitorCursors(HWND dialog, HCURSOR const cursors[9])
{
    const FullDialogFields& f = *gFullDialog;
    const MonitorState& m = f.monitor;
    const bool ctrl = CtrlKeyHeld();
    HCURSOR arrow = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
    auto tool = [&](int i) { return cursors[i]; };
    if (!f.previewFloats) {
        HCURSOR c = arrow;
        // With Ctrl held the lower zoom limit counts, without it the upper one, and both limits
        // show cursors[4]. At index 1, for example, Ctrl gives cursors[4]; without Ctrl it is
        // cursors[0], unless 1 is also the top index or zoomIndex100.
        if (m.zoomTool && ctrl)
            c = m.zoomIndex <= 1 ? tool(4) : m.zoomIndex == m.zoomIndex100 ? tool(3) : tool(1);
        else if (m.zoomTool)
            c = m.zoomIndex >= m.zoomIndexMax ? tool(4) : m.zoomIndex == m.zoomIndex100 ? tool(2) : tool(0);
        else if (m.sampleTool)
            c = tool(7);
        else if (m.handTool)
            c = m.zoomIndex <= 1 ? arrow : tool(5);
        else if (m.splitTool)
            c = ctrl ? tool(8) : tool(6);
        SetItemCursor(c, 3);
    } else {
        // While the picture floats, the docked control keeps the arrow. The preview window has
        // cursors for the sample and split tools only; zoom and hand leave the arrow there.
        SetItemCursor(arrow, 3);
        if (ghwndPreview != nullptr)
            SetWindowCursor(ghwndPreview, m.sampleTool ? tool(7) : m.splitTool ? (ctrl ? tool(8) : tool(6)) : arrow);
    }
    // A change of tool, zoom limit or Ctrl shows under a mouse that does not move.
    HCURSOR shown = GetCursor();
    // Only one of the dialog's own nine cursors is replaced, so a pointer resting over some other
    // window keeps its shape.
    for (int i = 0; i < 9; ++i)
        if (shown == cursors[i] && shown != gLastCursor && gLastCursor != nullptr) {
            SetCursor(gLastCursor);
            break;
        }
}

void ForgetCursors()
{
    if (gFullDialog != nullptr) {
        HWND dialog = reinterpret_cast<HWND>(gFullDialog->frame.hwndDialog);
        if (HWND monitor = GetDlgItem(dialog, 3))
            RestoreClassCursor(monitor);
    }
    if (ghwndPreview != nullptr)
        RestoreClassCursor(ghwndPreview);
    // With the handle cleared, the null test in UpdateMonitorCursors keeps it from setting a
    // cursor that has been destroyed.
    gLastCursor = nullptr;
}

LRESULT CALLBACK SampleMonitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without an open dialog (before its block exists, after it was released) the monitor only
    // paints its background.
    if (gFullDialog == nullptr) {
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
        if (gFullDialog->previewFloats)
            PaintMonitorHatch(window);
        else
            PaintMonitor(window, false);
        return 0;
    case WM_LBUTTONDOWN:
        OnMonitorPress(window, wParam, mouseX, mouseY);
        return 0;
    case WM_MOUSEMOVE:
        // A move without the left button does nothing; the tools act on presses and drags only.
        if (wParam & MK_LBUTTON)
            OnMonitorDrag(window, mouseX, mouseY);
        return 0;
    case WM_LBUTTONUP:
        gHandDragging = false;
        ReleaseCapture();
        return 0;
    // The capture can also be lost without a button release, and the hand drag has to end then
    // too.
    case WM_CAPTURECHANGED:
        gHandDragging = false;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
