#include "host/DrawAA.h"

#include "host/PixelMap.h"

PixMapHandle gDrawTarget = nullptr;
Color16 gPenColor = {0, 0, 0};

PixMapHandle GetDrawTarget() { return gDrawTarget; }

PixMapHandle SetDrawTarget(PixMapHandle target)
{
    gDrawTarget = target;
    return target;
}

void SetPenColor(const Color16* color) { gPenColor = *color; }

Color16* GetPenColor(Color16* out)
{
    *out = gPenColor;
    return out;
}

void BuildColorRamp(ColorRamp* ramp)
{
    const Color16 pen = gPenColor;
    for (int i = 0; i < 256; ++i) {
        Color16& c = ramp->entries[i];
        c.red = static_cast<uint16_t>(pen.red - i * (pen.red >> 8));
        c.green = static_cast<uint16_t>(pen.green - i * (pen.green >> 8));
        c.blue = static_cast<uint16_t>(pen.blue - i * (pen.blue >> 8));
    }
}

namespace {

// 0x00RRGGBB of a colour's high bytes.
uint32_t PackHighBytes(const Color16& c)
{
    return (static_cast<uint32_t>(c.red >> 8) << 16) | (static_cast<uint32_t>(c.green >> 8) << 8) | (c.blue >> 8);
}

}  // namespace

void PlotPixel(int32_t x, int32_t y, Color16 color, uint8_t* base, int32_t rowBytes, const Rect32* bounds)
{
    if (x < 0 || x >= bounds->right || y < 0 || y >= bounds->bottom)
        return;
    PixelMap map;
    map.width = bounds->right;
    map.height = bounds->bottom - bounds->top;
    map.rowBytes = rowBytes;
    map.pixels = base;
    map.Row(y)[x] = PackHighBytes(color);
}

namespace {

enum : int { kOutLeft = 8, kOutRight = 4, kOutTop = 2, kOutBottom = 1 };

int Outcode(int64_t x, int64_t y, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int code = 0;
    if (x < left)
        code |= kOutLeft;
    else if (x > static_cast<int64_t>(right) - 1)
        code |= kOutRight;
    if (y < top)
        code |= kOutTop;
    else if (y > static_cast<int64_t>(bottom) - 1)
        code |= kOutBottom;
    return code;
}

// (distance x span) / run truncated toward zero, the move along one axis that takes an end onto an
// edge. The edge lies between the two ends, so |distance| <= |run| and the result is at most
// |span|. The 64-bit product only overflows for lines whose spans both exceed 2^31.5 pixels; those
// are moved by the nearest double quotient instead, held to the span.
int64_t EdgeOffset(int64_t distance, int64_t span, int64_t run)
{
    int64_t product;
    if (!__builtin_mul_overflow(distance, span, &product))
        return product / run;
    double q = static_cast<double>(distance) / static_cast<double>(run) * static_cast<double>(span);
    const double limit = static_cast<double>(span < 0 ? -span : span);
    q = q > limit ? limit : (q < -limit ? -limit : q);
    return static_cast<int64_t>(q);
}

}  // namespace

bool ClipLine(int32_t* px0, int32_t* py0, int32_t* px1, int32_t* py1, int32_t left, int32_t top, int32_t right,
              int32_t bottom)
{
    int64_t x[2] = {*px0, *px1}, y[2] = {*py0, *py1};
    int code[2] = {Outcode(x[0], y[0], left, top, right, bottom), Outcode(x[1], y[1], left, top, right, bottom)};
    while (code[0] | code[1]) {
        // Both ends beyond one edge: nothing inside. Checked again after every move, which also
        // ends the clip of a line that passes outside a corner (its ends would otherwise be moved
        // back and forth between the two edges).
        if (code[0] & code[1])
            return false;
        const int e = code[0] ? 0 : 1;
        const int64_t dx = x[1] - x[0], dy = y[1] - y[0];
        if (code[e] & (kOutLeft | kOutRight)) {
            const int64_t edge = (code[e] & kOutLeft) ? left : static_cast<int64_t>(right) - 1;
            y[e] += EdgeOffset(edge - x[e], dy, dx);
            x[e] = edge;
        } else {
            const int64_t edge = (code[e] & kOutTop) ? top : static_cast<int64_t>(bottom) - 1;
            x[e] += EdgeOffset(edge - y[e], dx, dy);
            y[e] = edge;
        }
        code[e] = Outcode(x[e], y[e], left, top, right, bottom);
    }
    // Both ends lie inside, so every value fits int32 again.
    *px0 = static_cast<int32_t>(x[0]);
    *py0 = static_cast<int32_t>(y[0]);
    *px1 = static_cast<int32_t>(x[1]);
    *py1 = static_cast<int32_t>(y[1]);
    return true;
}

uint32_t BlendCoverage(uint32_t pixel, uint32_t k, const Color16& entry)
{
    const uint32_t f = k == 255 ? 256 : k;
    const uint32_t add[3] = {entry.blue, entry.green, entry.red};
    uint32_t out = (255 - k) << 24;
    for (int ch = 0; ch < 3; ++ch) {
        const uint32_t v = (((pixel >> (8 * ch)) & 0xFF) * f + add[ch]) >> 8;
        out |= (v > 255 ? 255 : v) << (8 * ch);
    }
    return out;
}

namespace {

// The target addressed by stored row r (0 = bottom row, a larger r is higher in the picture), the
// coordinates the line walks in.
struct LineCanvas {
    PixelMap map;
    uint32_t pen;  // ramp entry 0's high bytes with fourth byte 0xFF

    uint32_t& At(int32_t x, int32_t r) const { return map.Row(map.height - 1 - r)[x]; }

    void Solid(int32_t x, int32_t r) const { At(x, r) = pen; }

    void Blend(int32_t x, int32_t r, uint32_t k, const ColorRamp& ramp) const
    {
        uint32_t& px = At(x, r);
        px = BlendCoverage(px, k, ramp.entries[k]);
    }
};

}  // namespace

void DrawLineAA(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const ColorRamp* ramp)
{
    const HostPixMap& pm = **gDrawTarget;
    LineCanvas canvas;
    canvas.map.width = pm.bounds.right - pm.bounds.left;
    canvas.map.height = pm.bounds.bottom - pm.bounds.top;
    canvas.map.rowBytes = pm.rowBytes;
    canvas.map.pixels = pm.pixels;
    canvas.pen = 0xFF000000u | PackHighBytes(ramp->entries[0]);

    // Clipped in picture rows, then turned into stored rows: stored row r = height - 1 - y mirrors
    // the row range onto itself, and the clip's truncating moves are symmetric under the mirror, so
    // this gives the ends a clip in stored rows would give, without forming r for far-away y.
    if (!ClipLine(&x0, &y0, &x1, &y1, 0, 0, canvas.map.width, canvas.map.height))
        return;
    int32_t r0 = canvas.map.height - 1 - y0, r1 = canvas.map.height - 1 - y1;

    // The start is the lower end in the picture; ends on one row keep their order.
    if (r0 > r1) {
        int32_t t = x0;
        x0 = x1;
        x1 = t;
        t = r0;
        r0 = r1;
        r1 = t;
    }
    int32_t dx = x1 - x0;
    const int32_t dir = dx >= 0 ? 1 : -1;
    dx = dx >= 0 ? dx : -dx;
    const int32_t dr = r1 - r0;

    // Straight lines are solid pen pixels, nothing blended.
    if (dr == 0) {
        for (int32_t x = x0 < x1 ? x0 : x1, end = x0 < x1 ? x1 : x0; x <= end; ++x)
            canvas.Solid(x, r0);
        return;
    }
    if (dx == 0) {
        for (int32_t r = r0; r <= r1; ++r)
            canvas.Solid(x0, r);
        return;
    }
    if (dx == dr) {
        for (int32_t k = 0; k <= dx; ++k)
            canvas.Solid(x0 + k * dir, r0 + k);
        return;
    }

    // General case: two walkers, one from each end, each covering the whole line. The minor steps
    // number fewer than the minor length, so the walkers and their neighbours B and D stay inside
    // the clipped ends' box.
    canvas.Solid(x0, r0);
    canvas.Solid(x1, r1);
    const bool rMajor = dr > dx;
    const uint32_t major = rMajor ? dr : dx, minor = rMajor ? dx : dr;
    const uint16_t errAdj = static_cast<uint16_t>((static_cast<uint64_t>(minor) << 16) / major);
    uint16_t acc = 0;
    for (uint32_t n = 1; n < major; ++n) {
        const uint16_t old = acc;
        acc = static_cast<uint16_t>(acc + errAdj);
        if (acc < old) {
            // The accumulator wrapped: one step along the minor axis, toward the other end. (With
            // errAdj > 0 a wrap always leaves acc below its old value; errAdj is 0 only for a
            // major length beyond 65536 minor lengths, which then takes no minor step.)
            if (rMajor) {
                x0 += dir;
                x1 -= dir;
            } else {
                ++r0;
                --r1;
            }
        }
        if (rMajor) {
            ++r0;
            --r1;
        } else {
            x0 += dir;
            x1 -= dir;
        }
        const uint32_t w = acc >> 8;
        canvas.Blend(x0, r0, w, *ramp);                                           // A
        canvas.Blend(rMajor ? x0 + dir : x0, rMajor ? r0 : r0 + 1, 255 - w, *ramp);  // B
        canvas.Blend(x1, r1, w, *ramp);                                           // C
        canvas.Blend(rMajor ? x1 - dir : x1, rMajor ? r1 : r1 - 1, 255 - w, *ramp);  // D
    }
}
