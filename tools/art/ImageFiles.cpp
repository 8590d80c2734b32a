/*
 * Draws pictures in memory and turns them into the bytes of BMP and cursor files. Shapes, text and
 * character art reach the pixels through Set or Blend, which both drop points outside the canvas,
 * so callers need not clip. The encoders build header, palette and pixel rows in a byte vector,
 * and what depends on their sizes, such as the file header, goes in front afterwards. A failed
 * palette encoding comes back as an empty vector, which WriteFileBytes refuses, so the error
 * reaches the caller as a failed write.
 */
#include "tools/art/ImageFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// 5 x 7 glyphs, '#' set. Only the characters the artwork writes are present; the rendered width
// of a glyph is its used columns, with one column of space between glyphs.
struct Glyph {
    char ch;
    // The seven rows of a glyph must be equally long: the width is measured on the first, and Text
    // reads the others up to it.
    const char* rows[7];
};

const Glyph kFont[] = {
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'a', {"....", "....", "###.", "...#", ".###", "#..#", ".###"}},
    {'g', {"....", ".###", "#..#", "#..#", ".###", "...#", "###."}},
    {'i', {"#", ".", "#", "#", "#", "#", "#"}},
    {'l', {"##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'n', {"....", "....", "#.#.", "##.#", "#..#", "#..#", "#..#"}},
    {'r', {"...", "...", "#.#", "##.", "#..", "#..", "#.."}},
    {'v', {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'y', {"....", "#..#", "#..#", ".###", "...#", "..#.", "##.."}},
    {'-', {"...", "...", "...", "###", "...", "...", "..."}},
    {' ', {"..", "..", "..", "..", "..", "..", ".."}},
};

// Null for a character without a glyph. Text and TextWidth both skip such characters, so the
// measured width agrees with what is drawn.
const Glyph* FindGlyph(char ch)
{
    for (const Glyph& g : kFont)
        if (g.ch == ch)
            return &g;
    return nullptr;
}

int GlyphWidth(const Glyph& g) { return int(std::strlen(g.rows[0])); }

// Low byte first, as BMP and cursor files need on any host. Put32 keeps that order by sending the
// low word first: 0x12345678 becomes 78 56 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A positive height declares the rows bottom-up, which is why the encoders loop from the last row
// to the first.
void PutInfoHeader(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t imageBytes,
                   uint32_t colorsUsed)
{
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, uint32_t(bits));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, colorsUsed);
    Put32(out, 0);
}

void PutPaletteEntry(std::vector<uint8_t>& out, Rgb c)
{
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
}

// Rows are padded to whole 32-bit words: 14 pixels at 4 bits are 56 bits, which round up to 2
// words or 8 bytes.
int RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// bitsOffset counts from the start of dib; the 14 bytes of this header are added here. A 24-bit
// picture passes 40, so its pixels start at byte 54.
std::vector<uint8_t> WithFileHeader(const std::vector<uint8_t>& dib, uint32_t bitsOffset)
{
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, uint32_t(14 + dib.size()));
    Put32(out, 0);
    Put32(out, 14 + bitsOffset);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

}  // namespace

Canvas::Canvas(int width, int height, Rgb fill) : w_(width), h_(height), px_(size_t(width) * height, fill) {}

void Canvas::Set(int x, int y, Rgb c)
{
    if (x >= 0 && y >= 0 && x < w_ && y < h_)
        px_[size_t(y) * w_ + x] = c;
}

// Mixes c over the pixel already there with weight a: white over black at 0.5 gives 127.5, rounded
// to 128.
void Canvas::Blend(int x, int y, Rgb c, double a)
{
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0.0)
        return;
    a = std::min(a, 1.0);
    Rgb& p = px_[size_t(y) * w_ + x];
    auto mix = [a](uint8_t under, uint8_t over) { return uint8_t(std::lround(under + (over - under) * a)); };
    p = Rgb{mix(p.r, c.r), mix(p.g, c.g), mix(p.b, c.b)};
}

// Both corners are included, so equal corners fill one pixel and reversed ones fill nothing.
void Canvas::FillRect(int x0, int y0, int x1, int y1, Rgb c)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            Set(x, y, c);
}

// Bresenham's line in integers, both ends included. From (0,0) to (2,1) err starts at 1 and the
// points are (0,0), (1,1) and (2,1).
void Canvas::Line(int x0, int y0, int x1, int y1, Rgb c)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests use the value from before either step, so one pass can move along both axes.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Coverage of a pixel centre at distance d from the ideal curve: full on it, none beyond one pixel.
static double Coverage(double d) { return std::max(0.0, 1.0 - std::fabs(d)); }

// Visits each pixel of the bounding box once and blends it by its distance to the nearest point of
// the segment; a pixel 0.25 away gets weight 0.75.
void Canvas::LineAA(double x0, double y0, double x1, double y1, Rgb c)
{
    const double vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    const int xa = int(std::floor(std::min(x0, x1))) - 1, xb = int(std::ceil(std::max(x0, x1))) + 1;
    const int ya = int(std::floor(std::min(y0, y1))) - 1, yb = int(std::ceil(std::max(y0, y1))) + 1;
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            // Position of the nearest point, 0 at the start and 1 at the end. The clamp rounds off
            // the ends, and a line of no length becomes a dot instead of dividing by zero.
            double t = len2 > 0 ? ((x - x0) * vx + (y - y0) * vy) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            Blend(x, y, c, Coverage(std::hypot(x - (x0 + t * vx), y - (y0 + t * vy))));
        }
}

// Angles run counterclockwise from the right, since y is negated. The ends are cut off sharply at
// the two angles.
void Canvas::ArcAA(double cx, double cy, double r, double fromDeg, double toDeg, Rgb c)
{
    constexpr double kPi = 3.14159265358979323846;
    // The margin of 2 covers the soft edge of one pixel and what the truncation to int takes off.
    for (int y = int(cy - r) - 2; y <= int(cy + r) + 2; ++y)
        for (int x = int(cx - r) - 2; x <= int(cx + r) + 2; ++x) {
            // atan2 gives -180 to 180, so the angle is raised by full turns to fromDeg or above
            // before the test against toDeg. For an arc from 344 to 350, -13 becomes 347 and is
            // drawn, while 10 becomes 370 and is skipped. Angles are never lowered, so fromDeg
            // must not lie below -180.
            double deg = std::atan2(-(y - cy), x - cx) * 180.0 / kPi;
            while (deg < fromDeg)
                deg += 360.0;
            if (deg > toDeg)
                continue;
            Blend(x, y, c, Coverage(std::hypot(x - cx, y - cy) - r));
        }
}

// x and y give the top left corner of the first glyph. Each '#' becomes a square of scale by scale
// pixels; the -1 is there because FillRect includes its far corner.
void Canvas::Text(int x, int y, const std::string& s, Rgb c, int scale)
{
    for (char ch : s) {
        const Glyph* g = FindGlyph(ch);
        if (g == nullptr)
            continue;
        const int gw = GlyphWidth(*g);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < gw; ++col)
                if (g->rows[row][col] == '#')
                    FillRect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                             y + row * scale + scale - 1, c);
        x += (gw + 1) * scale;
    }
}

int Canvas::TextWidth(const std::string& s, int scale)
{
    int w = 0;
    for (char ch : s)
        if (const Glyph* g = FindGlyph(ch))
            w += (GlyphWidth(*g) + 1) * scale;
    // Takes off the gap after the last glyph: "TW" at scale 2 adds up to 24 and measures 22. Text
    // with no known glyph measures 0.
    return w > 0 ? w - scale : 0;
}

// The skip character is tested before map is called. Passing '\0' skips nothing, because the row
// loop ends before reaching it.
void Canvas::Art(int x0, int y0, const char* const* rows, int rowCount, Rgb (*map)(char), char skip)
{
    for (int y = 0; y < rowCount; ++y)
        for (int x = 0; rows[y][x] != '\0'; ++x)
            if (rows[y][x] != skip)
                Set(x0 + x, y0 + y, map(rows[y][x]));
}

// The position of a colour here is the pixel value stored in the file, so palette and pixels agree
// only while both come from the same list.
const std::vector<Rgb>& StandardPalette16()
{
    static const std::vector<Rgb> kPalette = {
        MakeRgb(0x000000), MakeRgb(0x800000), MakeRgb(0x008000), MakeRgb(0x808000),
        MakeRgb(0x000080), MakeRgb(0x800080), MakeRgb(0x008080), MakeRgb(0xC0C0C0),
        MakeRgb(0x808080), MakeRgb(0xFF0000), MakeRgb(0x00FF00), MakeRgb(0xFFFF00),
        MakeRgb(0x0000FF), MakeRgb(0xFF00FF), MakeRgb(0x00FFFF), MakeRgb(0xFFFFFF),
    };
    return kPalette;
}

std::vector<uint8_t> EncodeBmp24(const Canvas& c)
{
    const int rowBytes = RowBytes(c.Width(), 24);
    std::vector<uint8_t> dib;
    PutInfoHeader(dib, c.Width(), c.Height(), 24, uint32_t(rowBytes * c.Height()), 0);
    for (int y = c.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < c.Width(); ++x) {
            const Rgb p = c.Get(x, y);
            dib.push_back(p.b);
            dib.push_back(p.g);
            dib.push_back(p.r);
        }
        // Pads the row to its full length: 14 pixels take 42 bytes and get 2 more.
        dib.resize(dib.size() + size_t(rowBytes - c.Width() * 3), 0);
    }
    return WithFileHeader(dib, 40);
}

// Colours must match a palette entry exactly; none is replaced by its nearest. An unsupported
// depth, too long a palette or a foreign colour gives an empty result.
std::vector<uint8_t> EncodeBmpPalette(const Canvas& c, const std::vector<Rgb>& palette, int bitsPerPixel)
{
    if ((bitsPerPixel != 4 && bitsPerPixel != 8) || palette.size() > (size_t(1) << bitsPerPixel))
        return {};
    const int rowBytes = RowBytes(c.Width(), bitsPerPixel);
    std::vector<uint8_t> dib;
    PutInfoHeader(dib, c.Width(), c.Height(), bitsPerPixel, uint32_t(rowBytes * c.Height()),
                  uint32_t(palette.size()));
    for (Rgb p : palette)
        PutPaletteEntry(dib, p);
    // Taken after the palette is in place: 16 entries make it 40 + 64 = 104.
    const uint32_t bitsOffset = uint32_t(dib.size());
    for (int y = c.Height() - 1; y >= 0; --y) {
        // The zeros serve as padding and let the 4-bit case OR its halves in.
        std::vector<uint8_t> row(size_t(rowBytes), 0);
        for (int x = 0; x < c.Width(); ++x) {
            const auto it = std::find(palette.begin(), palette.end(), c.Get(x, y));
            if (it == palette.end()) {
                std::fprintf(stderr, "twart: colour %02X%02X%02X at %d,%d is not in the palette\n",
                             c.Get(x, y).r, c.Get(x, y).g, c.Get(x, y).b, x, y);
                return {};
            }
            const uint8_t index = uint8_t(it - palette.begin());
            // At 4 bits two pixels share a byte, the left one in the high half: indexes 9 and 12
            // give 0x9C.
            if (bitsPerPixel == 8)
                row[size_t(x)] = index;
            else
                row[size_t(x / 2)] |= uint8_t(x % 2 == 0 ? index << 4 : index);
        }
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return WithFileHeader(dib, bitsOffset);
}

std::vector<uint8_t> EncodeCursor(const CursorImage& c)
{
    constexpr int n = CursorImage::kSize;
    constexpr int maskRow = n / 8;  // 32 pixels at 1 bit: 4 bytes, already a multiple of 4
    std::vector<uint8_t> image;
    // The height is doubled because two masks share one image; the directory entry below gives the
    // plain size.
    PutInfoHeader(image, n, 2 * n, 1, uint32_t(2 * maskRow * n), 0);  // XOR and AND images stacked
    PutPaletteEntry(image, MakeRgb(0x000000));
    PutPaletteEntry(image, MakeRgb(0xFFFFFF));
    std::vector<uint8_t> xorBits, andBits;
    for (int y = n - 1; y >= 0; --y)
        for (int byte = 0; byte < maskRow; ++byte) {
            uint8_t xo = 0, an = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const CursorPixel p = c.px[y][byte * 8 + bit];
                const uint8_t m = uint8_t(0x80 >> bit);
                // The AND mask keeps the screen where its bit is set, then the XOR mask is
                // applied. Clear is AND 1, XOR 0; black is 0 and 0; white is AND 0, XOR 1.
                if (p == CursorPixel::Clear)
                    an |= m;
                else if (p == CursorPixel::White)
                    xo |= m;
            }
            xorBits.push_back(xo);
            andBits.push_back(an);
        }
    // The format wants the XOR mask before the AND mask.
    image.insert(image.end(), xorBits.begin(), xorBits.end());
    image.insert(image.end(), andBits.begin(), andBits.end());

    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 2);  // cursor
    Put16(out, 1);
    out.push_back(uint8_t(n));
    out.push_back(uint8_t(n));
    out.push_back(0);
    out.push_back(0);
    // In a cursor the hot spot takes the two fields that an icon uses for planes and bit count.
    Put16(out, uint32_t(c.hotX));
    Put16(out, uint32_t(c.hotY));
    Put32(out, uint32_t(image.size()));
    // The image follows the 6-byte header and its single 16-byte entry, at offset 22.
    Put32(out, 6 + 16);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Checked before opening, since "wb" would empty an existing file.
    if (bytes.empty())
        return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}
