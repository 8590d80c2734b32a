#include "filters/skindetail/SkinWedge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scopes/Vectorscope.h"
#include "tests/native/support/TestPixelMap.h"

namespace skindetail {
namespace {

constexpr double kDegrees = 180 / 3.14159265358979;

struct Polar {
    int32_t x, y;
    double radius, angle;  // angle counterclockwise from +x, 0..360
};

// The lit pixels of a wedge drawn about (160, 120) of a 320 x 240 world, in polar form.
std::vector<Polar> LitAboutCentre(const TestPixelMap& m)
{
    std::vector<Polar> lit;
    for (int32_t y = 0; y < m.Height(); ++y)
        for (int32_t x = 0; x < m.Width(); ++x)
            if (m.At(x, y) & 0x00FFFFFF) {
                const double dx = x - 160, dy = 120 - y;
                double a = std::atan2(dy, dx) * kDegrees;
                lit.push_back({x, y, std::hypot(dx, dy), a < 0 ? a + 360 : a});
            }
    return lit;
}

SkinWedgeSettings Defaults()
{
    SkinDetailParams p{};
    SetDefaults(p);
    return WedgeSettingsOf(p);
}

TestPixelMap Wedge(const SkinWedgeSettings& s, int32_t gain = 65536)
{
    TestPixelMap m = GuardedTarget(320, 240);
    DrawSkinSelectionWedge(s, gain, gain, 160, 120, m.Handle());
    return m;
}

TEST(SkinWedge, RadiiAndHueCentre)
{
    EXPECT_EQ(WedgeRadiusUnits(10), 14);
    EXPECT_EQ(WedgeRadiusUnits(70), 97);
    EXPECT_EQ(WedgeRadiusUnits(0), 0);
    EXPECT_EQ(WedgeRadiusUnits(-1), -1);  // (-356 + 128) / 256 rounded down
    EXPECT_EQ(WedgeRadiusUnits(2147483647), 2986344447);
    EXPECT_EQ(WedgeCentreDegrees(-1230), 123);
    EXPECT_EQ(WedgeCentreDegrees(-1230 - 3600), 123);
    EXPECT_EQ(WedgeCentreDegrees(1235), -123);
}

// The default record at unit gains: arcs of radius 14 and 97 from 103 to 143 degrees and edges at
// 143 and 103 degrees between them, all red; nothing outside the wedge. The draw target is
// restored.
TEST(SkinWedge, DefaultWedge)
{
    TestPixelMap other(1, 1);
    const PixMapHandle before = SetDrawTarget(other.Handle());
    const SkinWedgeSettings s = Defaults();
    ASSERT_EQ(s.width, 40);
    ASSERT_EQ(s.centerAngle, -1230);
    TestPixelMap m = Wedge(s);
    EXPECT_EQ(GetDrawTarget(), before);
    EXPECT_TRUE(m.GuardIntact());

    bool innerArc = false, outerArc = false, edge103 = false, edge143 = false;
    for (const Polar& p : LitAboutCentre(m)) {
        EXPECT_EQ(m.At(p.x, p.y) & 0x0000FFFF, 0u) << p.x << "," << p.y;  // red only
        EXPECT_GE(p.radius, 12.5) << p.x << "," << p.y;
        EXPECT_LE(p.radius, 98.5) << p.x << "," << p.y;
        EXPECT_GE(p.angle, 103 - 4) << p.x << "," << p.y;
        EXPECT_LE(p.angle, 143 + 4) << p.x << "," << p.y;
        if (std::fabs(p.radius - 14) < 1.5 && std::fabs(p.angle - 123) < 5)
            innerArc = true;
        if (std::fabs(p.radius - 97) < 1.5 && std::fabs(p.angle - 123) < 2)
            outerArc = true;
        if (p.radius > 40 && p.radius < 80 && std::fabs(p.angle - 103) < 1)
            edge103 = true;
        if (p.radius > 40 && p.radius < 80 && std::fabs(p.angle - 143) < 1)
            edge143 = true;
    }
    EXPECT_TRUE(innerArc && outerArc && edge103 && edge143);
    SetDrawTarget(before);
}

// Width 0: the arcs' ends are equal, and an arc with equal ends draws nothing; the two edges
// coincide on the centre hue. Lower threshold 0: the edges start at the centre. A centre angle
// one turn away draws the same wedge.
TEST(SkinWedge, DegenerateSettings)
{
    SkinWedgeSettings s = Defaults();
    s.width = 0;
    const TestPixelMap thin = Wedge(s);
    const auto lit = LitAboutCentre(thin);
    EXPECT_GT(lit.size(), 60u);
    for (const Polar& p : lit)
        EXPECT_LT(std::fabs(p.angle - 123) * p.radius / kDegrees, 1.5) << p.x << "," << p.y;  // on the ray

    s = Defaults();
    s.lowerSatThreshold = 0;
    const TestPixelMap open = Wedge(s);
    EXPECT_NE(open.At(160, 120) & 0x00FFFFFF, 0u);

    s = Defaults();
    const TestPixelMap standard = Wedge(s);
    for (const int32_t turn : {-3600, 3600, -7200}) {
        s.centerAngle = -1230 + turn;
        EXPECT_TRUE(Wedge(s).SamePixels(standard)) << turn;
    }
}

// Thresholds and gains far past the dialog's ranges: the radii are held within the figures'
// coverage table and every point stays in the world.
TEST(SkinWedge, ExtremeValuesStayInside)
{
    const struct {
        int32_t width, lower, upper, centre, gain;
    } cases[] = {
        {40, 10, 2147483647, -1230, 65536},      {40, -2147483647 - 1, 70, -1230, 65536},
        {40, 10, 70, -1230, 2147483647},         {2147483647, 10, 70, -2147483647 - 1, 65536},
        {-2147483647 - 1, 120, 120, 2147483647, -2147483647 - 1},
        {359, 0, 120, 0, 1 << 20},
    };
    for (const auto& c : cases) {
        const TestPixelMap m = Wedge(SkinWedgeSettings{c.width, c.lower, c.upper, c.centre}, c.gain);
        EXPECT_TRUE(m.GuardIntact()) << c.width << " " << c.lower << " " << c.upper << " " << c.gain;
    }
}

// As the vectorscope's overlay: drawn over the trace with the scope's gains and centre.
TEST(SkinWedge, AsVectorscopeOverlay)
{
    SkinDetailParams p{};
    SetDefaults(p);
    VectorscopeRequest req;
    req.calibration = 0;
    req.overlay = SkinWedgeOverlay;
    req.overlayContext = &p;
    TestPixelMap with = GuardedTarget(320, 240), without = GuardedTarget(320, 240);
    const TestPixelMap frame(1, 1);
    RenderVectorscope(frame.View(), with.View(), req);
    req.overlay = nullptr;
    RenderVectorscope(frame.View(), without.View(), req);
    EXPECT_TRUE(with.GuardIntact());

    // Where the two differ, the wedge's red is drawn, inside its sector: gains 38650 make radii
    // of 8 and 57 pixels.
    int differing = 0;
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            if (with.At(x, y) != without.At(x, y)) {
                ++differing;
                const double r = std::hypot(x - 160, 120 - y);
                EXPECT_GE(r, 6.5);
                EXPECT_LE(r, 58.5);
            }
    EXPECT_GT(differing, 50);
}

}  // namespace
}  // namespace skindetail
