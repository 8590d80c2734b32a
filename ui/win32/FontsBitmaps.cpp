/*
 * Creates fonts scaled to a device's resolution and draws bitmaps, either whole or with one colour
 * left transparent. Sizes pass through the device context's own mapping, so the results suit its
 * logical units. The functions share no state, and the caller owns the returned font and keeps its
 * bitmaps.
 */
#include "ui/win32/FontsBitmaps.h"

#include <cstdlib>
#include <cstring>

#include "ui/FontScale.h"

// Returns null when the font cannot be created. The attributes are a combination of the kFont
// bits.
HFONT CreateScaledFont(HDC dc, const char* face, int32_t height, int32_t width, int32_t attributes,
                       int32_t logical)
{
    SaveDC(dc);
    // ModifyWorldTransform works only in advanced graphics mode, so this comes first. With the
    // identity transform and zero origins, DPtoLP below scales the size without shifting it.
    SetGraphicsMode(dc, GM_ADVANCED);
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    SetWindowOrgEx(dc, 0, 0, nullptr);

    float dpiX, dpiY;
    if (logical != 0) {
        dpiX = float(GetDeviceCaps(dc, LOGPIXELSX));
        dpiY = float(GetDeviceCaps(dc, LOGPIXELSY));
    } else {
        const int sizeX = GetDeviceCaps(dc, HORZSIZE), sizeY = GetDeviceCaps(dc, VERTSIZE);
        // Pixels per inch from the physical size in millimetres: 1920 pixels over 508 mm give 96.
        // A device that reports no size gets 0 instead of a division by zero.
        dpiX = sizeX != 0 ? float(GetDeviceCaps(dc, HORZRES)) * 25.4f / float(sizeX) : 0.0f;
        dpiY = sizeY != 0 ? float(GetDeviceCaps(dc, VERTRES)) * 25.4f / float(sizeY) : 0.0f;
    }
    const FontScalePoint size = ScaledFontPoint(width, height, dpiX, dpiY);
    POINT p = {size.x, size.y};
    DPtoLP(dc, &p, 1);

    LOGFONTA lf;
    // Zeroing also leaves lfWidth 0, which lets the system choose the natural width, and ends the
    // face name that strncpy may cut.
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = ScaledFontHeight(p.y);
    lf.lfWeight = (attributes & kFontBold) != 0 ? FW_BOLD : 0;
    lf.lfItalic = (attributes & kFontItalic) != 0;
    lf.lfUnderline = (attributes & kFontUnderline) != 0;
    lf.lfStrikeOut = (attributes & kFontStrikeOut) != 0;
    lf.lfCharSet = ANSI_CHARSET;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&lf);

    // The natural average width is known only from a real font, so a first one is made, measured
    // and replaced by one with the scaled width.
    if (width != 0 && font != nullptr) {
        HGDIOBJ previous = SelectObject(dc, font);
        TEXTMETRICA tm;
        std::memset(&tm, 0, sizeof tm);
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, previous);
        DeleteObject(font);
        lf.lfWidth = ScaledFontWidth(tm.tmAveCharWidth, p.x, p.y);
        font = CreateFontIndirectA(&lf);
    }
    RestoreDC(dc, -1);
    return font;
}

void DrawBitmapAt(HDC dc, HBITMAP bitmap, int32_t x, int32_t y)
{
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // Both contexts need the same mapping mode, so that one logical size covers the same pixels in
    // each.
    SetMapMode(memory, GetMapMode(dc));
    BITMAP info;
    std::memset(&info, 0, sizeof info);
    GetObjectA(bitmap, sizeof info, &info);
    POINT size = {info.bmWidth, info.bmHeight};
    DPtoLP(dc, &size, 1);
    POINT origin = {0, 0};
    DPtoLP(memory, &origin, 1);
    BitBlt(dc, x, y, size.x, size.y, memory, origin.x, origin.y, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int32_t x, int32_t y, COLORREF key)
{
    // Only the low 16 bits count, as a signed number: 70000 becomes 4464.
    x = int16_t(x);
    y = int16_t(y);
    HDC image = CreateCompatibleDC(dc);
    HGDIOBJ imagePrevious = SelectObject(image, bitmap);
    SetMapMode(image, GetMapMode(dc));
    BITMAP info;
    std::memset(&info, 0, sizeof info);
    GetObjectA(bitmap, sizeof info, &info);
    POINT size = {info.bmWidth, info.bmHeight};
    DPtoLP(image, &size, 1);
    const int w = size.x, h = size.y;

    HDC back = CreateCompatibleDC(dc);
    HDC mask = CreateCompatibleDC(dc);
    HDC work = CreateCompatibleDC(dc);
    HDC save = CreateCompatibleDC(dc);
    HBITMAP backBitmap = CreateBitmap(w, h, 1, 1, nullptr);
    HBITMAP maskBitmap = CreateBitmap(w, h, 1, 1, nullptr);
    HBITMAP workBitmap = CreateCompatibleBitmap(dc, w, h);
    HBITMAP saveBitmap = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ backPrevious = SelectObject(back, backBitmap);
    HGDIOBJ maskPrevious = SelectObject(mask, maskBitmap);
    HGDIOBJ workPrevious = SelectObject(work, workBitmap);
    HGDIOBJ savePrevious = SelectObject(save, saveBitmap);

    BitBlt(save, 0, 0, w, h, image, 0, 0, SRCCOPY);  // to give the caller its bitmap back
    // The monochrome mask: 1 where the bitmap has the key colour, 0 elsewhere.
    const COLORREF background = SetBkColor(image, key);
    // Copying colour to monochrome turns pixels of the source's background colour into 1, hence
    // the key set above.
    BitBlt(mask, 0, 0, w, h, image, 0, 0, SRCCOPY);
    // Must precede the AND into image: there the 1 bits of the monochrome source take image's
    // background colour, which has to be white to keep the opaque pixels.
    SetBkColor(image, background);
    BitBlt(back, 0, 0, w, h, mask, 0, 0, NOTSRCCOPY);  // the inverted mask
    // Composed off screen, so the destination changes in one copy. Where the mask is 1, the
    // destination pixel survives and is ORed with 0; where it is 0, black is ORed with the
    // bitmap's pixel.
    BitBlt(work, 0, 0, w, h, dc, x, y, SRCCOPY);       // the destination under the bitmap
    BitBlt(work, 0, 0, w, h, mask, 0, 0, SRCAND);      // cleared where the bitmap is opaque
    BitBlt(image, 0, 0, w, h, back, 0, 0, SRCAND);     // the key-coloured pixels cleared
    BitBlt(work, 0, 0, w, h, image, 0, 0, SRCPAINT);   // the two combined
    BitBlt(dc, x, y, w, h, work, 0, 0, SRCCOPY);
    BitBlt(image, 0, 0, w, h, save, 0, 0, SRCCOPY);

    // The bitmaps are deselected first, since GDI does not delete one that is still selected into
    // a context.
    SelectObject(back, backPrevious);
    SelectObject(mask, maskPrevious);
    SelectObject(work, workPrevious);
    SelectObject(save, savePrevious);
    DeleteObject(backBitmap);
    DeleteObject(maskBitmap);
    DeleteObject(workBitmap);
    DeleteObject(saveBitmap);
    SelectObject(image, imagePrevious);
    DeleteDC(back);
    DeleteDC(mask);
    DeleteDC(work);
    DeleteDC(save);
    DeleteDC(image);
}
