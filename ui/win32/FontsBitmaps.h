// GDI routines that the dialogs, the knob and the scopes share. The caller keeps the bitmaps it
// passes and deletes the fonts it gets.
#pragma once

#include <windows.h>

#include <cstdint>

// Attribute bits of CreateScaledFont.
enum : int32_t {
    kFontBold = 1,
    kFontItalic = 2,
    kFontUnderline = 4,
    kFontStrikeOut = 8,
};

// A font of height x width tenths of a point for dc (width 0: the face's own proportions),
// measured in logical dots per inch when logical is non-zero, else in the device's physical
// resolution.
HFONT CreateScaledFont(HDC dc, const char* face, int32_t height, int32_t width, int32_t attributes,
                       int32_t logical);

// Copies the whole bitmap to (x, y).
void DrawBitmapAt(HDC dc, HBITMAP bitmap, int32_t x, int32_t y);

// Copies the whole bitmap to (x, y) (signed 16-bit values) except its pixels of the key colour,
// where the destination shows through. The bitmap is left as it was.
void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int32_t x, int32_t y, COLORREF key);
