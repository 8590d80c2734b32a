// Frames for the compact filters' tests: an owned bottom-up frame with any row stride (so that
// source and destination can differ in padding), random and hand-made contents.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "host/PixelMap.h"

struct TestFrame {
    int32_t width, height, rowBytes;
    std::vector<uint8_t> bytes;

    TestFrame(int32_t w, int32_t h, int32_t padPixels = 0, uint32_t fill = 0)
        : width(w), height(h), rowBytes((w + padPixels) * 4), bytes(size_t(rowBytes) * size_t(h > 0 ? h : 0))
    {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w + padPixels; ++x)
                View().Row(y)[x] = x < w ? fill : 0xDEADBEEFu;  // padding that no filter may touch
    }
    PixelMap View() const
    {
        PixelMap m;
        m.width = width;
        m.height = height;
        m.rowBytes = rowBytes;
        m.pixels = const_cast<uint8_t*>(bytes.data());
        return m;
    }
    uint32_t& At(int32_t x, int32_t y) { return View().Row(y)[x]; }
    uint32_t At(int32_t x, int32_t y) const { return View().Row(y)[x]; }
    // Byte c (0 blue .. 3 alpha) of pixel (x, y), y = 0 at the top.
    int Byte(int32_t x, int32_t y, int c) const { return int(At(x, y) >> (8 * c) & 0xFF); }
    bool SamePixels(const TestFrame& o) const
    {
        if (width != o.width || height != o.height)
            return false;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (At(x, y) != o.At(x, y))
                    return false;
        return true;
    }
    bool PaddingIntact() const
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = width; x < rowBytes / 4; ++x)
                if (View().Row(y)[x] != 0xDEADBEEFu)
                    return false;
        return true;
    }
};

inline TestFrame RandomFrame(int32_t w, int32_t h, uint32_t seed, int32_t padPixels = 0)
{
    TestFrame f(w, h, padPixels);
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            f.At(x, y) = uint32_t(rng());
    return f;
}

// Edge-case contents mixed in with the random frames: extremes, flat areas and steps.
inline TestFrame EdgeFrame(int32_t w, int32_t h)
{
    TestFrame f(w, h);
    const uint32_t kinds[] = {0x00000000u, 0xFFFFFFFFu, 0xFF000000u, 0x00FFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80808080u};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            f.At(x, y) = kinds[((x / 3) + (y / 2) * 3) % 8];
    return f;
}
