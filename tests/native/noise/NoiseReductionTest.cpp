#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "filters/noise/NoiseReduction.h"
#include "filters/shared/LumaSse2.h"
#include "host/ColorTables.h"
#include "tests/native/support/CommonAreaCheck.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

// Lumas below are [R] + [256 + G] + [512 + B] of the luma weight table, worked out by hand:
//   (0, 80, 245)  = 0 + 47 + 28 = 75     (0, 80, 252)  = 0 + 47 + 29 = 76
//   (0, 125, 238) = 0 + 73 + 27 = 100    (0, 125, 245) = 0 + 73 + 28 = 101
//   (0, 55, 245)  = 0 + 32 + 28 = 60     (30, 100, 10) = 9 + 59 + 1  = 69
//   (71, 32, 253) = 21 + 19 + 29 = 69    (40, 90, 30)  = 12 + 53 + 3 = 68
//   (250, 255, 255) = 75 + 150 + 29 = 254, white 255, black 0.
struct OnePixelCase {
    const char* what;
    int32_t levelSens, edgeSens;
    uint32_t source, previous, next, expected;
};

const OnePixelCase kCases[] = {
    {"defaults: both neighbours within 25 of luma 75, mean of three", 30, 90, Px(0, 80, 245),
     Px(0, 125, 238), Px(0, 55, 245), Px(0, 86, 242)},  // 260 / 3, 728 / 3
    {"defaults: luma 76 is not below the limit 76", 30, 90, Px(0, 80, 252), Px(0, 0, 0), Px(0, 0, 0),
     Px(0, 80, 252)},
    {"defaults: previous differs by 26 and is left out", 30, 90, Px(0, 80, 245), Px(0, 125, 245),
     Px(0, 55, 245), Px(0, 67, 245)},  // 135 / 2
    {"levelSens 0: nothing is below limit 0", 0, 0, Px(0, 0, 0), Px(255, 255, 255), Px(255, 255, 255),
     Px(0, 0, 0)},
    {"levelSens 100: luma 254 is averaged", 100, 0, Px(250, 255, 255), Px(0, 0, 0), Px(0, 0, 0),
     Px(83, 85, 85)},
    {"levelSens 100: luma 255 is not", 100, 0, Px(255, 255, 255), Px(0, 0, 0), Px(0, 0, 0),
     Px(255, 255, 255)},
    {"edgeSens 100: only an equal luma takes part", 30, 100, Px(30, 100, 10), Px(71, 32, 253),
     Px(40, 90, 30), Px(50, 66, 131)},
    {"edgeSens 0: both always take part; 510 / 3 stays in range", 30, 0, Px(0, 0, 0), Px(255, 255, 255),
     Px(255, 255, 255), Px(170, 170, 170)},
    {"alpha of the source is kept", 30, 0, Px(0, 0, 0, 0x12), Px(255, 255, 255, 0xFF),
     Px(255, 255, 255, 0x00), Px(170, 170, 170, 0x12)},
    {"neighbours equal to the pixel leave it unchanged", 30, 90, Px(0, 80, 245, 0x40), Px(0, 80, 245, 0x99),
     Px(0, 80, 245, 0x99), Px(0, 80, 245, 0x40)},
    // The record's sensitivities are host-adjustable: values outside 0..100 keep their arithmetic
    // meaning and never overflow.
    {"levelSens 150 averages white; edgeSens -100 takes every neighbour", 150, -100, Px(255, 255, 255),
     Px(0, 0, 0), Px(0, 0, 0), Px(85, 85, 85)},
    {"extreme values: everything dark, every neighbour counts", INT_MAX, INT_MIN, Px(255, 255, 255),
     Px(0, 0, 0), Px(0, 0, 0), Px(85, 85, 85)},
    {"edgeSens INT_MAX: no neighbour counts", 100, INT_MAX, Px(0, 0, 0), Px(0, 0, 0), Px(0, 0, 0),
     Px(0, 0, 0)},
    {"levelSens INT_MIN: nothing is averaged", INT_MIN, 0, Px(0, 0, 0), Px(255, 255, 255),
     Px(255, 255, 255), Px(0, 0, 0)},
};

TEST(ReduceNoiseFrame, OnePixelCases)
{
    for (const OnePixelCase& c : kCases) {
        SCOPED_TRACE(c.what);
        TestPixelMap src(1, 1, c.source), prev(1, 1, c.previous), next(1, 1, c.next), dst(1, 1, 0xDEADBEEF);
        ReduceNoiseFrame(src.View(), prev.View(), next.View(), dst.View(), c.levelSens, c.edgeSens);
        EXPECT_EQ(dst.At(0, 0), c.expected) << std::hex << dst.At(0, 0);
    }
}

// Every map is walked with its own rowBytes, and picture rows are found bottom-up: the source has
// a dark top row and a bright bottom row, the neighbours' padding is white, so a neighbour read
// at the wrong stride or row would change the result.
TEST(ReduceNoiseFrame, EachMapWithItsOwnRowsAndStride)
{
    const uint32_t dark = Px(0, 80, 245), bright = Px(200, 200, 200), black = Px(0, 0, 0);
    TestPixelMap src(3, {{dark, dark, dark}, {bright, bright, bright}}, {1});
    TestPixelMap prev(3, {{Px(0, 125, 238), Px(0, 125, 238), Px(0, 125, 238)}, {black, black, black}}, {3});
    TestPixelMap next(3, {{Px(0, 55, 245), Px(0, 55, 245), Px(0, 55, 245)}, {black, black, black}}, {5});
    TestPixelMap dst(3, 2, 0, {2, 0, 0x01020304});
    ReduceNoiseFrame(src.View(), prev.View(), next.View(), dst.View(), 30, 90);
    for (int32_t x = 0; x < 3; ++x) {
        EXPECT_EQ(dst.At(x, 0), Px(0, 86, 242)) << x;
        EXPECT_EQ(dst.At(x, 1), bright) << x;
    }
    // The destination's padding is not written.
    EXPECT_EQ(dst.Words()[3], 0x01020304u);
    EXPECT_EQ(dst.Words()[9], 0x01020304u);
}

#if defined(__SSE2__)
// The eight-lane luma equals the table row by row for every channel value, and so equals the
// table's luma for every colour.
TEST(LumaSse2, EqualsTheTableForEveryChannelValue)
{
    const uint8_t* table = GetLumaWeightTable();
    for (int32_t channel = 0; channel < 3; ++channel) {  // 0 red, 1 green, 2 blue
        for (int32_t v0 = 0; v0 < 256; v0 += 8) {
            uint32_t px[8];
            for (int32_t k = 0; k < 8; ++k)
                px[k] = uint32_t(v0 + k) << (16 - 8 * channel);
            const luma_sse2::Channels8 c = luma_sse2::SplitChannels(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(px)),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 4)));
            int16_t lanes[8];
            _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), luma_sse2::Luma(c));
            for (int32_t k = 0; k < 8; ++k)
                ASSERT_EQ(lanes[k], table[256 * channel + v0 + k]) << "channel " << channel << " value " << v0 + k;
        }
    }
}
#endif

// Random frames at widths around the eight-pixel step, with mostly dark pixels whose neighbours
// are near them, so that every count and both paths are taken; and the edge-case settings.
TEST(ReduceNoiseFrame, MatchesThePlainLoopOnRandomFrames)
{
    std::mt19937 rng(11);
    const struct {
        int32_t width, height, levelSens, edgeSens;
    } cases[] = {{1, 1, 30, 90},   {7, 3, 100, 0},   {8, 2, 30, 90},       {9, 4, 30, 90},
                 {33, 9, 30, 90},  {64, 17, 55, 70}, {131, 5, 100, 100},   {16, 4, 0, 50},
                 {40, 6, 150, -100}, {24, 3, INT_MAX, INT_MIN}, {24, 3, 100, INT_MAX}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.levelSens << "/" << c.edgeSens);
        TestPixelMap src(c.width, c.height, 0, {1}), prev(c.width, c.height, 0, {2}), next(c.width, c.height, 0, {3});
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                const uint32_t v = rng(), dark = v & 0xFF3F3F3Fu;
                src.At(x, y) = (v & 0x100) != 0 ? v : dark;
                prev.At(x, y) = (rng() & 3) != 0 ? dark ^ (rng() & 0x070707) : rng();
                next.At(x, y) = (rng() & 3) != 0 ? dark ^ (rng() & 0x0F0F0F) : rng();
            }
        TestPixelMap fast(c.width, c.height, 0, {1}), plain(c.width, c.height, 0, {1});
        ReduceNoiseFrame(src.View(), prev.View(), next.View(), fast.View(), c.levelSens, c.edgeSens);
        ReduceNoiseFramePlain(src.View(), prev.View(), next.View(), plain.View(), c.levelSens, c.edgeSens);
        EXPECT_EQ(fast.Words(), plain.Words());
    }
}

// Maps of unequal shape and stride (the neighbours here the source itself): the common area only.
TEST(ReduceNoiseFrame, CommonAreaOfUnequalMaps)
{
    CheckCommonArea([](const PixelMap& s, const PixelMap& d) { ReduceNoiseFrame(s, s, s, d, 100, 0); });
    CheckCommonArea([](const PixelMap& s, const PixelMap& d) { ReduceNoiseFramePlain(s, s, s, d, 100, 0); });
    // A neighbour smaller than both: the area all four have.
    const TestPixelMap src = RandomFrame(9, 6, 3), small = RandomFrame(5, 4, 4);
    TestPixelMap dst(9, 6, 0x5A5A5A5Au, {1, 32}), expected(5, 4);
    ReduceNoiseFrame(src.View(), small.View(), src.View(), dst.View(), 100, 0);
    ReduceNoiseFramePlain(src.View().TopLeft(5, 4), small.View(), src.View().TopLeft(5, 4), expected.View(), 100, 0);
    EXPECT_TRUE(dst.GuardIntact());
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 9; ++x)
            ASSERT_EQ(dst.At(x, y), x < 5 && y < 4 ? expected.At(x, y) : 0x5A5A5A5Au) << x << "," << y;
}

}  // namespace
