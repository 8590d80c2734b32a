// Font sizes in tenths of a point turned into device units for CreateScaledFont.
#pragma once

#include <cstdint>

// The size (width, height) in tenths of a point at the device's dots per inch, before DPtoLP:
// each is size x dpi x (1/72), in 32-bit floats, truncated toward zero.
struct FontScalePoint {
    int32_t x;
    int32_t y;
};
FontScalePoint ScaledFontPoint(int32_t width, int32_t height, float dpiX, float dpiY);

// The font's height for the logical point height py: -(|py| / 10 rounded), negative so that it
// selects by character height.
int32_t ScaledFontHeight(int32_t py);

// The average character width for a requested width px, given the width the font has at its
// natural proportions; 0 (the face's own proportions) when py is 0.
int32_t ScaledFontWidth(int32_t averageCharWidth, int32_t px, int32_t py);
