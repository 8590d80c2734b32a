// A small draw target for the drawing tests, surrounded by a border of guard pixels inside the
// same exact-size buffer: a stray write into the border shows in GuardIntact(), one further out
// trips AddressSanitizer.
#pragma once

#include <cstdint>
#include <vector>

#include "host/HostRecords.h"

class GuardedTarget {
public:
    static constexpr uint32_t kGuard = 0x5A5A5A5Au;
    static constexpr int32_t kBorder = 2;

    GuardedTarget(int32_t width, int32_t height, uint32_t fill = 0)
        : width_(width), height_(height), stride_(width + 2 * kBorder),
          buffer_(static_cast<size_t>(stride_) * (height + 2 * kBorder), kGuard)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                At(x, y) = fill;
        pm_.bounds = {0, 0, width, height};
        pm_.rowBytes = stride_ * 4;
        pm_.pixels = reinterpret_cast<uint8_t*>(&buffer_[static_cast<size_t>(kBorder) * stride_ + kBorder]);
        cell_ = &pm_;
    }

    PixMapHandle Handle() { return &cell_; }
    HostPixMap& Map() { return pm_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // Pixel (x, y), y = 0 at the top of the picture (stored rows run bottom-up).
    uint32_t& At(int32_t x, int32_t y)
    {
        return buffer_[static_cast<size_t>(kBorder + height_ - 1 - y) * stride_ + kBorder + x];
    }

    // The picture top row first.
    std::vector<uint32_t> Picture()
    {
        std::vector<uint32_t> p;
        for (int32_t y = 0; y < height_; ++y)
            for (int32_t x = 0; x < width_; ++x)
                p.push_back(At(x, y));
        return p;
    }

    bool GuardIntact() const
    {
        for (int32_t row = 0; row < height_ + 2 * kBorder; ++row)
            for (int32_t col = 0; col < stride_; ++col) {
                const bool inside = row >= kBorder && row < kBorder + height_ && col >= kBorder && col < kBorder + width_;
                if (!inside && buffer_[static_cast<size_t>(row) * stride_ + col] != kGuard)
                    return false;
            }
        return true;
    }

private:
    int32_t width_, height_, stride_;
    std::vector<uint32_t> buffer_;
    HostPixMap pm_{};
    HostPixMap* cell_ = nullptr;
};
