#include "filters/adjust/CurveTables.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "host/VideoLevels.h"

namespace adjust {
namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

int32_t Saturate32(int64_t v)
{
    return int32_t(v < kInt32Min ? kInt32Min : v > kInt32Max ? kInt32Max : v);
}

// A truncated double limited to the int32 range (the comparison happens before the conversion,
// so results of pow far beyond the range saturate instead of being undefined).
int32_t TruncSaturate32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= double(kInt32Min))
        return int32_t(kInt32Min);
    if (v >= double(kInt32Max))
        return int32_t(kInt32Max);
    return int32_t(v);
}

int16_t TruncSaturate16(double v)
{
    if (v <= -32768.0)
        return -32768;
    if (v >= 32767.0)
        return 32767;
    return int16_t(v);
}

// pow for the curve steps: a base of zero or below gives 0 (no NaN from a fractional exponent,
// no mirrored curve from an even one).
double CurvePow(double base, double exponent)
{
    return base > 0.0 ? std::pow(base, exponent) : 0.0;
}

// (value * range * 10 + 50) / (1000 - B10), truncating and held to int32: the code offset of an
// IRE value (pedestal and knee level).
int32_t IreToCodeOffset(int32_t value, int32_t range, int64_t blackTenths)
{
    return Saturate32(IreCodeSpan(value, range, blackTenths));
}

}  // namespace

void BuildChannelCurve(const ChannelAdjust& c, int16_t table[kCurveEntries], int32_t white, int32_t black,
                       int32_t blackSetting)
{
    const VideoLevels lv = UsableLevels(white, black, blackSetting);
    const int32_t range = lv.white - lv.black;  // > 0
    const int64_t b10 = BlackLevelTenths(lv.blackSetting);  // not 1000: setting 100 is refused
    const int32_t first = lv.black + 1;  // steps 2-4 leave entries at or below the black code

    // Work in 32 bits so that values from a record outside the dialog's ranges saturate instead
    // of wrapping; inside those ranges every intermediate fits the stored 16 bits anyway.
    int32_t t[kCurveEntries];
    for (int32_t i = 0; i < kCurveEntries; ++i)
        t[i] = table[i];

    // Pedestal: a code offset on every entry.
    const int32_t offset = IreToCodeOffset(c.pedestal, range, b10);
    if (offset != 0)
        for (int32_t i = 0; i < kCurveEntries; ++i)
            t[i] = Saturate32(int64_t(t[i]) + offset);

    // Gain, never below the black code.
    const double g = c.gain * 0.01;
    if (g != 1.0)
        for (int32_t i = first; i < kCurveEntries; ++i) {
            const double v = std::trunc(t[i] * g);
            t[i] = v > lv.black ? TruncSaturate32(v) : lv.black;
        }

    // Gamma on the 0..1 scale, limited to black..white.
    const double p = 1.0 / (c.gamma * 0.01);
    if (p != 1.0)
        for (int32_t i = first; i < kCurveEntries; ++i) {
            const double r = std::trunc(CurvePow(t[i] * 0.00392156862745098, p) * 255.0);
            t[i] = r <= lv.black ? lv.black : r > lv.white ? lv.white : int32_t(r);
        }

    // Black stretch: entries up to the code of 45 IRE follow a power curve below that point.
    const int32_t s = IreTenthsToCode(450, lv.white, lv.black, lv.blackSetting);
    const double q = 1.0 / (c.blackStretch * 0.01);
    if (q != 1.0 && s > 0)
        for (int32_t i = first; i < kCurveEntries; ++i)
            if (t[i] <= s)
                t[i] = TruncSaturate32(CurvePow(double(t[i]) / s, q) * s);

    // Knee: above the knee code the output climbs by the slope (16.16) once per entry above it.
    const int32_t kneeCode = IreToCodeOffset(c.kneeLevel, range, b10);
    const int64_t step = int64_t(c.kneeSlope) * 65536 / 100;
    int64_t acc = int64_t(kneeCode) * 65536;
    for (int32_t i = 0; i < kCurveEntries; ++i)
        if (t[i] > kneeCode) {
            acc += step;
            t[i] = Saturate32((acc + 0x8000) >> 16);  // 16.16 rounded, halves up
        }

    for (int32_t i = 0; i < kCurveEntries; ++i)
        table[i] = int16_t(t[i] > 255 ? 255 : t[i] < 0 ? 0 : t[i]);
}

void BuildCurveTables(AdjustParams& p, int32_t white, int32_t black, int32_t blackSetting)
{
    for (int32_t k = 0; k < kCurveCount; ++k)
        for (int32_t i = 0; i < kCurveEntries; ++i)
            p.curveTables[k][i] = int16_t(i);
    for (int32_t i = 0; i < kCurveEntries; ++i)
        p.satMix[i] = int16_t(i);

    const struct {
        const ChannelAdjust& values;
        int32_t table;
    } order[] = {{p.red, kCurveRed},   {p.green, kCurveGreen}, {p.blue, kCurveBlue},
                 {p.rgb, kCurveRgb},   {p.luma, kCurveLuma},   {p.chroma, kCurveChroma}};
    for (const auto& o : order) {
        // The record is packed: shape an aligned copy of the table.
        int16_t table[kCurveEntries];
        std::memcpy(table, p.curveTables[o.table], sizeof table);
        BuildChannelCurve(o.values, table, white, black, blackSetting);
        std::memcpy(p.curveTables[o.table], table, sizeof table);
    }

    // With saturation 100 the engine does not read the second half, which keeps its contents.
    if (p.saturation != 100) {
        const double s = p.saturation * 0.01;
        for (int32_t i = 0; i < kCurveEntries; ++i) {
            p.satMix[i] = TruncSaturate16(std::trunc(i * s));
            p.satMix[256 + i] = TruncSaturate16(std::trunc(i * (1.0 - s)));
        }
    }
}

void DrawCurvePlot(PixMapHandle target, const AdjustParams& p, int32_t tabIndex, int32_t width, int32_t height,
                   const ColorRamp& ramp)
{
    static const int32_t kTableOfTab[6] = {kCurveRgb, kCurveRed, kCurveGreen, kCurveBlue, kCurveLuma, kCurveChroma};
    if (tabIndex < 0 || tabIndex > 5)
        return;
    const int16_t* table = p.curveTables[kTableOfTab[tabIndex]];
    const PixMapHandle saved = GetDrawTarget();
    SetDrawTarget(target);
    const int32_t x0 = (width - 128) / 2;
    const int32_t y0 = height - (height - 128) / 2;
    int32_t px = x0, py = y0 - table[0] / 2;
    for (int32_t n = 1; n <= 127; ++n) {
        const int32_t x = x0 + n, y = y0 - table[2 * n] / 2;
        DrawLineAA(px, py, x, y, &ramp);
        px = x, py = y;
    }
    SetDrawTarget(saved);
}

}  // namespace adjust
