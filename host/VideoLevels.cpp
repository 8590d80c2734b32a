#include "host/VideoLevels.h"

#include "host/ColorTables.h"
#include "host/FixedPoint.h"

double BlackLevelIre(int32_t blackSetting) { return blackSetting == 200 ? 7.5 : static_cast<double>(blackSetting); }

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

int64_t SaturatingMul(int64_t a, int64_t b)
{
    int64_t p;
    if (__builtin_mul_overflow(a, b, &p))
        return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return p;
}

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t s;
    if (__builtin_add_overflow(a, b, &s))
        return a < 0 ? INT64_MIN : INT64_MAX;
    return s;
}

// A limit in IRE as a code value. 64-bit and saturating, so that unchecked levels cannot overflow;
// the divisor is a non-zero multiple of 5 here, never -1.
int64_t LimitCode(int32_t limitIre, int32_t white, int32_t black, int64_t b10)
{
    const int64_t scaled = SaturatingMul(SaturatingMul(limitIre, static_cast<int64_t>(white) - black), 10);
    const int64_t quotient = SaturatingAdd(scaled, 50) / (1000 - b10);
    return SaturatingAdd(SaturatingAdd(black, quotient), -(b10 * 255 / 1000));
}

// C^2 > (a - b)^2 for the chroma's square (at most 111^2 + 157^2) and two code values: a distance
// beyond 2^20 is never reached, and holding it there keeps the square inside int64.
bool ChromaReaches(int64_t chroma2, int64_t a, int64_t b)
{
    int64_t d = SaturatingAdd(a, -b);
    d = d > (1 << 20) ? (1 << 20) : (d < -(1 << 20) ? -(1 << 20) : d);
    return chroma2 > d * d;
}

}  // namespace

uint8_t IsCompositeOutOfRange(uint8_t red, uint8_t green, uint8_t blue, int32_t firstLimitIre,
                              int32_t secondLimitIre, int32_t white, int32_t black, int32_t blackSetting)
{
    const int64_t b10 = blackSetting == 200 ? 75 : static_cast<int64_t>(blackSetting) * 10;
    if (b10 == 1000)
        return 0;  // black at 100 IRE: no IRE scale for the limits
    const int64_t first = LimitCode(firstLimitIre, white, black, b10);
    const int64_t second = LimitCode(secondLimitIre, white, black, b10);

    const uint8_t* luma = GetLumaWeightTable();
    const uint8_t* t = GetChromaTermTable();  // T0..T5, 256 entries each
    const int64_t y = luma[red] + luma[256 + green] + luma[512 + blue];
    const int64_t u = t[2 * 256 + blue] - t[0 * 256 + red] - t[1 * 256 + green];
    const int64_t v = t[3 * 256 + red] - t[4 * 256 + green] - t[5 * 256 + blue];
    const int64_t chroma2 = u * u + v * v;
    return ChromaReaches(chroma2, first, y) || ChromaReaches(chroma2, y, second) ? 1 : 0;
}
