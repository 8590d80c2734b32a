// A view of a 32-bit host pixel map for the pixel engines.
//
// Pixels are 0xAARRGGBB words (byte 0 blue, 1 green, 2 red, 3 alpha). Rows are stored bottom-up:
// `pixels` points at the start of the _bottom-most_ picture row, and picture row y (y = 0 at the
// top) starts at pixels + (height - 1 - y) * rowBytes. Row() is the one place that does this
// arithmetic; loops never repeat it.
#pragma once

#include <cstddef>
#include <cstdint>

struct PixelMap {
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;        // bytes from one stored row to the next
    uint8_t* pixels = nullptr;   // start of the bottom-most picture row

    uint32_t* Row(int32_t y) const
    {
        return reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(height - 1 - y) * rowBytes);
    }
    uint8_t* RowBytes(int32_t y) const { return reinterpret_cast<uint8_t*>(Row(y)); }
    bool Empty() const { return width <= 0 || height <= 0 || pixels == nullptr; }
};
