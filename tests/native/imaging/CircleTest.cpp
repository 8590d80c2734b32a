// Anti-aliased circles and arcs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "host/CircleAA.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

// A ramp whose entries can be told apart in the picture: entry k writes 0x00KK(255-K)42.
ColorRamp IndexRamp()
{
    ColorRamp ramp;
    for (int k = 0; k < 256; ++k)
        ramp.entries[k] = {static_cast<uint16_t>(k << 8), static_cast<uint16_t>((255 - k) << 8), 0x4200};
    return ramp;
}
uint32_t Entry(int k) { return (static_cast<uint32_t>(k) << 16) | (static_cast<uint32_t>(255 - k) << 8) | 0x42; }
const uint32_t kBlank = 0x01010101u;

// A 23 x 23 target and the radius-10 rectangle (1, 1, 21, 21): centre (11, 11) with y up, which is
// picture pixel (11, 23 - 11). Offsets below are from the centre, y up.
struct Figure {
    TestPixelMap target = GuardedTarget(23, 23, kBlank);
    const Rect32 rect = {1, 1, 21, 21};
    uint32_t& At(int dx, int dy) { return target.At(11 + dx, 23 - (11 + dy)); }

    template <class DrawFn>
    void Draw(DrawFn draw)
    {
        const PixMapHandle saved = GetDrawTarget();
        SetDrawTarget(target.Handle());
        const ColorRamp ramp = IndexRamp();
        draw(rect, ramp);
        SetDrawTarget(saved);
    }
};

// The radius-10 steps: j, the i it gives, and D[j] (D[1..10] = 13, 52, 117, 213, 87, 0, 219, 0,
// 163, 0); the step to j = 8 crosses the diagonal and ends the octant.
struct Step {
    int j, i, d;
};
const Step kRadius10[] = {{1, 10, 13}, {2, 10, 52}, {3, 10, 117}, {4, 10, 213},
                          {5, 9, 87},  {6, 8, 0},   {7, 8, 219},  {8, 7, 0}};

// The first octant's point (i, j) in octant k, counterclockwise from +x.
void InOctant(int k, int i, int j, int* dx, int* dy)
{
    const int table[8][2] = {{i, j}, {j, i}, {-j, i}, {-i, j}, {-i, -j}, {-j, -i}, {j, -i}, {i, -j}};
    *dx = table[k][0];
    *dy = table[k][1];
}

TEST(DrawCircleAA, RadiusTenOverTheWholeTarget)
{
    // Expected: the four axis points at entry 0, then each step's pair in the eight octants in
    // order, outer pixel (i, j) with entry D and inner pixel (i - 1, j) with entry 255 - D. The
    // crossing step draws its outer pixels only.
    Figure expected;
    expected.At(10, 0) = expected.At(0, 10) = expected.At(-10, 0) = expected.At(0, -10) = Entry(0);
    for (const Step& s : kRadius10) {
        const bool crossing = s.j == 8;
        for (int k = 0; k < 8; ++k) {
            int dx, dy;
            InOctant(k, s.i, s.j, &dx, &dy);
            expected.At(dx, dy) = Entry(s.d);
            if (!crossing) {
                InOctant(k, s.i - 1, s.j, &dx, &dy);
                expected.At(dx, dy) = Entry(255 - s.d);
            }
        }
    }
    Figure f;
    f.Draw([](const Rect32& r, const ColorRamp& ramp) { DrawCircleAA(&r, &ramp); });
    EXPECT_EQ(f.target.Picture(), expected.target.Picture());
    EXPECT_TRUE(f.target.GuardIntact());

    // The eight pixels at (6, 8) and (8, 6) that the crossing step's inner pixels would blank keep
    // the full pen of the step to j = 6.
    const int holes[8][2] = {{6, 8}, {8, 6}, {-6, 8}, {-8, 6}, {-6, -8}, {-8, -6}, {6, -8}, {8, -6}};
    for (const auto& h : holes)
        EXPECT_EQ(f.At(h[0], h[1]), Entry(0)) << h[0] << "," << h[1];
}

TEST(DrawCircleAA, DegenerateRadii)
{
    // r = 0: the centre alone at entry 0. A negative width (r = -1, centre left + r): only the four
    // axis points, which then lie one pixel from the centre on the other side.
    Figure zero;
    zero.Draw([](const Rect32&, const ColorRamp& ramp) {
        const Rect32 r = {11, 11, 12, 30};
        DrawCircleAA(&r, &ramp);
    });
    Figure expectZero;
    expectZero.At(0, 0) = Entry(0);
    EXPECT_EQ(zero.target.Picture(), expectZero.target.Picture());

    Figure negative;
    negative.Draw([](const Rect32&, const ColorRamp& ramp) {
        const Rect32 r = {12, 12, 10, 12};  // r = -2 / 2 = -1, centre (11, 11)
        DrawCircleAA(&r, &ramp);
    });
    Figure expectNegative;
    expectNegative.At(-1, 0) = expectNegative.At(0, -1) = expectNegative.At(1, 0) = expectNegative.At(0, 1) = Entry(0);
    EXPECT_EQ(negative.target.Picture(), expectNegative.target.Picture());
}

TEST(DrawCircleAA, RadiusBeyondAThousandAndTwentyThree)
{
    // r = 3000 with its rightmost point in the middle of the target: the table is sized from the
    // radius, and near (r, 0) the circle is almost a vertical line of the outer pixels.
    Figure f;
    f.Draw([](const Rect32&, const ColorRamp& ramp) {
        const Rect32 r = {11 - 6000, 11 - 3000, 11, 0};
        DrawCircleAA(&r, &ramp);
    });
    EXPECT_TRUE(f.target.GuardIntact());
    EXPECT_EQ(f.At(0, 0), Entry(0));
    // j = 1: s = sqrt(3000^2 - 1) just below 3000, D = floor(255 x 0.000167 + 0.5) = 0: i drops.
    EXPECT_EQ(f.At(-1, 1), Entry(0));
    EXPECT_EQ(f.At(-1, -1), Entry(0));
    EXPECT_EQ(f.At(1, 0), kBlank);
}

TEST(DrawArcAA, SixtyDegreesThroughZero)
{
    // 330 to 30 degrees, given either way round: octant 0 (end 30, jmax = trunc(10 sin 30) = 5)
    // and octant 7 (start 330, jmax = trunc(10 sin(45 - 15)) = 5) each draw their j = 0 point and
    // the steps to j = 6, the last step drawn being jmax + 1.
    Figure expected;
    expected.At(10, 0) = Entry(0);
    for (const Step& s : kRadius10) {
        if (s.j > 6)
            break;
        for (int k : {0, 7}) {
            int dx, dy;
            InOctant(k, s.i, s.j, &dx, &dy);
            expected.At(dx, dy) = Entry(s.d);
            InOctant(k, s.i - 1, s.j, &dx, &dy);
            expected.At(dx, dy) = Entry(255 - s.d);
        }
    }
    for (auto angles : {std::pair<int, int>{30, -30}, {-30, 30}, {330, 30}, {-30, 390}}) {
        Figure f;
        f.Draw([&](const Rect32& r, const ColorRamp& ramp) { DrawArcAA(&r, angles.first, angles.second, &ramp); });
        EXPECT_EQ(f.target.Picture(), expected.target.Picture()) << angles.first << " to " << angles.second;
        EXPECT_TRUE(f.target.GuardIntact());
    }
}

TEST(DrawArcAA, EqualAnglesDrawNothing)
{
    const std::pair<int, int> cases[] = {{0, 360}, {45, 45}, {-90, 270}, {720, 0}, {10, 370}};
    for (const auto& c : cases) {
        Figure f;
        f.Draw([&](const Rect32& r, const ColorRamp& ramp) { DrawArcAA(&r, c.first, c.second, &ramp); });
        EXPECT_EQ(f.target.Picture(), std::vector<uint32_t>(23 * 23, kBlank)) << c.first << " to " << c.second;
    }
}

TEST(DrawArcAA, ThroughZeroLeavesOutTheOctantsItDoesNotReach)
{
    // 90 to 30 counterclockwise runs through 0: octants 2 to 7 and the part of octant 0 below 30
    // degrees, nothing of 45 to 90.
    Figure f;
    f.Draw([](const Rect32& r, const ColorRamp& ramp) { DrawArcAA(&r, 90, 30, &ramp); });
    for (int n = 0; n < 5; ++n) {
        const Step& st = kRadius10[n];
        EXPECT_EQ(f.At(st.j, st.i), kBlank) << "octant 1, step " << st.j;
        EXPECT_EQ(f.At(st.j, st.i - 1), kBlank) << "octant 1, step " << st.j;
        EXPECT_EQ(f.At(-st.j, st.i), Entry(st.d)) << "octant 2, step " << st.j;
        EXPECT_EQ(f.At(st.j, -st.i), Entry(st.d)) << "octant 6, step " << st.j;
    }
    EXPECT_EQ(f.At(0, 10), Entry(0)) << "octant 2's j = 0 point";
    EXPECT_EQ(f.At(10, 0), Entry(0));
    EXPECT_EQ(f.At(8, 6), Entry(0)) << "octant 0, step 6";
    EXPECT_EQ(f.At(8, 7), kBlank) << "octant 0 ends after j = 6";
}

TEST(DrawArcAA, StartAndEndInOneOctantLeaveOnlyTheGap)
{
    // 20 to 10 degrees, the long way round: octant 0 holds both ends, jmin = trunc(10 sin 20) = 3
    // above jmax = trunc(10 sin 10) = 1, so it draws its steps outside the gap: all but j = 2.
    Figure f;
    f.Draw([](const Rect32& r, const ColorRamp& ramp) { DrawArcAA(&r, 20, 10, &ramp); });
    EXPECT_EQ(f.At(10, 2), kBlank);
    EXPECT_EQ(f.At(9, 2), kBlank);
    EXPECT_EQ(f.At(10, 1), Entry(13));
    EXPECT_EQ(f.At(9, 1), Entry(255 - 13));
    EXPECT_EQ(f.At(10, 3), Entry(117));
    EXPECT_EQ(f.At(10, 0), Entry(0)) << "the j = 0 point comes from octant 7";
    EXPECT_EQ(f.At(10, -2), Entry(52)) << "octant 7 is whole";
    EXPECT_EQ(f.At(2, 10), Entry(52)) << "octant 1 is whole";
}

TEST(DrawCircleAA, FiguresWriteOnlyInsideTheirTarget)
{
    // Circles and arcs partly or wholly outside, small and large, centred anywhere near: the
    // border stays intact (and AddressSanitizer sees nothing further out).
    std::mt19937 rng(107);
    TestPixelMap t = GuardedTarget(9, 7);
    const PixMapHandle saved = GetDrawTarget();
    SetDrawTarget(t.Handle());
    const ColorRamp ramp = IndexRamp();
    for (int n = 0; n < 3000; ++n) {
        const int32_t cx = static_cast<int32_t>(rng() % 60) - 30, cy = static_cast<int32_t>(rng() % 60) - 30;
        const int32_t r = n % 100 == 0 ? 1500 + static_cast<int32_t>(rng() % 100) : static_cast<int32_t>(rng() % 40) - 2;
        const Rect32 rect = {cx - r, cy - r, cx + r, cy + r};
        if (n % 2)
            DrawCircleAA(&rect, &ramp);
        else
            DrawArcAA(&rect, static_cast<int32_t>(rng() % 1000) - 500, static_cast<int32_t>(rng() % 1000) - 500, &ramp);
    }
    SetDrawTarget(saved);
    EXPECT_TRUE(t.GuardIntact());
}

}  // namespace
