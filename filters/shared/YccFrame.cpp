#include "filters/shared/YccFrame.h"

#include <algorithm>

#include "filters/shared/YccTables.h"
#include "host/PixelMap.h"

const int16_t kChannelMaskTable[kChannelChoices] = {0, 7, 15, 4, 2, 1, 8, 4, 3};

int16_t ChannelMaskFor(int32_t channels)
{
    return channels >= 0 && channels < kChannelChoices ? kChannelMaskTable[channels] : 0;
}

uint32_t YccOfPixel(uint32_t p)
{
    const uint8_t* lw = GetLumaWeightTable();
    const uint8_t* ct = GetYccChromaTable();
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    const int32_t luma = lw[r] + lw[256 + g] + lw[512 + b];
    const int32_t cb = ct[512 + b] - ct[r] - ct[256 + g] + 128;
    const int32_t cr = ct[768 + r] - ct[1024 + g] - ct[1280 + b] + 128;
    // Each value is stored as its low byte (with these tables Y is 0..255, Cb 1..255, Cr 0..255).
    return (p & 0xFF000000u) | (uint32_t(luma) & 0xFF) << 16 | (uint32_t(cb) & 0xFF) << 8 | (uint32_t(cr) & 0xFF);
}

uint32_t RgbOfYccPixel(uint32_t p)
{
    const int16_t* it = GetYccInverseTable();
    const int32_t luma = (p >> 16) & 0xFF, cb = (p >> 8) & 0xFF, cr = p & 0xFF;
    auto clamp = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
    return (p & 0xFF000000u) | clamp(luma + it[cr]) << 16 | clamp(luma - it[256 + cb] - it[512 + cr]) << 8 |
           clamp(luma + it[768 + cb]);
}

namespace {

// The frame loops read the same table entries packed three to a word, 10 bits a field, so that
// a pixel takes two or three reads instead of nine or four. Each field of a pixel's summed word is
// a biased value within 0..1023 whatever the pixel, so the fields never carry or borrow into each
// other.
//
// To YCbCr: word = F[R] + F[256 + G] + F[512 + B] with fields Y (bits 0-9), Cb + 256 (10-19) and
// Cr + 256 (20-29); the partials are Lw, and for Cb 128 - Ct[R], 128 - Ct[256 + G],
// Ct[512 + B] + 128, for Cr Ct[768 + R] + 128, 128 - Ct[1024 + G], 128 - Ct[1280 + B], all >= 0.
// The low byte of each field is the value.
//
// To RGB: word = Y x 0x100401 + I[Cr] + I[256 + Cb] with fields R + 512, G + 512, B + 512 before
// clamping (each Y plus terms in -227..480, so 285..992), then clamped to 0..255 by a table over
// 0..1023; I[Cr] holds It[Cr], -It[512 + Cr] and the biases, I[256 + Cb] -It[256 + Cb] and
// It[768 + Cb].
struct PackedYccTables {
    uint32_t toYcc[3 * 256];
    uint32_t toRgb[2 * 256];
    uint8_t clamp[1024];
};

// low + middle x 2^10 + high x 2^20, modulo 2^32: a field may be negative in one word, as long as
// its sum over the words of a pixel lies in 0..1023.
uint32_t Fields(int32_t low, int32_t middle, int32_t high)
{
    return uint32_t(low) + (uint32_t(middle) << 10) + (uint32_t(high) << 20);
}

const PackedYccTables& Packed()
{
    static const PackedYccTables tables = [] {
        PackedYccTables t{};
        const uint8_t* lw = GetLumaWeightTable();
        const uint8_t* ct = GetYccChromaTable();
        const int16_t* it = GetYccInverseTable();
        for (int v = 0; v < 256; ++v) {
            t.toYcc[v] = Fields(lw[v], 128 - ct[v], ct[768 + v] + 128);
            t.toYcc[256 + v] = Fields(lw[256 + v], 128 - ct[256 + v], 128 - ct[1024 + v]);
            t.toYcc[512 + v] = Fields(lw[512 + v], ct[512 + v] + 128, 128 - ct[1280 + v]);
            t.toRgb[v] = Fields(512 + it[v], 512 - it[512 + v], 512);  // by Cr
            t.toRgb[256 + v] = Fields(0, -it[256 + v], it[768 + v]);   // by Cb
        }
        for (int f = 0; f < 1024; ++f)
            t.clamp[f] = uint8_t(std::clamp(f - 512, 0, 255));
        return t;
    }();
    return tables;
}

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
    const uint32_t* f = Packed().toYcc;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* in = src.Row(y);
        uint32_t* out = dst.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = in[x];
            const uint32_t w = f[(p >> 16) & 0xFF] + f[256 + ((p >> 8) & 0xFF)] + f[512 + (p & 0xFF)];
            out[x] = (p & 0xFF000000u) | (w & 0xFF) << 16 | ((w >> 10) & 0xFF) << 8 | ((w >> 20) & 0xFF);
        }
    }
}

void ConvertFrameFromYcc(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes)
{
    const PixelMap frame = MapOf(pixels, width, height, rowBytes);
    if (frame.Empty())
        return;
    const PackedYccTables& t = Packed();
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = frame.Row(y);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t w = ((p >> 16) & 0xFF) * 0x100401u + t.toRgb[p & 0xFF] + t.toRgb[256 + ((p >> 8) & 0xFF)];
            row[x] = (p & 0xFF000000u) | uint32_t(t.clamp[w & 0x3FF]) << 16 | uint32_t(t.clamp[(w >> 10) & 0x3FF]) << 8 |
                     t.clamp[(w >> 20) & 0x3FF];
        }
    }
}
