// The drawing state, the colour ramp, the pixel writer, the line clipper and the anti-aliased line.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "host/DrawAA.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

const int32_t kMax = std::numeric_limits<int32_t>::max();
const int32_t kMin = std::numeric_limits<int32_t>::min();

// Draws with target and ramp set up as a drawing routine does, restoring the target afterwards.
template <class Draw>
void DrawInto(TestPixelMap& target, Color16 pen, Draw draw)
{
    const PixMapHandle saved = GetDrawTarget();
    SetDrawTarget(target.Handle());
    SetPenColor(&pen);
    ColorRamp ramp;
    BuildColorRamp(&ramp);
    draw(ramp);
    SetDrawTarget(saved);
}

TEST(DrawState, TargetAndPen)
{
    TestPixelMap t = GuardedTarget(2, 2);
    const PixMapHandle before = GetDrawTarget();
    EXPECT_EQ(SetDrawTarget(t.Handle()), t.Handle());
    EXPECT_EQ(GetDrawTarget(), t.Handle());
    SetDrawTarget(before);
    EXPECT_EQ(GetDrawTarget(), before);

    const Color16 pen = {0x1200, 0x3400, 0x5600};
    SetPenColor(&pen);
    Color16 out = {0, 0, 0};
    EXPECT_EQ(GetPenColor(&out), &out);
    EXPECT_EQ(out.red, 0x1200);
    EXPECT_EQ(out.green, 0x3400);
    EXPECT_EQ(out.blue, 0x5600);
}

TEST(DrawState, ColorRampFallsBy1Over256OfThePen)
{
    // Red 205 falls by 205 per entry to 205; 0xFF00 ends at 0x00FF; 0xFFFF (a low byte from
    // elsewhere) at 0x01FE; zero stays zero.
    const Color16 pen = {205 << 8, 0xFF00, 0xFFFF};
    SetPenColor(&pen);
    ColorRamp ramp;
    BuildColorRamp(&ramp);
    struct Case {
        int index;
        uint16_t red, green, blue;
    } cases[] = {
        {0, 205 * 256, 0xFF00, 0xFFFF},
        {1, 205 * 255, 0xFF00 - 255, 0xFFFF - 255},
        {128, 205 * 128, 0xFF00 - 128 * 255, 0xFFFF - 128 * 255},
        {255, 205, 0x00FF, 0x01FE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ramp.entries[c.index].red, c.red) << c.index;
        EXPECT_EQ(ramp.entries[c.index].green, c.green) << c.index;
        EXPECT_EQ(ramp.entries[c.index].blue, c.blue) << c.index;
    }
    const Color16 black = {0, 0, 0};
    SetPenColor(&black);
    BuildColorRamp(&ramp);
    EXPECT_EQ(ramp.entries[255].red, 0);
}

TEST(DrawState, BlendCoverage)
{
    struct Case {
        const char* what;
        uint32_t old;
        uint32_t k;
        Color16 entry;
        uint32_t expected;
    } cases[] = {
        // f = 256 for k = 255: 255 x 256 + 0x01FE = 256 after the shift, held to 255 with no carry.
        {"k 255 over white", 0x00FFFFFF, 255, {0x01FE, 0x01FE, 0x01FE}, 0x00FFFFFF},
        {"k 0 is the entry", 0x00FFFFFF, 0, {0xC800, 0x6400, 0x3200}, 0xFFC86432},
        // (0x80 x 128 + 0x7F80) >> 8 = 0xBF per channel; blue (0x10 x 128 + 0x7F80) >> 8 = 0x87.
        {"half over grey", 0xAB808010, 128, {0x7F80, 0x7F80, 0x7F80}, 0x7FBFBF87},
        {"channels stay apart", 0x00000000, 1, {0x0100, 0x0200, 0x0300}, 0xFE010203},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendCoverage(c.old, c.k, c.entry), c.expected) << c.what;
}

TEST(DrawState, PlotPixelWritesOnlyInside)
{
    const Color16 color = {0xC8FF, 0x6400, 0x3211};  // low bytes are not written
    struct Case {
        int32_t x, y;
        bool writes;
    } cases[] = {{0, 0, true}, {2, 1, true}, {3, 0, false}, {0, 2, false}, {-1, 0, false}, {0, -1, false},
                 {kMax, 0, false}, {0, kMin, false}};
    for (const Case& c : cases) {
        TestPixelMap t = GuardedTarget(3, 2, 0x11111111);
        HostPixMap& pm = t.Map();
        PlotPixel(c.x, c.y, color, pm.pixels, pm.rowBytes, &pm.bounds);
        std::vector<uint32_t> expected(6, 0x11111111);
        if (c.writes)
            expected[c.y * 3 + c.x] = 0x00C86432;
        EXPECT_EQ(t.Picture(), expected) << c.x << "," << c.y;
        EXPECT_TRUE(t.GuardIntact());
    }
    // (0, 0) is the top row, which is the last one stored.
    TestPixelMap t = GuardedTarget(3, 2, 0);
    HostPixMap& pm = t.Map();
    PlotPixel(0, 0, color, pm.pixels, pm.rowBytes, &pm.bounds);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(pm.pixels + pm.rowBytes)[0], 0x00C86432u);
}

TEST(ClipLine, Cases)
{
    struct Case {
        const char* what;
        int32_t x0, y0, x1, y1;
        bool inside;
        int32_t cx0, cy0, cx1, cy1;  // the clipped ends when inside
    } cases[] = {
        {"wholly inside", 1, 1, 3, 4, true, 1, 1, 3, 4},
        {"on the last row", 0, 4, 4, 4, true, 0, 4, 4, 4},
        {"on the last column", 4, 0, 4, 4, true, 4, 0, 4, 4},
        {"one beyond the last row", 0, 5, 4, 5, false, 0, 0, 0, 0},
        {"one beyond the last column", 5, 0, 5, 4, false, 0, 0, 0, 0},
        {"both left", -3, 0, -1, 4, false, 0, 0, 0, 0},
        {"across the left edge", -2, 0, 2, 4, true, 0, 2, 2, 4},
        {"across the whole rectangle", -5, 2, 9, 2, true, 0, 2, 4, 2},
        // Second end moved: the right edge is right - 1 = 4, y += (4 - 8) x -4 / -6 truncated.
        {"across the right edge", 2, 4, 8, 0, true, 2, 4, 4, 2},
        {"through the corner pixel", -1, 1, 1, -1, true, 0, 0, 0, 0},
        // Outside a corner: the ends would bounce between the two edges for ever.
        {"outside the top left corner", -2, 1, 1, -2, false, 0, 0, 0, 0},
        {"outside the bottom right corner", 6, 3, 3, 6, false, 0, 0, 0, 0},
        // Ends at the int32 limits: the moves need 64-bit products.
        {"diagonal over the whole int32 range", kMin, kMin, kMax, kMax, true, 0, 0, 4, 4},
    };
    for (const Case& c : cases) {
        int32_t x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        ASSERT_EQ(ClipLine(&x0, &y0, &x1, &y1, 0, 0, 5, 5), c.inside) << c.what;
        if (c.inside) {
            EXPECT_EQ(x0, c.cx0) << c.what;
            EXPECT_EQ(y0, c.cy0) << c.what;
            EXPECT_EQ(x1, c.cx1) << c.what;
            EXPECT_EQ(y1, c.cy1) << c.what;
        } else {
            EXPECT_TRUE(x0 == c.x0 && y0 == c.y0 && x1 == c.x1 && y1 == c.y1) << c.what << ": values untouched";
        }
    }
}

TEST(ClipLine, AlwaysEndsWithBothEndsInside)
{
    // Random lines around and far from a few rectangles, the int32 extremes among them: the clip
    // ends, and a line it keeps has both ends inside.
    std::mt19937 rng(106);
    const Rect32 rects[] = {{0, 0, 7, 5}, {-3, 2, 1, 3}, {0, 0, 1, 1}, {kMax - 10, kMin, kMax, kMin + 10}};
    for (const Rect32& r : rects) {
        for (int n = 0; n < 20000; ++n) {
            auto coord = [&](int32_t lo, int32_t hi) -> int32_t {
                switch (rng() % 4) {
                case 0: return static_cast<int32_t>(rng());
                case 1: return rng() % 2 ? kMin : kMax;
                default: return static_cast<int32_t>(static_cast<int64_t>(lo) - 4 + rng() % (static_cast<int64_t>(hi) - lo + 8));
                }
            };
            int32_t x0 = coord(r.left, r.right), y0 = coord(r.top, r.bottom);
            int32_t x1 = coord(r.left, r.right), y1 = coord(r.top, r.bottom);
            if (ClipLine(&x0, &y0, &x1, &y1, r.left, r.top, r.right, r.bottom)) {
                ASSERT_TRUE(x0 >= r.left && x0 < r.right && y0 >= r.top && y0 < r.bottom);
                ASSERT_TRUE(x1 >= r.left && x1 < r.right && y1 >= r.top && y1 < r.bottom);
            }
        }
    }
}

const Color16 kPen = {0xC800, 0x6400, 0x3200};
const uint32_t P = 0xFFC86432u;  // the pen pixel of straight lines: fourth byte 0xFF
const uint32_t o = 0;

TEST(DrawLineAA, ShortLinesOverTheWholeTarget)
{
    struct Case {
        const char* what;
        int32_t x0, y0, x1, y1;
        std::vector<uint32_t> picture;  // 5 x 3, top row first
    } cases[] = {
        {"a single point", 2, 1, 2, 1, {o, o, o, o, o, /**/ o, o, P, o, o, /**/ o, o, o, o, o}},
        {"horizontal, right to left", 4, 2, 1, 2, {o, o, o, o, o, /**/ o, o, o, o, o, /**/ o, P, P, P, P}},
        {"vertical", 3, 2, 3, 0, {o, o, o, P, o, /**/ o, o, o, P, o, /**/ o, o, o, P, o}},
        {"45 degrees", 0, 0, 2, 2, {P, o, o, o, o, /**/ o, P, o, o, o, /**/ o, o, P, o, o}},
        {"45 degrees, rising", 4, 0, 2, 2, {o, o, o, o, P, /**/ o, o, o, P, o, /**/ o, o, P, o, o}},
        {"on the last row and column", 4, 0, 4, 2, {o, o, o, o, P, /**/ o, o, o, o, P, /**/ o, o, o, o, P}},
        {"one beyond the last row", 0, 3, 4, 3, std::vector<uint32_t>(15, o)},
        {"one beyond the last column", 5, 0, 5, 2, std::vector<uint32_t>(15, o)},
        {"clipped at both sides", -10, 1, 20, 1, {o, o, o, o, o, /**/ P, P, P, P, P, /**/ o, o, o, o, o}},
    };
    for (const Case& c : cases) {
        TestPixelMap t = GuardedTarget(5, 3);
        DrawInto(t, kPen, [&](const ColorRamp& ramp) { DrawLineAA(c.x0, c.y0, c.x1, c.y1, &ramp); });
        EXPECT_EQ(t.Picture(), c.picture) << c.what;
        EXPECT_TRUE(t.GuardIntact()) << c.what;
    }
}

TEST(DrawLineAA, OneByTwoBlendsTheMiddleRowFromBothEnds)
{
    // (0, 0) to (1, 2) in a white pen over black: errAdj 0x8000, one step, both walkers on the
    // middle row with w = 128. Ramp entry k is 0xFF00 - 255 k: 0x7F80 at 128, 0x807F at 127.
    // Start walker (1, 1): A = 0x7F (coverage 127); its B at (0, 1): 0x80 (coverage 128).
    // End walker (0, 1): C over 0x80 = (0x80 x 128 + 0x7F80) >> 8 = 0xBF, coverage 127;
    // its D at (1, 1) over 0x7F = (0x7F x 127 + 0x807F) >> 8 = 0xBF, coverage 128.
    const Color16 white = {0xFF00, 0xFF00, 0xFF00};
    TestPixelMap t = GuardedTarget(2, 3);
    DrawInto(t, white, [&](const ColorRamp& ramp) { DrawLineAA(0, 0, 1, 2, &ramp); });
    const std::vector<uint32_t> expected = {0xFFFFFFFF, 0,  //
                                            0x7FBFBFBF, 0x80BFBFBF,  //
                                            0, 0xFFFFFFFF};
    EXPECT_EQ(t.Picture(), expected);
}

TEST(DrawLineAA, WalkersMeetAndEndsStaySolid)
{
    // A shallow line: 0 to 6 across, 0 to 2 down; errAdj = (2 << 16) / 6 = 0x5555. Every pixel of
    // the two rows the line passes is reached; the ends keep the pen; the coverage of each column
    // pair adds up to about 255.
    const Color16 white = {0xFF00, 0xFF00, 0xFF00};
    TestPixelMap t = GuardedTarget(7, 3);
    DrawInto(t, white, [&](const ColorRamp& ramp) { DrawLineAA(0, 0, 6, 2, &ramp); });
    EXPECT_EQ(t.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(t.At(6, 2), 0xFFFFFFFFu);
    EXPECT_TRUE(t.GuardIntact());
    for (int32_t x = 1; x < 6; ++x) {
        int coverage = 0;
        for (int32_t y = 0; y < 3; ++y)
            coverage += t.At(x, y) >> 24;
        EXPECT_GE(coverage, 250) << x;
    }
}

TEST(DrawLineAA, WritesOnlyInsideItsTarget)
{
    // Lines partly or wholly outside, long and short, steep and shallow, the int32 extremes
    // among them: the border stays intact (and AddressSanitizer sees nothing further out).
    std::mt19937 rng(1061);
    const Color16 white = {0xFFFF, 0xFFFF, 0xFFFF};
    TestPixelMap t = GuardedTarget(9, 6);
    DrawInto(t, white, [&](const ColorRamp& ramp) {
        for (int n = 0; n < 20000; ++n) {
            auto coord = [&](int32_t size) -> int32_t {
                switch (rng() % 5) {
                case 0: return static_cast<int32_t>(rng());
                case 1: return rng() % 2 ? kMin : kMax;
                case 2: return static_cast<int32_t>(rng() % 400) - 200;
                default: return static_cast<int32_t>(rng() % (size + 4)) - 2;
                }
            };
            DrawLineAA(coord(9), coord(6), coord(9), coord(6), &ramp);
        }
    });
    EXPECT_TRUE(t.GuardIntact());
}

}  // namespace
