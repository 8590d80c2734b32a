// An owned 32-bit frame stored bottom-up like a host pixel map, with BMP file I/O and the
// stand-in host's generated test clip.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/HostRecords.h"
#include "host/PixelMap.h"

class Frame {
public:
    Frame() = default;
    Frame(int32_t width, int32_t height, uint32_t fill = 0xFF000000u);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Pixel (x, y) with y = 0 at the top of the picture.
    uint32_t& At(int32_t x, int32_t y) { return View().Row(y)[x]; }
    uint32_t At(int32_t x, int32_t y) const { return View().Row(y)[x]; }
    PixelMap View() const;
    // A host PixMap record over these pixels, and a handle to it; valid while the frame lives
    // and is not resized.
    PixMapHandle Handle();
    const std::vector<uint32_t>& Stored() const { return pixels_; }  // bottom row first
    bool operator==(const Frame& o) const
    {
        return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
    }

private:
    int32_t width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
    HostPixMap pixMap_{};
    HostPixMap* pixMapCell_ = nullptr;
};

// 32-bit (or 24-bit on read) uncompressed BMP. Returns false with a message on failure.
bool ReadBmp(const std::string& path, Frame& out, std::string& error);
bool WriteBmp(const std::string& path, const Frame& frame, std::string& error);

// Frame `index` of the stand-in host's test clip: colour bars, a grey ramp, a skin-tone patch,
// fine detail, a moving square, noise that changes from frame to frame and a few dropout
// streaks, so that every filter has something to act on. Deterministic.
Frame MakeTestFrame(int32_t width, int32_t height, int32_t index);
