// A view of a 32-bit host pixel map for the pixel engines.
//
// Pixels are 0xAARRGGBB words (byte 0 blue, 1 green, 2 red, 3 alpha). Rows are stored bottom-up:
// `pixels` points at the start of the _bottom-most_ picture row, and picture row y (y = 0 at the
// top) starts at pixels + (height - 1 - y) * rowBytes. Row() is the one place that does this
// arithmetic; loops never repeat it.
//
// An engine reads and writes the area its maps have in common: min width by min height, picture
// row y of one map with picture row y of the other, each map stepped by its own rowBytes.
// CommonArea() gives the two views of that area.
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

    // The top-left w x h part of the map (w, h at most the map's; 0 or less: an empty view).
    // Picture row y of the part is picture row y of the map, with the map's own rowBytes.
    PixelMap TopLeft(int32_t w, int32_t h) const
    {
        PixelMap part = *this;
        part.width = w;
        part.height = h;
        part.pixels = w > 0 && h > 0 && pixels != nullptr ? RowBytes(h - 1) : nullptr;
        return part;
    }
};

// Both maps cut to the area they have in common (see above).
inline void CommonArea(PixelMap& a, PixelMap& b)
{
    const int32_t w = a.width < b.width ? a.width : b.width;
    const int32_t h = a.height < b.height ? a.height : b.height;
    a = a.TopLeft(w, h);
    b = b.TopLeft(w, h);
}
