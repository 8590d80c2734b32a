// Conversions between 8-bit code values and IRE units of the video levels.
//
// The levels are three int32 copied from the preferences into each record: white (code value of
// 100 IRE, default 255), black (code value of the black level, default 0) and the black setting
// (0 = black is 0 IRE, 200 = black is 7.5 IRE, any other value = black is that many IRE). They
// arrive from the registry and from stored records unchecked, so every routine here gives a
// defined result for any three values: a level set without an IRE scale (white equal to black, or
// black at 100 IRE) maps every code to the black level's IRE and every IRE to the black code.
#pragma once

#include <cstdint>

// The three video levels as the preferences and every record carry them.
struct VideoLevels {
    int32_t white;         // code value of 100 IRE
    int32_t black;         // code value of the black level
    int32_t blackSetting;  // 0 = 0 IRE, 200 = 7.5 IRE, other = that many IRE
};

// The preferences' default levels: white 255, black 0, black at 0 IRE.
constexpr VideoLevels kDefaultVideoLevels = {255, 0, 0};

// The levels to compute with: the given ones when they are usable (black 0..254, white above
// black, black setting not 100, which would divide by zero), otherwise the defaults 255/0/0. The
// curves and the scopes compute with these, so unusable levels show as the defaults everywhere.
VideoLevels UsableLevels(int32_t white, int32_t black, int32_t blackSetting);

// The black setting rule: the black level in tenths of IRE, B10 (75 for the setting 200, else
// ten times the setting).
int64_t BlackLevelTenths(int32_t blackSetting);
// The same in IRE, e = B10 / 10 (7.5 for the setting 200, else the setting itself).
double BlackLevelIre(int32_t blackSetting);

// The IRE-to-code rule in integers: the code span of an IRE value above the black code,
// (ire x range x 10 + 50) / (1000 - B10) truncated toward zero, range being white - black.
// Exact in 64 bits for |ire x range| below 2^58 (every value the dialogs and preferences can
// hold); beyond that computed in double and saturated to the int64 range. The caller makes sure
// that B10 is not 1000 (black at 100 IRE leaves no IRE scale).
int64_t IreCodeSpan(int64_t ire, int64_t range, int64_t blackTenths);
// The code value of an IRE level: black + IreCodeSpan - B10 x 255 / 1000 (the pedestal's code).
int64_t IreToCode(int64_t ire, int32_t white, int32_t black, int64_t blackTenths);

// IRE of a code value, truncated toward zero. The arithmetic runs in double in a fixed order
// (f = (100 - e) / (white - black); (code - (black - e / f)) x f), so a whole result can come out
// one lower for some level settings; with the default levels white gives exactly 100.
int32_t CodeToIre(int32_t code, int32_t white, int32_t black, int32_t blackSetting);

// Code value of an IRE level given in tenths of IRE, truncated toward zero, not clamped to
// 0..255: (tenths / f) x 0.1 + (black - e / f) with the same f.
int32_t IreTenthsToCode(int32_t tenths, int32_t white, int32_t black, int32_t blackSetting);

// Composite gamut test of a pixel: 1 when its chroma amplitude C reaches from its luma Y past
// either limit (C^2 > (code(first) - Y)^2 or C^2 > (Y - code(second))^2), else 0; the limits are
// in IRE (the callers pass the preferences' gamut level and -25) and become code values with
// code(L) = black + (L x (white - black) x 10 + 50) / (1000 - B10) - B10 x 255 / 1000 in
// truncating integer arithmetic, B10 the black level in tenths of IRE. A pixel without chroma is
// never out of range, and neither is any pixel when black sits at 100 IRE (no IRE scale).
uint8_t IsCompositeOutOfRange(uint8_t red, uint8_t green, uint8_t blue, int32_t firstLimitIre,
                              int32_t secondLimitIre, int32_t white, int32_t black, int32_t blackSetting);

// The same test with its limits worked out once for a whole frame: a colour of luma Y (0..255)
// and chroma square C^2 = U^2 + V^2 is out of range exactly when C^2 > chroma2Limit[Y].
// The two limits' code values the table is made from are kept beside it (both 1024, past every
// code, when black sits at 100 IRE).
struct CompositeRangeLimits {
    int32_t chroma2Limit[256];
    int64_t firstCode = 1024, secondCode = 1024;
};
void PrepareCompositeRange(CompositeRangeLimits& out, int32_t firstLimitIre, int32_t secondLimitIre, int32_t white,
                           int32_t black, int32_t blackSetting);
