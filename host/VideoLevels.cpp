#include "host/VideoLevels.h"

#include <algorithm>

#include "host/ColorTables.h"
#include "host/FixedPoint.h"

VideoLevels UsableLevels(int32_t white, int32_t black, int32_t blackSetting)
{
    if (black < 0 || black > 254 || white <= black || blackSetting == 100)
        return kDefaultVideoLevels;
    return VideoLevels{white, black, blackSetting};
}

int64_t BlackLevelTenths(int32_t blackSetting)
{
    return blackSetting == 200 ? 75 : static_cast<int64_t>(blackSetting) * 10;
}

// B10 / 10 is exact in double (|B10| < 2^35), so 7.5 and the setting itself come out exactly.
double BlackLevelIre(int32_t blackSetting) { return static_cast<double>(BlackLevelTenths(blackSetting)) / 10.0; }

int64_t IreCodeSpan(int64_t ire, int64_t range, int64_t blackTenths)
{
    const int64_t divisor = 1000 - blackTenths;
    constexpr int64_t kExact = int64_t(1) << 58;
    int64_t product;
    if (!__builtin_mul_overflow(ire, range, &product) && product > -kExact && product < kExact)
        return (product * 10 + 50) / divisor;
    const double q = (static_cast<double>(ire) * static_cast<double>(range) * 10.0 + 50.0) / static_cast<double>(divisor);
    if (q >= 9.2e18)
        return INT64_MAX;
    if (q <= -9.2e18)
        return INT64_MIN;
    return static_cast<int64_t>(q);
}

int64_t IreToCode(int64_t ire, int32_t white, int32_t black, int64_t blackTenths)
{
    const int64_t span = IreCodeSpan(ire, static_cast<int64_t>(white) - black, blackTenths);
    const int64_t pedestal = blackTenths * 255 / 1000;
    int64_t code;
    if (__builtin_add_overflow(span, static_cast<int64_t>(black) - pedestal, &code))
        return span < 0 ? INT64_MIN : INT64_MAX;
    return code;
}

namespace {

// IRE per code value, (100 - e) / (white - black); 0 when the levels give no scale (white equal to
// black, or black at 100 IRE), where the conversions below would divide by zero.
double IrePerCode(int32_t white, int32_t black, double e)
{
    const int64_t span = static_cast<int64_t>(white) - black;
    if (span == 0)
        return 0.0;
    return (100.0 - e) / static_cast<double>(span);
}

}  // namespace

int32_t CodeToIre(int32_t code, int32_t white, int32_t black, int32_t blackSetting)
{
    const double e = BlackLevelIre(blackSetting);
    const double f = IrePerCode(white, black, e);
    if (f == 0.0)
        return TruncateToInt32(e);
    const double offset = static_cast<double>(black) - e / f;
    return TruncateToInt32((static_cast<double>(code) - offset) * f);
}

int32_t IreTenthsToCode(int32_t tenths, int32_t white, int32_t black, int32_t blackSetting)
{
    const double e = BlackLevelIre(blackSetting);
    const double f = IrePerCode(white, black, e);
    if (f == 0.0)
        return black;
    return TruncateToInt32((static_cast<double>(tenths) / f) * 0.1 + (static_cast<double>(black) - e / f));
}

namespace {

// C^2 > (a - b)^2 for the chroma's square (at most 111^2 + 157^2) and two code values: a distance
// beyond 2^20 is never reached, and holding it there keeps the square inside int64.
int64_t DistanceSquare(int64_t a, int64_t b)
{
    int64_t d;
    if (__builtin_sub_overflow(a, b, &d))
        d = a < 0 ? INT64_MIN : INT64_MAX;
    d = d > (1 << 20) ? (1 << 20) : (d < -(1 << 20) ? -(1 << 20) : d);
    return d * d;
}

bool ChromaReaches(int64_t chroma2, int64_t a, int64_t b) { return chroma2 > DistanceSquare(a, b); }

}  // namespace

uint8_t IsCompositeOutOfRange(uint8_t red, uint8_t green, uint8_t blue, int32_t firstLimitIre,
                              int32_t secondLimitIre, int32_t white, int32_t black, int32_t blackSetting)
{
    const int64_t b10 = BlackLevelTenths(blackSetting);
    if (b10 == 1000)
        return 0;  // black at 100 IRE: no IRE scale for the limits
    const int64_t first = IreToCode(firstLimitIre, white, black, b10);
    const int64_t second = IreToCode(secondLimitIre, white, black, b10);

    const uint8_t* luma = GetLumaWeightTable();
    const uint8_t* t = GetChromaTermTable();  // T0..T5, 256 entries each
    const int64_t y = luma[red] + luma[256 + green] + luma[512 + blue];
    const int64_t u = t[2 * 256 + blue] - t[0 * 256 + red] - t[1 * 256 + green];
    const int64_t v = t[3 * 256 + red] - t[4 * 256 + green] - t[5 * 256 + blue];
    const int64_t chroma2 = u * u + v * v;
    return ChromaReaches(chroma2, first, y) || ChromaReaches(chroma2, y, second) ? 1 : 0;
}

void PrepareCompositeRange(CompositeRangeLimits& out, int32_t firstLimitIre, int32_t secondLimitIre, int32_t white,
                           int32_t black, int32_t blackSetting)
{
    const int64_t b10 = BlackLevelTenths(blackSetting);
    if (b10 == 1000) {
        for (int32_t& limit : out.chroma2Limit)
            limit = INT32_MAX;  // black at 100 IRE: nothing is out of range
        out.firstCode = out.secondCode = 1024;
        return;
    }
    const int64_t first = IreToCode(firstLimitIre, white, black, b10);
    const int64_t second = IreToCode(secondLimitIre, white, black, b10);
    out.firstCode = first, out.secondCode = second;
    // C^2 > d1^2 or C^2 > d2^2 is C^2 > min(d1^2, d2^2); a chroma square never comes near
    // INT32_MAX.
    for (int32_t y = 0; y < 256; ++y) {
        const int64_t limit = std::min(DistanceSquare(first, y), DistanceSquare(y, second));
        out.chroma2Limit[y] = int32_t(std::min<int64_t>(limit, INT32_MAX));
    }
}
