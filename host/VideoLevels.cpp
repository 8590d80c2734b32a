#include "host/VideoLevels.h"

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
