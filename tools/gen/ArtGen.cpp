#include "tools/gen/ArtGen.h"

#include <algorithm>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// An 8-bit, bottom-up, uncompressed BMP of the picture (rows top first in `pixels`).
std::vector<uint8_t> EncodeBmp(int32_t w, int32_t h, const std::vector<Rgb>& palette,
                               const std::vector<uint8_t>& pixels)
{
    const int32_t rowBytes = (w + 3) & ~3;
    const uint32_t paletteBytes = uint32_t(palette.size()) * 4;
    const uint32_t offset = 14 + 40 + paletteBytes;
    const uint32_t fileSize = offset + uint32_t(rowBytes * h);
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(fileSize);
    u32(0);
    u32(offset);
    u32(40);
    u32(uint32_t(w));
    u32(uint32_t(h));
    u16(1);
    u16(8);
    u32(0);  // BI_RGB
    u32(uint32_t(rowBytes * h));
    u32(2835);  // 72 dpi
    u32(2835);
    u32(uint32_t(palette.size()));
    u32(0);
    for (const Rgb& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int32_t y = h - 1; y >= 0; --y) {
        for (int32_t x = 0; x < w; ++x)
            out.push_back(pixels[size_t(y * w + x)]);
        for (int32_t x = w; x < rowBytes; ++x)
            out.push_back(0);
    }
    return out;
}

// The seven 75 % colour bars: white, yellow, cyan, green, magenta, red, blue.
const Rgb kBars[7] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                      {191, 0, 191},   {191, 0, 0},   {0, 0, 191}};

// 5 x 7 block letters of the product name, one bit per column from the left (bit 4).
const uint8_t kLetters[7][7] = {
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // O
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
    {0x11, 0x11, 0x11, 0x11, 0x0A, 0x0A, 0x04},  // V
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},  // L
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // I
    {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11},  // N
};

}  // namespace

ArtPicture KnobArt()
{
    // Index 0 is the key green; 1..14 are greys from dark to light.
    std::vector<Rgb> palette = {{0, 255, 0}};
    for (int32_t i = 1; i <= 14; ++i) {
        const uint8_t v = uint8_t(40 + (i - 1) * 15);
        palette.push_back({v, v, v});
    }
    const int32_t n = 32;
    std::vector<uint8_t> pixels(size_t(n * n), 0);
    for (int32_t y = 0; y < n; ++y) {
        for (int32_t x = 0; x < n; ++x) {
            // Doubled coordinates from the picture's centre (15.5, 15.5).
            const int32_t dx = 2 * x + 1 - n, dy = 2 * y + 1 - n;
            const int32_t r2 = dx * dx + dy * dy;
            if (r2 > 29 * 29)
                continue;
            // Light from the top left: -dx - dy runs from about -41 (bottom right) to 41.
            const int32_t light = -dx - dy;
            int32_t shade;
            if (r2 > 25 * 25)
                shade = 7 + light * 6 / 41;  // the bevelled rim, lit from the top left
            else
                shade = 8 - light * 4 / 41;  // the dished face, darker towards the light
            pixels[size_t(y * n + x)] = uint8_t(std::clamp(shade, 1, 14));
        }
    }
    return {"knob129.bmp", EncodeBmp(n, n, palette, pixels)};
}

ArtPicture AboutBackgroundArt()
{
    const int32_t w = 430, h = 120;
    // 0..63: the sky from deep navy to steel blue; 64..70 the bars; 71 white; 72 dark grey.
    std::vector<Rgb> palette;
    for (int32_t i = 0; i < 64; ++i)
        palette.push_back({uint8_t(10 + i), uint8_t(20 + i * 2), uint8_t(60 + i * 2)});
    for (const Rgb& c : kBars)
        palette.push_back(c);
    palette.push_back({255, 255, 255});
    palette.push_back({32, 32, 32});
    std::vector<uint8_t> pixels(size_t(w * h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            pixels[size_t(y * w + x)] = uint8_t(std::min(63, (y * 48 + x * 16) / (h + w / 4)));
    // The name in white block letters, 6 pixels per dot, with a dark shadow.
    const int32_t dot = 6, left = 24, top = 18;
    for (int32_t pass = 0; pass < 2; ++pass) {
        const int32_t shift = pass == 0 ? 3 : 0;
        const uint8_t colour = pass == 0 ? 72 : 71;
        for (int32_t l = 0; l < 7; ++l)
            for (int32_t row = 0; row < 7; ++row)
                for (int32_t col = 0; col < 5; ++col) {
                    if ((kLetters[l][row] & (0x10 >> col)) == 0)
                        continue;
                    const int32_t x0 = left + l * 6 * dot + col * dot + shift, y0 = top + row * dot + shift;
                    for (int32_t y = y0; y < y0 + dot; ++y)
                        for (int32_t x = x0; x < x0 + dot; ++x)
                            pixels[size_t(y * w + x)] = colour;
                }
    }
    // The colour bars along the bottom.
    for (int32_t y = 96; y < 112; ++y)
        for (int32_t x = 24; x < 24 + 7 * 54; ++x)
            pixels[size_t(y * w + x)] = uint8_t(64 + (x - 24) / 54);
    return {"about500.bmp", EncodeBmp(w, h, palette, pixels)};
}

ArtPicture AboutStripArt()
{
    const int32_t w = 156, h = 26;
    std::vector<Rgb> palette(kBars, kBars + 7);
    palette.push_back({32, 32, 32});
    std::vector<uint8_t> pixels(size_t(w * h), 7);
    for (int32_t y = 2; y < h - 2; ++y)
        for (int32_t x = 2; x < w - 2; ++x)
            pixels[size_t(y * w + x)] = uint8_t(std::min(6, (x - 2) * 7 / (w - 4)));
    return {"about501.bmp", EncodeBmp(w, h, palette, pixels)};
}

std::vector<ArtPicture> AllArt()
{
    return {KnobArt(), AboutBackgroundArt(), AboutStripArt()};
}
