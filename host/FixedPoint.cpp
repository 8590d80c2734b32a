#include "host/FixedPoint.h"

#include <cmath>
#include <limits>

int32_t FixedMul16(int32_t a, int32_t b)
{
    // |a x b| <= 2^62, so the product and the rounding fit in int64; the quotient truncates toward
    // zero, which with the half added away from zero rounds halves away from zero.
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t q = product >= 0 ? (product + 32768) / 65536 : (product - 32768) / 65536;
    if (q > 2147483647 || q < -2147483647)
        return -1;
    return static_cast<int32_t>(q);
}

int32_t FixedRound16(int32_t a)
{
    // In 64 bits a near the int32 limit cannot overflow; the result always fits (at most 0x8000).
    // Right shift of a negative value is arithmetic (floor), as the 16.16 rule wants.
    return static_cast<int32_t>((static_cast<int64_t>(a) + 0x8000) >> 16);
}

Point32 MakePoint(int32_t x, int32_t y) { return Point32{x, y}; }

int32_t ClampToInt32(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

namespace {

// Truncation toward zero into T, held to T's range (both ends are exact doubles); NaN gives 0.
template <class T>
T TruncateHeld(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (v <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return static_cast<T>(v);
}

}  // namespace

int32_t TruncateToInt32(double v) { return TruncateHeld<int32_t>(v); }
int16_t TruncateToInt16(double v) { return TruncateHeld<int16_t>(v); }

namespace {

// The 4:3 conversions: q = (n x 65536) / d truncating, then (q x m + 0x8000) >> 16 with sign.
int32_t Scale43(int32_t n, int64_t d, int64_t m)
{
    const int64_t q = (static_cast<int64_t>(n) * 65536) / d;
    return ClampToInt32((q * m + 0x8000) >> 16);
}

}  // namespace

int32_t WidthFromHeight43(int32_t h) { return Scale43(h, 3, 4); }
int32_t HeightFromWidth43(int32_t w) { return Scale43(w, 4, 3); }

const ScopeSizeTable ScopeSizes = {{0, 160, 240, 320, 400, 480, 560, 640, 65536},
                                   {0, 120, 180, 240, 300, 360, 420, 480, 65536}};

void SnapToStandardSize(Rect32* rect)
{
    // Held to 0..640 x 0..480 first: the search then always finds exactly one entry (the largest
    // that fits), and sizes inside those bounds give what they gave without the hold. Negative
    // sizes snap to the smallest entry, sizes past 640x480 in both directions to the largest.
    const int32_t* widths = ScopeSizes.widths;
    const int32_t* heights = ScopeSizes.heights;
    int32_t w = rect->right, h = rect->bottom;
    w = w < 0 ? 0 : (w > widths[7] ? widths[7] : w);
    h = h < 0 ? 0 : (h > heights[7] ? heights[7] : h);
    for (int i = 0; i < 8; ++i) {
        if (w >= widths[i] && h >= heights[i] && (w < widths[i + 1] || h < heights[i + 1])) {
            const int k = i == 0 ? 1 : i;
            rect->right = widths[k];
            rect->bottom = heights[k];
            return;
        }
    }
}

const double ZoomFactors[kZoomFactorCount] = {0.1, 0.25, 0.33, 0.5, 0.66, 0.75, 1.0, 1.5,
                                              2.0, 3.0, 4.0, 5.0, 8.0, 10.0, 15.0, 20.0};

namespace {

double FactorAt(const double* factors, int64_t index)
{
    if (index < 0)
        index = 0;
    if (index >= kZoomFactorCount)
        index = kZoomFactorCount - 1;
    return factors[index];
}

// One axis of the fitted view: ((frame x 65536) / monitor x mouse + 0x7FFF) >> 16, with the
// product held to int64 (it only leaves it for points far outside any monitor).
int32_t FitAxis(int32_t frame, int32_t monitor, int32_t mouse)
{
    const int64_t q = (static_cast<int64_t>(frame) * 65536) / (monitor > 0 ? monitor : 1);
    int64_t scaled;
    if (__builtin_mul_overflow(q, static_cast<int64_t>(mouse), &scaled))
        scaled = ((q < 0) != (mouse < 0)) ? std::numeric_limits<int64_t>::min() / 2
                                          : std::numeric_limits<int64_t>::max() / 2;
    return ClampToInt32((scaled + 0x7FFF) >> 16);
}

}  // namespace

Point32 MapMonitorPoint(const MonitorZoom& zoom, bool recentre, int32_t frameWidth, int32_t frameHeight,
                        int32_t monitorWidth, int32_t monitorHeight, int32_t anchorX, int32_t anchorY,
                        const double* factors, int16_t* newPanX, int16_t* newPanY)
{
    Point32 p;
    if (zoom.zoomIndex == 1) {
        p.x = FitAxis(frameWidth, monitorWidth, zoom.mouseX);
        p.y = FitAxis(frameHeight, monitorHeight, zoom.mouseY);
    } else {
        const double z = FactorAt(factors, static_cast<int64_t>(zoom.zoomBase) + zoom.zoomIndex - 2);
        p.x = TruncateToInt32(static_cast<double>(static_cast<int64_t>(zoom.panX) + zoom.mouseX) / z);
        p.y = TruncateToInt32(static_cast<double>(static_cast<int64_t>(zoom.panY) + zoom.mouseY) / z);
    }
    if (recentre) {
        const double next = FactorAt(factors, static_cast<int64_t>(zoom.zoomBase) + zoom.zoomIndex - 1);
        *newPanX = TruncateToInt16(next * p.x - anchorX);
        *newPanY = TruncateToInt16(next * p.y - anchorY);
    }
    return p;
}
