/*
 * Renders one adjustment curve off screen and paints it into a dialog static. A build takes the
 * background bitmap and an optional curve into a temporary world, copies the finished pixels into
 * the caller's lasting graph world, disposes of the temporary one and then draws the lasting one.
 * Showing is a separate step that needs only the lasting world's handle, so a repaint can reuse
 * the last picture without building it again.
 */
#include "filters/adjust/win32/CurveGraph.h"

#include <cstring>

#include "filters/adjust/CurveTables.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "ui/win32/ControlHelpers.h"

namespace {

constexpr int32_t kGraphWidth = 160;
constexpr int32_t kGraphHeight = 136;

// Bitmap 132 as 32-bit bottom-up rows into the world's pixels; false when it cannot be read.
bool CopyBackground(HWND dialog, const PixelMap& world)
{
    HBITMAP background = LoadBitmapA(ghInstance, MAKEINTRESOURCEA(132));
    if (background == nullptr)
        return false;
    // A positive height asks GetDIBits for bottom-up rows. At 32 bits with BI_RGB there is no
    // colour table, so the bare header can stand in for a BITMAPINFO.
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = kGraphWidth;
    info.biHeight = kGraphHeight;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    HDC dc = GetDC(dialog);
    bool copied = false;
    // One call can fill the whole map only when its rows are packed as the DIB's are, 160 * 4 =
    // 640 bytes each.
    if (world.rowBytes == kGraphWidth * 4) {
        copied = GetDIBits(dc, background, 0, kGraphHeight, world.pixels, reinterpret_cast<BITMAPINFO*>(&info),
                           DIB_RGB_COLORS) == kGraphHeight;
    } else {
        // Rows of another stride: one row at a time, bottom row first as the map stores them.
        for (int32_t y = 0; y < kGraphHeight; ++y)
            copied = GetDIBits(dc, background, UINT(y), 1, world.pixels + ptrdiff_t(y) * world.rowBytes,
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == 1;
    }
    ReleaseDC(dialog, dc);
    DeleteObject(background);
    return copied;
}

}  // namespace

PixMapHandle BuildCurveGraph(HWND dialog, int32_t graphId, int16_t curveWorld, const adjust::AdjustParams& p,
                             int32_t tabIndex, bool drawCurve, const ColorRamp& ramp)
{
    if (curveWorld == 0)
        return nullptr;
    int16_t temp = 0;
    const RECT bounds = {0, 0, kGraphWidth, kGraphHeight};
    // Without a temporary world nothing is redrawn or shown, and the caller still gets the graph
    // world's current handle.
    if (NewPWorld(&temp, &bounds) != 0 || temp == 0)
        return GetPWorldPixMap(curveWorld);
    // A new world re-issues every world's PixMap handle: both are read after the creation.
    PixMapHandle pmTemp = GetPWorldPixMap(temp);
    PixMapHandle pmCurve = GetPWorldPixMap(curveWorld);
    const PixelMap tempMap = ViewOf(pmTemp);
    if (!tempMap.Empty() && tempMap.width == kGraphWidth && tempMap.height == kGraphHeight) {
        CopyBackground(dialog, tempMap);
        if (drawCurve) {
            RECT r;
            GetItemClientRect(dialog, graphId, &r);
            // The same 2-pixel inset as in ShowCurveGraph, so the plot is given the size it will
            // be shown at: a 164 x 140 static gives 160 x 136, which is drawn unscaled.
            InflateRect(&r, -2, -2);
            adjust::DrawCurvePlot(pmTemp, p, tabIndex, r.right - r.left, r.bottom - r.top, ramp);
        }
        const PixelMap curve = ViewOf(pmCurve);
        // Equal height and stride let one memcpy move all the rows; on a mismatch the graph world
        // keeps its earlier picture, which is still shown below.
        if (!curve.Empty() && curve.height == tempMap.height && curve.rowBytes == tempMap.rowBytes)
            std::memcpy(curve.pixels, tempMap.pixels, size_t(tempMap.height) * size_t(tempMap.rowBytes));
    }
    DisposePWorld(temp);
    ShowCurveGraph(pmCurve, dialog, graphId, 1);
    return pmCurve;
}

void ShowCurveGraph(PixMapHandle pmCurve, HWND dialog, int32_t graphId, uint8_t)
{
    if (pmCurve == nullptr || *pmCurve == nullptr)
        return;
    RECT r;
    GetItemClientRect(dialog, graphId, &r);
    InflateRect(&r, -2, -2);
    HDC dc = GetDC(dialog);
    // Taken from the differences of the bounds, so the source starts at 0,0 even where the bounds
    // do not.
    const RECT source = {0, 0, (*pmCurve)->bounds.right - (*pmCurve)->bounds.left,
                         (*pmCurve)->bounds.bottom - (*pmCurve)->bounds.top};
    DrawPixMap(pmCurve, dc, &source, &r);
    ReleaseDC(dialog, dc);
}
