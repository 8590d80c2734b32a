#include "filters/shared/YccFrame.h"

#include <algorithm>

#include "filters/shared/YccTables.h"
#include "host/PixelMap.h"

const int16_t kChannelMaskTable[kChannelChoices] = {0, 7, 15, 4, 2, 1, 8, 4, 3};

int16_t ChannelMaskFor(int32_t channels)
{
    return channels >= 0 && channels < kChannelChoices ? kChannelMaskTable[channels] : 0;
}

namespace {

PixelMap MapOf(const uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes)
{
    PixelMap m;
    m.width = width;
    m.height = height;
    m.rowBytes = rowBytes;
    m.pixels = const_cast<uint8_t*>(pixels);
    return m;
}

}  // namespace

void ConvertFrameToYcc(const uint8_t* srcPixels, uint8_t* dstPixels, int32_t width, int32_t height, int32_t rowBytes)
{
    const PixelMap src = MapOf(srcPixels, width, height, rowBytes), dst = MapOf(dstPixels, width, height, rowBytes);
    if (src.Empty() || dst.Empty())
        return;
    const uint8_t* lw = GetLumaWeightTable();
    const uint8_t* ct = GetYccChromaTable();
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* in = src.Row(y);
        uint32_t* out = dst.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = in[x];
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const int32_t luma = lw[r] + lw[256 + g] + lw[512 + b];
            const int32_t cb = ct[512 + b] - ct[r] - ct[256 + g] + 128;
            const int32_t cr = ct[768 + r] - ct[1024 + g] - ct[1280 + b] + 128;
            // Each value is stored as its low byte (with these tables Y is 0..255, Cb 1..255, Cr 0..255).
            out[x] = (p & 0xFF000000u) | (uint32_t(luma) & 0xFF) << 16 | (uint32_t(cb) & 0xFF) << 8 | (uint32_t(cr) & 0xFF);
        }
    }
}

void ConvertFrameFromYcc(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes)
{
    const PixelMap frame = MapOf(pixels, width, height, rowBytes);
    if (frame.Empty())
        return;
    const int16_t* it = GetYccInverseTable();
    auto clamp = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = frame.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const int32_t luma = (p >> 16) & 0xFF, cb = (p >> 8) & 0xFF, cr = p & 0xFF;
            const uint32_t r = clamp(luma + it[cr]);
            const uint32_t g = clamp(luma - it[256 + cb] - it[512 + cr]);
            const uint32_t b = clamp(luma + it[768 + cb]);
            row[x] = (p & 0xFF000000u) | r << 16 | g << 8 | b;
        }
    }
}
