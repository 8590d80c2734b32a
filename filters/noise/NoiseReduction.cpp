#include "filters/noise/NoiseReduction.h"

#include <algorithm>

#include "host/ColorTables.h"

namespace {

// sens * 255 / 100 truncated toward zero, in 64 bits because the record's values are
// host-adjustable; held to -1..256, which compares with every luma (0..255) and every luma
// difference's magnitude (0..255) exactly as the unbounded value would.
int32_t PercentToLumaLimit(int64_t sens)
{
    return int32_t(std::clamp<int64_t>(sens * 255 / 100, -1, 256));
}

inline int32_t Luma(const uint8_t* w, uint32_t p)
{
    return w[p >> 16 & 0xFF] + w[256 + (p >> 8 & 0xFF)] + w[512 + (p & 0xFF)];
}

}  // namespace

int32_t AbsInt(int32_t value) { return value < 0 ? -value : value; }

void ReduceNoiseFrame(const PixelMap& src, const PixelMap& prev, const PixelMap& next, const PixelMap& dst,
                           int32_t levelSens, int32_t edgeSens)
{
    const int32_t levelLimit = PercentToLumaLimit(levelSens);
    const int32_t edgeLimit = PercentToLumaLimit(100 - int64_t(edgeSens));
    const uint8_t* w = GetLumaWeightTable();
    for (int32_t y = 0; y < src.height; ++y) {
        const uint32_t* s = src.Row(y);
        const uint32_t* p = prev.Row(y);
        const uint32_t* n = next.Row(y);
        uint32_t* d = dst.Row(y);
        for (int32_t x = 0; x < src.width; ++x) {
            const uint32_t px = s[x];
            const int32_t luma = Luma(w, px);
            if (luma >= levelLimit) {
                d[x] = px;
                continue;
            }
            int32_t red = int32_t(px >> 16 & 0xFF), green = int32_t(px >> 8 & 0xFF), blue = int32_t(px & 0xFF);
            int32_t count = 1;
            for (const uint32_t q : {p[x], n[x]}) {
                if (AbsInt(Luma(w, q) - luma) <= edgeLimit) {
                    red += int32_t(q >> 16 & 0xFF);
                    green += int32_t(q >> 8 & 0xFF);
                    blue += int32_t(q & 0xFF);
                    ++count;
                }
            }
            d[x] = (px & 0xFF000000u) | uint32_t(red / count) << 16 | uint32_t(green / count) << 8 |
                   uint32_t(blue / count);
        }
    }
}
