// A small RGB raster with the few drawing steps the plug-ins' artwork needs, and the encoders
// that turn it into Windows .bmp and .cur files (little-endian, bottom-up rows padded to 4 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

constexpr Rgb MakeRgb(uint32_t rrggbb)
{
    return Rgb{uint8_t(rrggbb >> 16), uint8_t(rrggbb >> 8), uint8_t(rrggbb)};
}

// Top-down pixels (row 0 is the top, as the picture is seen); drawing outside is clipped.
class Canvas {
public:
    Canvas(int width, int height, Rgb fill);
    int Width() const { return w_; }
    int Height() const { return h_; }
    Rgb Get(int x, int y) const { return px_[size_t(y) * w_ + x]; }
    void Set(int x, int y, Rgb c);
    // Mixes c over the pixel with coverage a in 0..1.
    void Blend(int x, int y, Rgb c, double a);
    void FillRect(int x0, int y0, int x1, int y1, Rgb c);  // inclusive corners
    void Line(int x0, int y0, int x1, int y1, Rgb c);      // Bresenham, both ends drawn
    // Anti-aliased one-pixel line and arc (angles in degrees counter-clockwise from +x, y down).
    void LineAA(double x0, double y0, double x1, double y1, Rgb c);
    void ArcAA(double cx, double cy, double r, double fromDeg, double toDeg, Rgb c);
    // Text in the built-in 5 x 7 proportional font, each font pixel drawn as scale x scale.
    void Text(int x, int y, const std::string& s, Rgb c, int scale = 1);
    static int TextWidth(const std::string& s, int scale = 1);
    // Copies rows of characters to (x0, y0), each character mapped to a colour by `map`; the
    // character `skip` leaves the pixel as it is.
    void Art(int x0, int y0, const char* const* rows, int rowCount, Rgb (*map)(char), char skip);

private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// The 16 colours of the standard Windows palette; index 7 is light grey 0xC0C0C0.
const std::vector<Rgb>& StandardPalette16();

// .bmp encoders. The palette forms fail (return an empty vector) when a pixel is not in the
// palette, so a drawing cannot silently lose a colour.
std::vector<uint8_t> EncodeBmp24(const Canvas& c);
std::vector<uint8_t> EncodeBmpPalette(const Canvas& c, const std::vector<Rgb>& palette, int bitsPerPixel);

// Monochrome 32 x 32 cursor: each pixel is transparent, black or white.
enum class CursorPixel : uint8_t { Clear, Black, White };
struct CursorImage {
    static constexpr int kSize = 32;
    CursorPixel px[kSize][kSize] = {};  // [y][x], top-down
    int hotX = 0, hotY = 0;
};
std::vector<uint8_t> EncodeCursor(const CursorImage& c);

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
