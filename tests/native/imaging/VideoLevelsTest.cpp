// Code values to IRE and back, including level sets that give no IRE scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "host/ColorTables.h"
#include "host/VideoLevels.h"

namespace {

const int32_t kMax = std::numeric_limits<int32_t>::max();
const int32_t kMin = std::numeric_limits<int32_t>::min();

struct LevelCase {
    const char* what;
    int32_t value, white, black, setting, expected;
};

TEST(VideoLevels, CodeToIre)
{
    const LevelCase cases[] = {
        {"black at 7.5 IRE truncates", 0, 255, 0, 200, 7},
        {"mid grey", 128, 255, 0, 0, 50},
        {"white, default levels", 255, 255, 0, 0, 100},
        {"black, default levels", 0, 255, 0, 0, 0},
        {"white truncated one lower", 200, 200, 1, 0, 99},
        {"black set to 10 IRE", 16, 235, 16, 10, 10},
        {"below black", 0, 235, 16, 0, -7},
        // Level sets without a scale: every code is the black level's IRE.
        {"white equal to black", 50, 100, 100, 0, 0},
        {"white equal to black at 7.5", 300, 16, 16, 200, 7},
        {"black at 100 IRE", 17, 255, 16, 100, 100},
        // Far outside any level set the result is held to int32.
        {"huge code", kMax, 1, 0, 0, kMax},
        {"huge negative code", kMin, 1, 0, 0, kMin},
        {"span beyond int32", 0, kMax, kMin, 0, 50},
    };
    for (const LevelCase& c : cases)
        EXPECT_EQ(CodeToIre(c.value, c.white, c.black, c.setting), c.expected) << c.what;
}

TEST(VideoLevels, IreTenthsToCode)
{
    const LevelCase cases[] = {
        {"50 IRE", 500, 255, 0, 0, 127},
        {"-20 IRE, no clamping", -200, 255, 0, 0, -51},
        {"110 IRE, no clamping", 1100, 255, 0, 0, 280},
        {"100 IRE is exactly white", 1000, 255, 0, 0, 255},
        {"0 IRE is black", 0, 255, 0, 0, 0},
        {"45 IRE over studio levels at 7.5", 450, 235, 16, 200, 104},
        // Without a scale every level maps to the black code.
        {"white equal to black", 500, 100, 100, 0, 100},
        {"black at 100 IRE", 500, 255, 16, 100, 16},
        {"huge level", kMax, kMax, 0, 0, kMax},
    };
    for (const LevelCase& c : cases)
        EXPECT_EQ(IreTenthsToCode(c.value, c.white, c.black, c.setting), c.expected) << c.what;
}

TEST(VideoLevels, IsCompositeOutOfRange)
{
    // Default levels: code(110) = (110 x 255 x 10 + 50) / 1000 = 280, code(-25) = -63700 / 1000 = -63.
    // Studio levels at 7.5 IRE: code(110) = 16 + 240950 / 925 - 19 = 257, code(-25) = 16 - 59 - 19 = -62.
    struct Case {
        const char* what;
        uint8_t r, g, b;
        int32_t first, second, white, black, setting;
        uint8_t expected;
    } cases[] = {
        // Red: Y 76, U -37, V 157, C^2 26018 > (76 + 63)^2 = 19321.
        {"red reaches below -25", 255, 0, 0, 110, -25, 255, 0, 0, 1},
        {"limits in either order", 255, 0, 0, -25, 110, 255, 0, 0, 1},
        {"red, studio levels at 7.5", 255, 0, 0, 110, -25, 235, 16, 200, 1},
        // Yellow: Y 226, U -111, V 26, C^2 12997 > (280 - 226)^2 = 2916.
        {"yellow reaches past 110", 255, 255, 0, 110, -25, 255, 0, 0, 1},
        // Y 83, U -9, V 40: C^2 1681, far from both limits.
        {"muted red inside", 128, 64, 64, 110, -25, 255, 0, 0, 0},
        // Y 149, U 0, V -131: C^2 17161 equals (280 - 149)^2, which does not count.
        {"reaching exactly to the limit", 0, 225, 148, 110, -25, 255, 0, 0, 0},
        // No chroma: never out, even with the luma itself beyond both limits.
        {"white beyond the limits", 255, 255, 255, 50, 60, 255, 0, 0, 0},
        {"black beyond the limits", 0, 0, 0, 50, 60, 255, 0, 0, 0},
        // Unchecked level sets: black at 100 IRE (the divisor 1000 - B10 is 0) and values far out.
        {"black at 100 IRE", 255, 0, 0, 110, -25, 255, 0, 100, 0},
        {"huge black setting", 255, 0, 0, 110, -25, 255, 0, kMax, 0},
        {"limits and span beyond int32", 255, 0, 0, kMax, kMin, kMax, kMin, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCompositeOutOfRange(c.r, c.g, c.b, c.first, c.second, c.white, c.black, c.setting), c.expected)
            << c.what;
    // The limits prepared once for a frame give the same answer for every colour of a grid that
    // holds the corners, with the same level sets.
    const uint8_t* luma = GetLumaWeightTable();
    const uint8_t* t = GetChromaTermTable();
    for (const Case& c : cases) {
        CompositeRangeLimits limits;
        PrepareCompositeRange(limits, c.first, c.second, c.white, c.black, c.setting);
        for (int32_t r = 0; r < 256; r += r == 250 ? 5 : 10)
            for (int32_t g = 0; g < 256; g += g == 250 ? 5 : 10)
                for (int32_t b = 0; b < 256; b += b == 250 ? 5 : 2) {
                    const int32_t y = luma[r] + luma[256 + g] + luma[512 + b];
                    const int32_t u = t[512 + b] - t[r] - t[256 + g], v = t[768 + r] - t[1024 + g] - t[1280 + b];
                    ASSERT_EQ(u * u + v * v > limits.chroma2Limit[y] ? 1 : 0,
                              IsCompositeOutOfRange(uint8_t(r), uint8_t(g), uint8_t(b), c.first, c.second, c.white,
                                                    c.black, c.setting))
                        << c.what << " at " << r << "," << g << "," << b;
                }
    }
}

}  // namespace

// The black setting rule and the IRE-to-code rule that the curve tables, the gamut limiter and
// the composite test share: exact in integers for the values the dialogs can hold, and defined
// for any three levels a stored record or the registry may carry.
TEST(VideoLevels, BlackSettingAndIreToCode)
{
    EXPECT_EQ(BlackLevelTenths(200), 75);
    EXPECT_EQ(BlackLevelTenths(0), 0);
    EXPECT_EQ(BlackLevelTenths(-3), -30);
    EXPECT_EQ(BlackLevelIre(200), 7.5);
    EXPECT_EQ(BlackLevelIre(kMin), double(kMin));

    const struct {
        const char* what;
        int64_t ire, range, b10, span;
    } spans[] = {
        {"45 IRE, default levels", 45, 255, 0, 114},        // (114750 + 50) / 1000
        {"45 IRE, 7.5 IRE black", 45, 255, 75, 124},        // 114800 / 925
        {"110 IRE", 110, 255, 0, 280},
        {"-20 IRE", -20, 255, 0, -50},                      // (-51000 + 50) / 1000, toward zero
        {"-25 IRE, 7.5 IRE black", -25, 219, 75, -59},
        {"black below 0 IRE", 100, 255, -1000, 127},        // 255050 / 2000
        {"past the exact range", int64_t(1) << 40, int64_t(1) << 20, 0, 11529215046068469},
        {"past int64", int64_t(kMax), int64_t(1) << 40, 0, INT64_MAX},
        {"below int64", int64_t(kMin), int64_t(1) << 40, 0, INT64_MIN},
    };
    for (const auto& c : spans) {
        SCOPED_TRACE(c.what);
        const int64_t got = IreCodeSpan(c.ire, c.range, c.b10);
        if (c.span == INT64_MAX || c.span == INT64_MIN)
            EXPECT_EQ(got, c.span);
        else
            EXPECT_NEAR(double(got), double(c.span), double(c.span) * 1e-12 + 0.5);
    }
    // The code adds black and takes off the pedestal's code: black + (110 x 219 x 10 + 50) / 925
    // - 75 x 255 / 1000; a span past int64 stays there when black is added.
    EXPECT_EQ(IreToCode(110, 235, 16, 75), 16 + 260 - 19);
    EXPECT_EQ(IreToCode(int64_t(1) << 50, kMax, 5, 0), INT64_MAX);
    EXPECT_EQ(IreToCode(-(int64_t(1) << 50), kMax, -5, 0), INT64_MIN);
}
