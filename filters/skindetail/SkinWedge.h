// The skin detail filter's selection wedge over the vectorscope: a red wedge bounded by two arcs at
// the radii of the lower and upper saturation thresholds and two radial edges at the ends of the
// hue window, so the dialog's vectorscope shows which colours the filter selects. It follows the
// working record, so every slider and knob change shows at the next vectorscope render.
#pragma once

#include <cstdint>

#include "filters/skindetail/SkinDetailParams.h"
#include "host/HostRecords.h"

namespace skindetail {

// The record fields the wedge reads.
struct SkinWedgeSettings {
    int32_t width;              // hue window width in degrees
    int32_t lowerSatThreshold;  // saturation thresholds in the record's units
    int32_t upperSatThreshold;
    int32_t centerAngle;        // minus the knob angle, tenths of a degree
};
SkinWedgeSettings WedgeSettingsOf(const SkinDetailParams& p);

// A threshold's radius in U/V units, (threshold x 356 + 128) / 256 rounded down.
int64_t WedgeRadiusUnits(int32_t threshold);
// The hue window's centre in degrees, -((centerAngle remainder 3600) / 10), truncating (the
// centre the skin pass uses).
int32_t WedgeCentreDegrees(int32_t centerAngle);

// Radii are held to 0..kMaxWedgeRadius pixels, the anti-aliased figures' coverage table: a
// larger radius lies beyond every scope world anyway.
constexpr int32_t kMaxWedgeRadius = 1023;

// Draws the wedge into `world` (the vectorscope's world; the current draw target is restored
// afterwards): gains in 16.16 pixels per U or V code, centre (cx, cy) in picture pixels with y = 0
// at the top. The pen is left red. Every point lies inside the world.
void DrawSkinSelectionWedge(const SkinWedgeSettings& s, int32_t xGain, int32_t yGain, int32_t cx, int32_t cy,
                            PixMapHandle world);

// The vectorscope overlay form; `record` is the dialog's working SkinDetailParams.
void SkinWedgeOverlay(const void* record, int32_t xGain, int32_t yGain, int32_t cx, int32_t cy, PixMapHandle world);

}  // namespace skindetail
