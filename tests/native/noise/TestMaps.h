// Small pixel maps for the noise reduction and dropout tests: owned, bottom-up, with a chosen
// row padding so that a loop that steps one map by another's rowBytes reads the wrong pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "host/PixelMap.h"

constexpr uint32_t Px(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0xFF)
{
    return a << 24 | r << 16 | g << 8 | b;
}

class TestMap {
public:
    // padWords extra words per stored row, filled with `padding`.
    TestMap(int32_t width, int32_t height, uint32_t fill, int32_t padWords = 0, uint32_t padding = 0xFFFFFFFFu)
        : stride_(width + padWords), pixels_(size_t(stride_) * size_t(height > 0 ? height : 1), padding)
    {
        map_.width = width;
        map_.height = height;
        map_.rowBytes = stride_ * 4;
        map_.pixels = reinterpret_cast<uint8_t*>(pixels_.data());
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                At(x, y) = fill;
    }
    // Picture row y (0 = top) from the top row down.
    TestMap(int32_t width, const std::vector<std::vector<uint32_t>>& rows, int32_t padWords = 0)
        : TestMap(width, int32_t(rows.size()), 0, padWords)
    {
        for (size_t y = 0; y < rows.size(); ++y)
            for (int32_t x = 0; x < width; ++x)
                At(x, int32_t(y)) = rows[y][size_t(x)];
    }

    uint32_t& At(int32_t x, int32_t y) { return map_.Row(y)[x]; }
    const PixelMap& View() const { return map_; }
    const std::vector<uint32_t>& Words() const { return pixels_; }  // padding included

private:
    int32_t stride_;
    std::vector<uint32_t> pixels_;
    PixelMap map_;
};
