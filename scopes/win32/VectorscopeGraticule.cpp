#include "scopes/win32/VectorscopeGraticule.h"

#include <cstring>
#include <vector>

#include "resources/shared/ResourceIds.h"
#include "scopes/Vectorscope.h"
#include "ui/win32/FontsBitmaps.h"

namespace {

void FillBlack(const PixelMap& picture)
{
    for (int32_t y = 0; y < picture.height; ++y)
        std::memset(picture.Row(y), 0, static_cast<size_t>(picture.width) * 4);
}

// The bitmap's pixels as a 32-bit bottom-up device-independent bitmap of the picture's size, the
// fourth byte 0. The bitmap must not be selected into a context.
bool ReadBitmapInto(HDC dc, HBITMAP bitmap, const PixelMap& picture)
{
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = picture.height;  // bottom-up, as the pixel maps store their rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> rows(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    if (GetDIBits(dc, bitmap, 0, UINT(picture.height), rows.data(), &info, DIB_RGB_COLORS) != picture.height)
        return false;
    for (int32_t stored = 0; stored < picture.height; ++stored) {
        uint32_t* out = picture.Row(picture.height - 1 - stored);
        const uint32_t* in = rows.data() + static_cast<size_t>(stored) * static_cast<size_t>(picture.width);
        for (int32_t x = 0; x < picture.width; ++x)
            out[x] = in[x] & 0x00FFFFFFu;
    }
    return true;
}

bool ReadStoredGraticule(HDC dc, HINSTANCE module, const PixelMap& picture)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(module, MAKEINTRESOURCEA(IDB_VS_GRATICULE), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr)
        return false;
    const bool ok = ReadBitmapInto(dc, bitmap, picture);
    DeleteObject(bitmap);
    return ok;
}

SIZE Extent(HDC dc, const char* text)
{
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
    return size;
}

bool DrawTexts(HDC dc, int16_t calibration, const PixelMap& picture)
{
    const int32_t w = picture.width, h = picture.height;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = mem != nullptr ? CreateCompatibleBitmap(dc, w, h) : nullptr;
    const FontSize largeSize = VectorscopeLargeFont(h), smallSize = VectorscopeSmallFont(h),
                   textSize = VectorscopeTextFont(h);
    HFONT fonts[3] = {};
    bool ok = bitmap != nullptr;
    if (ok) {
        fonts[0] = CreateScaledFont(mem, "Arial", largeSize.height, largeSize.width, kFontBold | kFontItalic, 0);
        fonts[1] = CreateScaledFont(mem, "Arial", smallSize.height, smallSize.width, kFontBold | kFontItalic, 0);
        fonts[2] = CreateScaledFont(mem, "Arial", textSize.height, textSize.width, kFontItalic, 0);
        ok = fonts[0] != nullptr && fonts[1] != nullptr && fonts[2] != nullptr;
    }
    if (ok) {
        HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
        const RECT all = {0, 0, w, h};
        FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetTextColor(mem, RGB(kVectorscopeAmber.red >> 8, kVectorscopeAmber.green >> 8, kVectorscopeAmber.blue >> 8));
        SetBkMode(mem, TRANSPARENT);
        SetTextAlign(mem, TA_LEFT | TA_BASELINE);

        // The large font's ascent and descent serve every label; the widths are the large font's.
        VectorscopeLabelMetrics m{};
        HGDIOBJ oldFont = SelectObject(mem, fonts[0]);
        TEXTMETRICA tm;
        GetTextMetricsA(mem, &tm);
        m.ascent = tm.tmAscent;
        m.descent = tm.tmDescent;
        m.widthM = Extent(mem, "M").cx;
        m.widthR = Extent(mem, "R").cx;
        m.widthYL = Extent(mem, "YL").cx;
        m.widthY = Extent(mem, "Y").cx;
        m.widthG = Extent(mem, "G").cx;
        m.widthCY = Extent(mem, "CY").cx;
        m.widthC = Extent(mem, "C").cx;
        SelectObject(mem, fonts[2]);
        GetTextMetricsA(mem, &tm);
        m.textAscent = tm.tmAscent;
        m.calibrationWidth = Extent(mem, VectorscopeCalibrationMeasure(calibration)).cx;

        const VectorscopeGeometry g = VectorscopeGeometryFor(w, h, calibration, kDefaultVideoLevels);
        TextPlacement at[kVectorscopeTextCount];
        PlaceVectorscopeTexts(g, m, at);
        for (int i = 0; i < kVectorscopeTextCount; ++i) {
            const char* text = i == kTextCalibration ? VectorscopeCalibrationText(calibration) : kVectorscopeTexts[i];
            SelectObject(mem, fonts[kVectorscopeTextFont[i]]);
            TextOutA(mem, at[i].x, at[i].y, text, int(std::strlen(text)));
        }
        SelectObject(mem, oldFont);
        SelectObject(mem, oldBitmap);
        ok = ReadBitmapInto(mem, bitmap, picture);
    }
    for (HFONT f : fonts)
        if (f != nullptr)
            DeleteObject(f);
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    if (mem != nullptr)
        DeleteDC(mem);
    return ok;
}

}  // namespace

bool PaintVectorscopeGraticule(HDC dc, HINSTANCE module, int16_t calibration, const PixelMap& picture)
{
    if (picture.Empty())
        return false;
    const bool ok = picture.width == 160 ? ReadStoredGraticule(dc, module, picture)
                                         : DrawTexts(dc, calibration, picture);
    if (!ok)
        FillBlack(picture);
    return ok;
}
