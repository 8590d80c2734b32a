// 16.16 fixed point, the 4:3 rule of the floating windows, the standard scope sizes and the
// picture monitor's zoom factors with the mapping of a monitor point to frame pixels.
//
// 16.16: a signed 32-bit integer whose low 16 bits are the fraction (0x10000 = 1.0). Every
// intermediate that can leave 32 bits is computed in 64 bits, so that inputs near the int32 limits
// neither overflow nor change the results of ordinary inputs. None of these routines allocates.
#pragma once

#include <cstdint>

#include "host/HostRecords.h"

struct Point32 {
    int32_t x, y;
};

// a x b / 65536 rounded to the nearest integer, halves away from zero; -1 when the result does not
// fit in int32 (the system's MulDiv rule, -2147483648 included).
int32_t FixedMul16(int32_t a, int32_t b);
// (a + 0x8000) shifted right 16 with sign: 16.16 to the nearest integer, halves up.
int32_t FixedRound16(int32_t a);

Point32 MakePoint(int32_t x, int32_t y);

// Truncation toward zero of a double into int32 / int16, held to the type's range first (a NaN
// gives 0), so that no conversion is ever out of range.
int32_t TruncateToInt32(double v);
int16_t TruncateToInt16(double v);
// An int64 intermediate held to the int32 range.
int32_t ClampToInt32(int64_t v);

// The width of a 4:3 picture of height h, and the height of one of width w, rounded as the
// floating windows round them (through a 16.16 quotient). Results beyond int32 are clamped.
int32_t WidthFromHeight43(int32_t h);
int32_t HeightFromWidth43(int32_t w);

// The standard client sizes of the floating scope windows: entries 1-7 run from 160x120 to
// 640x480; entry 0 and the last bound the search.
struct ScopeSizeTable {
    int32_t widths[9];
    int32_t heights[9];
};
extern const ScopeSizeTable ScopeSizes;

// Sets (right, bottom) of a rectangle at the origin to the largest standard scope size that fits
// inside it, never below 160x120 and never above 640x480, whatever the size it had.
void SnapToStandardSize(Rect32* rect);

// The picture monitor's zoom factors (0.33 and 0.66 are those decimals, not thirds).
enum { kZoomFactorCount = 16 };
extern const double ZoomFactors[kZoomFactorCount];

// The zoom state the mapping reads: zoomIndex 1 = frame fitted to the monitor, k > 1 = factor
// factors[zoomBase + k - 2]; pan in zoomed monitor pixels; the monitor point in client pixels.
struct MonitorZoom {
    int32_t zoomIndex;
    int32_t zoomBase;
    int32_t panX, panY;
    int32_t mouseX, mouseY;
};

// The frame pixel under the monitor point; with recentre set, newPanX/newPanY receive the pan
// that puts the anchor on that point at the next zoom step (truncated and held to int16), else
// they are left alone. A monitor size of 0 or less counts as 1, and a factor index past the
// table is held to its ends.
Point32 MapMonitorPoint(const MonitorZoom& zoom, bool recentre, int32_t frameWidth, int32_t frameHeight,
                        int32_t monitorWidth, int32_t monitorHeight, int32_t anchorX, int32_t anchorY,
                        const double* factors, int16_t* newPanX, int16_t* newPanY);

// The same over any state block with the monitor's fields (zoomIndex, zoomBase, panX, panY as
// int16; mouseX, mouseY): writes the frame point to *point and, with recentre, the block's pan.
template <class State>
void PreviewPointToImage(State& state, Point32* point, uint8_t recentre, int32_t frameWidth, int32_t frameHeight,
                         int32_t monitorWidth, int32_t monitorHeight, int32_t anchorX, int32_t anchorY,
                         const double* factors)
{
    const MonitorZoom zoom = {state.zoomIndex, state.zoomBase, state.panX, state.panY,
                              static_cast<int32_t>(state.mouseX), static_cast<int32_t>(state.mouseY)};
    *point = MapMonitorPoint(zoom, recentre != 0, frameWidth, frameHeight, monitorWidth, monitorHeight, anchorX,
                             anchorY, factors, &state.panX, &state.panY);
}
