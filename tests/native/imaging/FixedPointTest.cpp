// 16.16 fixed point, the 4:3 conversions, the scope size snap and the monitor point mapping.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "host/FixedPoint.h"

namespace {

const int32_t kMax = std::numeric_limits<int32_t>::max();
const int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(FixedPoint, MulRoundsHalvesAwayFromZeroAndFailsAsMinusOne)
{
    struct Case {
        int32_t a, b, expected;
    } cases[] = {
        {3, 0x8000, 2},              // 1.5 rounds away from zero
        {-3, 0x8000, -2},            // -1.5 too
        {3, -0x8000, -2},
        {1, 0x7FFF, 0},              // just below one half
        {0x10000, 0x10000, 0x10000}, // 1.0 x 1.0
        {0x18000, 0x28000, 0x3C000}, // 1.5 x 2.5 = 3.75
        {0, -5, 0},
        {kMax, 0x10000, kMax},       // the largest result that fits
        {kMax, 0x10001, -1},         // one that does not
        {kMin, 0x10000, -1},         // -2^31 counts as not fitting
        {-kMax, 0x10000, -kMax},
        {kMin, kMin, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedMul16(c.a, c.b), c.expected) << c.a << " x " << c.b;
}

TEST(FixedPoint, RoundAddsAHalfAndShiftsWithSign)
{
    struct Case {
        int32_t a, expected;
    } cases[] = {
        {-0x8000, 0}, {-0x8001, -1}, {0x7FFF, 0}, {0x8000, 1}, {0x28000, 3}, {-0x18000, -1},
        {kMax, 0x8000},  // no overflow from the added half
        {kMin, -0x8000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedRound16(c.a), c.expected) << c.a;
}

TEST(FixedPoint, FourByThreeConversions)
{
    struct Case {
        int32_t (*convert)(int32_t);
        int32_t in, expected;
    } cases[] = {
        {WidthFromHeight43, 120, 160},
        {WidthFromHeight43, 121, 161},
        {WidthFromHeight43, 0, 0},
        {WidthFromHeight43, 480, 640},
        {HeightFromWidth43, 161, 121},
        {HeightFromWidth43, -5, -4},
        {HeightFromWidth43, 640, 480},
        // Beyond 32768 the products h x 65536 and q x 4 leave int32; the 64-bit form keeps going.
        {WidthFromHeight43, 100000, 133333},
        {HeightFromWidth43, 100000, 75000},
        {HeightFromWidth43, kMax, 1610612735},
        {WidthFromHeight43, kMax, kMax},  // 4/3 of it does not fit: held
        {WidthFromHeight43, kMin, kMin},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.convert(c.in), c.expected) << c.in;
}

TEST(FixedPoint, SnapToStandardSizeStaysWithinTheStandardSizes)
{
    struct Case {
        int32_t w, h, expectedW, expectedH;
    } cases[] = {
        {100, 100, 160, 120},   {330, 250, 320, 240},     {330, 200, 240, 180}, {2000, 2000, 640, 480},
        {400, 300, 400, 300},   {160, 120, 160, 120},     {639, 480, 560, 420}, {640, 479, 560, 420},
        {2000, 130, 160, 120},  {0, 0, 160, 120},
        // Sizes the search alone leaves as they are.
        {-5, 300, 160, 120},    {300, -1, 160, 120},      {kMin, kMin, 160, 120},
        {65536, 65536, 640, 480}, {kMax, kMax, 640, 480}, {kMax, 300, 400, 300},
    };
    for (const Case& c : cases) {
        Rect32 r = {0, 0, c.w, c.h};
        SnapToStandardSize(&r);
        EXPECT_EQ(r.right, c.expectedW) << c.w << "x" << c.h;
        EXPECT_EQ(r.bottom, c.expectedH) << c.w << "x" << c.h;
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
    }
}

// The monitor's zoom fields as a dialog state block holds them.
struct ZoomBlock {
    int16_t zoomIndex, zoomBase, panX, panY;
    int32_t mouseX, mouseY;
};

TEST(FixedPoint, PreviewPointToImage)
{
    struct Case {
        const char* what;
        ZoomBlock block;
        uint8_t recentre;
        int32_t frameW, frameH, monW, monH, anchorX, anchorY;
        int32_t x, y;
        int16_t panX, panY;  // afterwards
    } cases[] = {
        // Fitted: 720 x 65536 / 360 = 131072; (131072 x 100 + 0x7FFF) >> 16 = 200.
        {"fit", {1, 2, 0, 0, 100, 50}, 0, 720, 480, 360, 240, 0, 0, 200, 100, 0, 0},
        // 0x7FFF, not 0x8000: 720 x 65536 / 480 = 98304; x 1 = 1.5 pixels gives 1.
        {"fit rounding", {1, 2, 0, 0, 1, 1}, 0, 720, 480, 480, 320, 0, 0, 1, 1, 0, 0},
        // Zoomed at ZoomFactors[2 + 8 - 2] = 2.0: (10 + 31) / 2 truncates to 20.
        {"zoomed", {8, 2, 10, 20, 31, 41}, 0, 720, 480, 360, 240, 0, 0, 20, 30, 10, 20},
        // 0.33 as the decimal: 100 / 0.33 = 303.03.
        {"zoomed 0.33", {2, 2, 0, 0, 100, 0}, 0, 720, 480, 360, 240, 0, 0, 303, 0, 0, 0},
        // Re-centre for the next factor 3.0: 3 x 20 - 180 = -120, 3 x 30 - 120 = -30.
        {"recentre", {8, 2, 10, 20, 31, 41}, 1, 720, 480, 360, 240, 180, 120, 20, 30, -120, -30},
        // A monitor of no size counts as one pixel.
        {"monitor 0 x 0", {1, 2, 0, 0, 1, 1}, 0, 720, 480, 0, 0, 0, 0, 720, 480, 0, 0},
        // Indices past the table use its ends: 20.0 for the view, 20.0 for the next step.
        {"index past the table", {30, 0, 0, 0, 40, 20}, 1, 720, 480, 360, 240, 0, 0, 2, 1, 40, 20},
        {"index below the table", {0, 0, 0, 0, 3, 4}, 1, 720, 480, 360, 240, 0, 0, 30, 40, 3, 4},
        // Factor 10 to 15 on a 3840-wide frame: 15 x 3839 = 57585 does not fit int16: held.
        {"pan beyond int16", {15, 0, 30000, 0, 8390, 0}, 1, 3840, 2160, 1920, 1080, 0, 0, 3839, 0, 32767, 0},
        {"pan below int16", {2, 15, -30000, 0, -20000, 0}, 1, 3840, 2160, 1920, 1080, 32000, 0, -2500, 0, -32768, 0},
        // A mouse far outside the monitor: the fitted product leaves int32 and is held.
        {"fit far outside", {1, 0, 0, 0, kMax, kMin}, 0, kMax, 480, 1, 240, 0, 0, kMax, kMin, 0, 0},
    };
    for (const Case& c : cases) {
        ZoomBlock b = c.block;
        Point32 p = {-7, -7};
        PreviewPointToImage(b, &p, c.recentre, c.frameW, c.frameH, c.monW, c.monH, c.anchorX, c.anchorY,
                            ZoomFactors);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
        EXPECT_EQ(b.panX, c.panX) << c.what;
        EXPECT_EQ(b.panY, c.panY) << c.what;
        EXPECT_EQ(b.zoomIndex, c.block.zoomIndex) << c.what << ": the caller steps the index";
    }
}

}  // namespace
