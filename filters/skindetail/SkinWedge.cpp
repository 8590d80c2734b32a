#include "filters/skindetail/SkinWedge.h"

#include <cmath>
#include <initializer_list>

#include "host/DrawAA.h"
#include "host/CircleAA.h"
#include "host/FixedPoint.h"

namespace skindetail {

namespace {

const Color16 kWedgeRed = {0xFFFF, 0x0000, 0x0000};
const double kRadiansPerDegree = 0.01745329;

// gain x units in pixels, rounded as 16.16 (halves up), held to 0..kMaxWedgeRadius. The product
// fits 64 bits for any int32 gain and threshold (|units| < 2^32).
int32_t RadiusPixels(int32_t gain, int64_t units)
{
    const int64_t v = static_cast<int64_t>(gain) * units + 0x8000;
    // Division rounding toward minus infinity, as the 16.16 rounding asks.
    const int64_t q = v / 65536 - (v % 65536 < 0 ? 1 : 0);
    return q < 0 ? 0 : (q > kMaxWedgeRadius ? kMaxWedgeRadius : static_cast<int32_t>(q));
}

// The ellipse rectangle of radii (rx, ry) about the centre (the figures read its width only).
Rect32 WedgeRect(int32_t cx, int32_t cy, int32_t rx, int32_t ry)
{
    return Rect32{ClampToInt32(static_cast<int64_t>(cx) - rx), ClampToInt32(static_cast<int64_t>(cy) - ry),
                  ClampToInt32(static_cast<int64_t>(cx) + rx), ClampToInt32(static_cast<int64_t>(cy) + ry)};
}

}  // namespace

SkinWedgeSettings WedgeSettingsOf(const SkinDetailParams& p)
{
    return SkinWedgeSettings{p.width, p.lowerSatThreshold, p.upperSatThreshold, p.centerAngle};
}

int64_t WedgeRadiusUnits(int32_t threshold)
{
    const int64_t v = static_cast<int64_t>(threshold) * 356 + 128;
    return v / 256 - (v % 256 < 0 ? 1 : 0);
}

int32_t WedgeCentreDegrees(int32_t centerAngle) { return -((centerAngle % 3600) / 10); }

void DrawSkinSelectionWedge(const SkinWedgeSettings& s, int32_t xGain, int32_t yGain, int32_t cx, int32_t cy,
                            PixMapHandle world)
{
    const PixMapHandle saved = GetDrawTarget();
    SetDrawTarget(world);

    const int64_t low = WedgeRadiusUnits(s.lowerSatThreshold), high = WedgeRadiusUnits(s.upperSatThreshold);
    const int32_t rxl = RadiusPixels(xGain, low), ryl = RadiusPixels(yGain, low);
    const int32_t rxh = RadiusPixels(xGain, high), ryh = RadiusPixels(yGain, high);
    const Rect32 inner = WedgeRect(cx, cy, rxl, ryl), outer = WedgeRect(cx, cy, rxh, ryh);

    ColorRamp ramp;
    SetPenColor(&kWedgeRed);
    BuildColorRamp(&ramp);

    // Arcs between the window's two edges. Equal ends (a window of width 0) draw no arc.
    const int64_t h = WedgeCentreDegrees(s.centerAngle), w2 = s.width / 2;
    const int32_t first = ClampToInt32(h - w2), last = ClampToInt32(h + w2);
    DrawArcAA(&inner, first, last, &ramp);
    DrawArcAA(&outer, first, last, &ramp);

    // Radial edges, first at the upper end, then at the lower. The negated angle with y growing
    // downward puts a hue counterclockwise from the positive x axis.
    for (const int32_t hue : {last, first}) {
        const double t = -static_cast<double>(hue) * kRadiansPerDegree, c = std::cos(t), sn = std::sin(t);
        DrawLineAA(TruncateToInt32(cx + c * rxl), TruncateToInt32(cy + sn * ryl), TruncateToInt32(cx + c * rxh),
                   TruncateToInt32(cy + sn * ryh), &ramp);
    }

    SetDrawTarget(saved);
}

void SkinWedgeOverlay(const void* record, int32_t xGain, int32_t yGain, int32_t cx, int32_t cy, PixMapHandle world)
{
    DrawSkinSelectionWedge(WedgeSettingsOf(*static_cast<const SkinDetailParams*>(record)), xGain, yGain, cx, cy,
                           world);
}

}  // namespace skindetail
