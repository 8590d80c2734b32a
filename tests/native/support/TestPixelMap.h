// The engine and drawing tests' pixel map: owned, bottom-up, with rows `padPixels` longer than the
// picture and `guardPixels` words before and after the stored rows, padding and guards filled with
// one value. A write past the picture shows in GuardIntact(); one past the whole block trips
// AddressSanitizer. View() is the engines' PixelMap, Handle() the host's PixMap handle over the
// same pixels.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "host/HostRecords.h"
#include "host/PixelMap.h"

constexpr uint32_t Px(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0xFF)
{
    return a << 24 | r << 16 | g << 8 | b;
}

struct MapMargins {
    int32_t padPixels = 0;    // spare words at the end of every stored row
    int32_t guardPixels = 0;  // words before the first and after the last stored row
    uint32_t value = 0xDEADBEEFu;
};

class TestPixelMap {
public:
    TestPixelMap(int32_t width, int32_t height, uint32_t fill = 0, MapMargins margins = {})
        : width_(width), height_(height), stride_(width + margins.padPixels), guard_(margins.guardPixels),
          margin_(margins.value),
          words_(size_t(stride_) * size_t(height > 0 ? height : 1) + 2 * size_t(guard_), margins.value)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                At(x, y) = fill;
    }
    // Picture row y (0 = top) from the top row down.
    TestPixelMap(int32_t width, const std::vector<std::vector<uint32_t>>& rows, MapMargins margins = {})
        : TestPixelMap(width, int32_t(rows.size()), 0, margins)
    {
        for (size_t y = 0; y < rows.size(); ++y)
            for (int32_t x = 0; x < width; ++x)
                At(x, int32_t(y)) = rows[y][size_t(x)];
    }

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t RowBytes() const { return stride_ * 4; }

    PixelMap View() const
    {
        PixelMap m;
        m.width = width_;
        m.height = height_;
        m.rowBytes = stride_ * 4;
        m.pixels = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(words_.data() + guard_));
        return m;
    }
    // The host's PixMap over the same pixels (valid while this map lives and is not moved).
    HostPixMap& Map()
    {
        pm_ = HostPixMap{};
        pm_.bounds = {0, 0, width_, height_};
        pm_.rowBytes = stride_ * 4;
        pm_.pixels = View().pixels;
        cell_ = &pm_;
        return pm_;
    }
    PixMapHandle Handle()
    {
        Map();
        return &cell_;
    }

    // Pixel (x, y), y = 0 at the top of the picture.
    uint32_t& At(int32_t x, int32_t y) { return View().Row(y)[x]; }
    uint32_t At(int32_t x, int32_t y) const { return View().Row(y)[x]; }
    // Byte c (0 blue .. 3 alpha) of pixel (x, y).
    int Byte(int32_t x, int32_t y, int c) const { return int(At(x, y) >> (8 * c) & 0xFF); }

    // The picture, top row first.
    std::vector<uint32_t> Picture() const
    {
        std::vector<uint32_t> p;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                p.push_back(At(x, y));
        return p;
    }
    bool SamePixels(const TestPixelMap& o) const
    {
        return width_ == o.width_ && height_ == o.height_ && Picture() == o.Picture();
    }
    // The whole block: guards, stored rows (bottom picture row first) and their padding.
    const std::vector<uint32_t>& Words() const { return words_; }
    // Every word outside the picture still holds the margin value.
    bool GuardIntact() const
    {
        for (size_t i = 0; i < words_.size(); ++i) {
            const int64_t at = int64_t(i) - guard_;
            const bool inPicture = at >= 0 && at < int64_t(stride_) * height_ && at % stride_ < width_;
            if (!inPicture && words_[i] != margin_)
                return false;
        }
        return true;
    }

private:
    int32_t width_, height_, stride_, guard_;
    uint32_t margin_;
    std::vector<uint32_t> words_;
    HostPixMap pm_{};
    HostPixMap* cell_ = nullptr;
};

inline TestPixelMap RandomFrame(int32_t w, int32_t h, uint32_t seed, MapMargins margins = {})
{
    TestPixelMap f(w, h, 0, margins);
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            f.At(x, y) = uint32_t(rng());
    return f;
}

// Edge-case contents mixed in with the random frames: extremes, flat areas and steps.
inline TestPixelMap EdgeFrame(int32_t w, int32_t h)
{
    TestPixelMap f(w, h);
    const uint32_t kinds[] = {0x00000000u, 0xFFFFFFFFu, 0xFF000000u, 0x00FFFFFFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80808080u};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            f.At(x, y) = kinds[((x / 3) + (y / 2) * 3) % 8];
    return f;
}

// A drawing target with two guard pixels on every side of the picture.
inline TestPixelMap GuardedTarget(int32_t w, int32_t h, uint32_t fill = 0)
{
    return TestPixelMap(w, h, fill, {4, 2 * (w + 4) + 2, 0x5A5A5A5Au});
}
