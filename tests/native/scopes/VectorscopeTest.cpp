#include "scopes/Vectorscope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/FixedPoint.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

constexpr uint32_t kAmber = 0x00CD9219;
constexpr uint32_t kCross = 0x00FF00FF;

VectorscopeRequest Request(int16_t calibration, bool traceEnable = true)
{
    VectorscopeRequest r;
    r.calibration = calibration;
    r.traceEnable = traceEnable;
    return r;
}

// The pixels of the map that are not black, as (x, y) pairs.
std::vector<std::pair<int32_t, int32_t>> Lit(const TestPixelMap& m)
{
    std::vector<std::pair<int32_t, int32_t>> lit;
    for (int32_t y = 0; y < m.Height(); ++y)
        for (int32_t x = 0; x < m.Width(); ++x)
            if (m.At(x, y) & 0x00FFFFFF)
                lit.push_back({x, y});
    return lit;
}

TEST(VectorscopeGeometry, GainsUnitsAndBounds)
{
    const struct {
        int32_t w, h;
        int16_t calibration;
        VideoLevels levels;
        int32_t unitX, unitY, gainX, gainY, uMax, vMax;
    } cases[] = {
        {320, 240, 0, {255, 0, 0}, 38650, 38650, 38650, 38650, 272, 204},
        {320, 240, 1, {255, 0, 0}, 38650, 38650, 51534, 51534, 204, 153},
        {160, 120, 1, {255, 0, 0}, 19325, 19325, 25767, 25767, 204, 153},
        {640, 480, 0, {235, 16, 200}, 77300, 77300, 90004, 90004, 233, 175},
        // Levels without a scale compute as 255/0/0; the black setting alone is not used.
        {320, 240, 0, {100, 100, 0}, 38650, 38650, 38650, 38650, 272, 204},
        {320, 240, 0, {50, 60, 0}, 38650, 38650, 38650, 38650, 272, 204},
        {320, 240, 0, {255, 0, 100}, 38650, 38650, 38650, 38650, 272, 204},
        // The largest gain: width x t leaves 32 bits (640 x 6570585) and stays exact.
        {640, 480, 1, {1, 0, 0}, 77300, 77300, 26282340, 26282340, 0, 0},
        // A range that makes t 0 still divides by a gain of 1.
        {160, 120, 0, {2147483647, 0, 0}, 19325, 19325, 1, 1, 5275647, 3964927},
    };
    for (const auto& c : cases) {
        const VectorscopeGeometry g = VectorscopeGeometryFor(c.w, c.h, c.calibration, c.levels);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " cal " << c.calibration << " levels "
                                        << c.levels.white << "/" << c.levels.black << "/" << c.levels.blackSetting);
        EXPECT_EQ(g.centreX, c.w / 2);
        EXPECT_EQ(g.centreY, c.h / 2);
        EXPECT_EQ(g.unitX, c.unitX);
        EXPECT_EQ(g.unitY, c.unitY);
        EXPECT_EQ(g.gainX, c.gainX);
        EXPECT_EQ(g.gainY, c.gainY);
        EXPECT_EQ(g.uMax, c.uMax);
        EXPECT_EQ(g.vMax, c.vMax);
    }
}

// A one-pixel frame plots one point with the first jitter pair. The bars at full strength land on
// their targets at 100 %, the 75 % bars at 75 %; red and cyan at full strength lie beyond the
// 75 % world's vertical bound and are not plotted.
TEST(VectorscopeTrace, PrimariesAndSecondariesAtBothCalibrations)
{
    const struct {
        const char* name;
        uint8_t r, g, b;
        int16_t calibration;
        int32_t x, y;  // -1: not plotted
        int target;    // kVectorscopeTargets index the point belongs to
    } cases[] = {
        {"red", 255, 0, 0, 0, 138, 26, 1},          {"green", 0, 255, 0, 0, 117, 196, 3},
        {"blue", 0, 0, 255, 0, 226, 134, 5},        {"cyan", 0, 255, 255, 0, 182, 211, 4},
        {"magenta", 255, 0, 255, 0, 204, 41, 0},    {"yellow", 255, 255, 0, 0, 95, 103, 2},
        {"red75", 191, 0, 0, 1, 138, 26, 1},        {"green75", 0, 191, 0, 1, 117, 196, 3},
        {"blue75", 0, 0, 191, 1, 225, 133, 5},      {"cyan75", 0, 191, 191, 1, 182, 210, 4},
        {"magenta75", 191, 0, 191, 1, 203, 41, 0},  {"yellow75", 191, 191, 0, 1, 95, 104, 2},
        {"red at 75 %", 255, 0, 0, 1, -1, -1, 1},   {"cyan at 75 %", 0, 255, 255, 1, -1, -1, 4},
        {"green at 75 %", 0, 255, 0, 1, 102, 221, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPixelMap frame(1, 1, Px(c.r, c.g, c.b, 0));
        TestPixelMap scope(320, 240);
        const VectorscopeRequest req = Request(c.calibration);
        const VectorscopeGeometry g = VectorscopeGeometryFor(320, 240, c.calibration, req.levels);
        const int64_t plotted = TraceVectorscope(frame.View(), scope.View(), g, req);
        const auto lit = Lit(scope);
        if (c.x < 0) {
            EXPECT_EQ(plotted, 0);
            EXPECT_TRUE(lit.empty());
            continue;
        }
        ASSERT_EQ(plotted, 1);
        ASSERT_EQ(lit.size(), 1u);
        EXPECT_EQ(lit[0].first, c.x);
        EXPECT_EQ(lit[0].second, c.y);
        EXPECT_EQ(scope.At(c.x, c.y), 0x00984Eu);  // a black pixel hit once
        if (std::strstr(c.name, " at ") != nullptr)
            continue;
        // Inside its target's box: within the box's half size of the target centre.
        const VectorscopeTarget& t = kVectorscopeTargets[c.target];
        const double radius = GraticulePixels(180, g.unitY), a = -t.angle * 3.14159265358979 / 180;
        const double tx = g.centreX + t.magnitude * radius * std::cos(a), ty = g.centreY + t.magnitude * radius * std::sin(a);
        EXPECT_LT(std::hypot(c.x - tx, c.y - ty), t.boxSize * 0.005 * radius) << tx << "," << ty;
    }
}

// A flat grey has no chroma: its points fall on the centre, moved right and up by the jitter. At
// 160 x 120 the centre is column 80, stored row 60 (picture row 59); the pairs move the seven
// points to (80, 58), (80, 58), (80, 59), (81, 59), (81, 58), (80, 58), (80, 58), and the eighth
// takes the first pair again.
TEST(VectorscopeTrace, FlatGreyStepsThePaletteAtTheCentre)
{
    TestPixelMap frame(8, 1, Px(128, 128, 128, 0));
    TestPixelMap scope = GuardedTarget(160, 120);
    const VectorscopeRequest req = Request(0);
    EXPECT_EQ(TraceVectorscope(frame.View(), scope.View(), VectorscopeGeometryFor(160, 120, 0, req.levels), req), 8);
    EXPECT_EQ(scope.At(80, 58), 0x6DFFB9u);  // five hits: the brightest entry, where it stays
    EXPECT_EQ(scope.At(80, 59), 0x00984Eu);  // one hit each
    EXPECT_EQ(scope.At(81, 59), 0x00984Eu);
    EXPECT_EQ(scope.At(81, 58), 0x00984Eu);
    EXPECT_EQ(Lit(scope).size(), 4u);
    EXPECT_TRUE(scope.GuardIntact());

    // The palette steps through its entries by the blue byte it finds.
    const struct {
        int32_t columns;
        uint32_t expected;
    } hits[] = {{1, 0x00984E}, {2, 0x00CC6A}, {6, 0x00FF84}};  // (80, 58) hit 1, 2, 3 times
    for (const auto& h : hits) {
        TestPixelMap f(h.columns, 1, Px(128, 128, 128, 0));
        TestPixelMap s(160, 120);
        TraceVectorscope(f.View(), s.View(), VectorscopeGeometryFor(160, 120, 0, req.levels), req);
        EXPECT_EQ(s.At(80, 58), h.expected) << h.columns;
    }
}

// The fade scales the palette's bytes; a point on a faded pixel compares the unfaded blues, so it
// takes entry 3 again.
TEST(VectorscopeTrace, FadeScalesThePaletteAndStopsTheStepping)
{
    const struct {
        int32_t fade;
        uint32_t once, twice;
    } cases[] = {
        {0x10000, 0x00984E, 0x00CC6A},
        {0x8000, 0x004C27, 0x004C27},  // 152 / 2 = 76, 78 / 2 = 39
        {0x4000, 0x002614, 0x002614},  // 38, 19.5 rounds to 20
        {0x2000, 0x00130A, 0x00130A},
        {0, 0x000000, 0x000000},
    };
    for (const auto& c : cases) {
        for (int32_t columns : {1, 2}) {
            TestPixelMap frame(columns, 1, Px(128, 128, 128, 0));
            TestPixelMap scope(160, 120);
            VectorscopeRequest req = Request(0);
            req.fadeScale = c.fade;
            TraceVectorscope(frame.View(), scope.View(), VectorscopeGeometryFor(160, 120, 0, req.levels), req);
            EXPECT_EQ(scope.At(80, 58), columns == 1 ? c.once : c.twice) << c.fade << " x" << columns;
        }
    }
}

TEST(VectorscopeTrace, ColorTraceWritesTheSourcePixel)
{
    TestPixelMap frame(1, 1, Px(255, 0, 0, 0x7F));
    TestPixelMap scope(320, 240);
    VectorscopeRequest req = Request(0);
    req.colorTrace = true;
    TraceVectorscope(frame.View(), scope.View(), VectorscopeGeometryFor(320, 240, 0, req.levels), req);
    EXPECT_EQ(scope.At(138, 26), Px(255, 0, 0, 0x7F));
}

// Columns every (width + cx) / W, at least 1; stored rows from the bottom: every row, about
// lineCount of them, or the start line alone.
TEST(VectorscopeTrace, SampledColumnsAndLines)
{
    TestPixelMap frame(480, 120, Px(128, 128, 128, 0));
    const PixelMap narrow = frame.View().TopLeft(6, 120);  // (6 + 80) / 160 = 0: every column
    const struct {
        int16_t lineCount, startLine;
        int64_t lines;
    } cases[] = {
        {0, 0, 120},   {-1, 0, 1},
        {-1, 119, 1},  {-1, 120, 0},  // a start line past the frame traces nothing
        {40, 0, 40},   // (20 + 120) / 40 = 3
        {80, 0, 60},   // (40 + 120) / 80 = 2
        {-7, 0, 120},  // a negative step counts as 1
    };
    for (const auto& c : cases) {
        VectorscopeRequest req = Request(0);
        req.lineCount = c.lineCount;
        req.startLine = c.startLine;
        const VectorscopeGeometry g = VectorscopeGeometryFor(160, 120, 0, req.levels);
        TestPixelMap scope(160, 120), scope2(160, 120);
        EXPECT_EQ(TraceVectorscope(narrow, scope.View(), g, req), c.lines * 6) << c.lineCount << "/" << c.startLine;
        // (480 + 80) / 160 = 3: 160 columns per line.
        EXPECT_EQ(TraceVectorscope(frame.View(), scope2.View(), g, req), c.lines * 160)
            << c.lineCount << "/" << c.startLine;
    }
}

// The jitter and rounding carry a point just inside the vertical bound past the world: at 75 %
// and 160 x 120, (255, 0, 50) has V = 152 < vMax 153 and lands in stored row 120. It is dropped.
TEST(VectorscopeTrace, PointsPastTheWorldAreDropped)
{
    TestPixelMap frame(1, 1, Px(255, 0, 50, 0));
    TestPixelMap scope = GuardedTarget(160, 120);
    const VectorscopeRequest req = Request(1);
    EXPECT_EQ(TraceVectorscope(frame.View(), scope.View(), VectorscopeGeometryFor(160, 120, 1, req.levels), req), 0);
    EXPECT_TRUE(scope.GuardIntact());
    EXPECT_TRUE(Lit(scope).empty());
}

// Every 8-bit colour traced into every standard scope size at extreme levels, the world guarded;
// AddressSanitizer watches the block's ends.
TEST(VectorscopeTrace, EveryColourAtEveryScopeSizeStaysInside)
{
    constexpr int32_t kColumns = 160;  // (160 + cx) / W is 1 at every size: every pixel is traced
    TestPixelMap frame(kColumns, ((1 << 24) + kColumns - 1) / kColumns);  // the last row ends in black
    for (uint32_t c = 0; c < (1u << 24); ++c)
        frame.At(int32_t(c % kColumns), int32_t(c / kColumns)) = c;
    // Every size at the default levels and at the largest gain; the other extremes at the
    // smallest and the largest size.
    const struct {
        VideoLevels levels;
        bool everySize;
    } levels[] = {{{255, 0, 0}, true},          {{1, 0, 0}, true},           {{255, 254, 0}, false},
                  {{235, 16, 200}, false},      {{0, 0, 0}, false},          {{2147483647, 0, 0}, false},
                  {{-2147483647 - 1, 2147483647, 100}, false}};
    for (int i = 1; i <= 7; ++i) {
        const int32_t w = ScopeSizes.widths[i], h = ScopeSizes.heights[i];
        for (const auto& l : levels) {
            if (!l.everySize && i != 1 && i != 7)
                continue;
            const VideoLevels lv = l.levels;
            for (int16_t calibration : {0, 1}) {
                TestPixelMap scope = GuardedTarget(w, h);
                VectorscopeRequest req = Request(calibration);
                req.levels = lv;
                req.sampleEnable = true;
                SampleStatistics stats{};
                stats.sampleResult[1] = 255;
                req.statistics = &stats;
                RenderVectorscope(frame.View(), scope.View(), req);
                ASSERT_TRUE(scope.GuardIntact()) << w << "x" << h << " " << lv.white << "/" << lv.black << " cal "
                                                 << calibration;
            }
        }
    }
}

// The drawn graticule at 320 x 240, 100 %: axes from 50 to 115 pixels out and a centre cross of
// +-6, drawn as window lines (end points left out); the circle of radius 106 about (160, 120).
TEST(VectorscopeGraticule, AxesAndCircle)
{
    const VectorscopeGeometry g = VectorscopeGeometryFor(320, 240, 0, kDefaultVideoLevels);
    AxisSegment axes[kVectorscopeAxisCount];
    VectorscopeAxes(g, axes);
    const AxisSegment expected[kVectorscopeAxisCount] = {{45, 120, 110, 120}, {275, 120, 210, 120},
                                                         {154, 120, 166, 120}, {160, 5, 160, 70},
                                                         {160, 235, 160, 170}, {160, 114, 160, 126}};
    for (int i = 0; i < kVectorscopeAxisCount; ++i) {
        EXPECT_EQ(axes[i].x0, expected[i].x0) << i;
        EXPECT_EQ(axes[i].y0, expected[i].y0) << i;
        EXPECT_EQ(axes[i].x1, expected[i].x1) << i;
        EXPECT_EQ(axes[i].y1, expected[i].y1) << i;
    }

    TestPixelMap scope = GuardedTarget(320, 240);
    RenderVectorscope(TestPixelMap(0, 0).View(), scope.View(), Request(0, false));
    EXPECT_TRUE(scope.GuardIntact());
    const struct {
        int32_t x, y;
        bool amber;
    } pixels[] = {
        {45, 120, true},  {109, 120, true}, {110, 120, false},  // left axis, its end left out
        {275, 120, true}, {211, 120, true}, {210, 120, false},  // right axis
        {154, 120, true}, {165, 120, true}, {166, 120, false},  // centre cross
        {160, 5, true},   {160, 69, true},  {160, 70, false},   // upper axis
        {160, 235, true}, {160, 171, true}, {160, 170, false},  // lower axis
        {160, 114, true}, {160, 125, true}, {160, 126, false},
        {266, 120, true}, {54, 120, true},  {160, 14, true},  {160, 226, true},  // circle's axis points
        {0, 0, false},    {319, 239, false},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(scope.At(p.x, p.y) == kAmber, p.amber) << p.x << "," << p.y << " " << std::hex << scope.At(p.x, p.y);
    // The circle passes every row from 14 to 226 and nothing reaches past it but the axes' ends
    // and the red and cyan targets' ticks (which start on the circle).
    for (const auto& lit : Lit(scope)) {
        const double r = std::hypot(lit.first - 160, lit.second - 120);
        EXPECT_LE(r, 116) << lit.first << "," << lit.second;
    }
}

// Each target box is drawn about its place on the circle: every pixel of a lone box lies in its
// sector (angle +-10 degrees, from the inner corner radius to the outer one or the circle), the
// centre mark in dim amber, and boxes reaching past the circle (red, cyan) have no outer arcs.
TEST(VectorscopeGraticule, TargetBoxesAtTheirAngles)
{
    const int32_t radius = 106;
    ColorRamp amber, dim;
    SetPenColor(&kVectorscopeDimAmber);
    BuildColorRamp(&dim);
    SetPenColor(&kVectorscopeAmber);
    BuildColorRamp(&amber);
    for (const VectorscopeTarget& t : kVectorscopeTargets) {
        SCOPED_TRACE(t.angle);
        TestPixelMap map = GuardedTarget(320, 240);
        const PixMapHandle saved = GetDrawTarget();
        SetDrawTarget(map.Handle());
        DrawTargetBox(t.magnitude, t.angle, radius, &amber, &dim, t.boxSize, 160, 120);
        SetDrawTarget(saved);
        EXPECT_TRUE(map.GuardIntact());

        const double half = t.boxSize * 0.005;
        const double rMin = (t.magnitude - half) * radius - 1.5;
        const double rMax = (t.magnitude + half < 1 ? (t.magnitude + half) : 1.0) * radius + 1.5;
        bool sawDim = false, sawOuter = false;
        const auto lit = Lit(map);
        EXPECT_GT(lit.size(), 40u);
        for (const auto& p : lit) {
            const double dx = p.first - 160, dy = 120 - p.second;
            const double r = std::hypot(dx, dy);
            double a = std::atan2(dy, dx) * 180 / 3.14159265358979;
            a = a < 0 ? a + 360 : a;
            double off = std::fabs(a - t.angle);
            off = off > 180 ? 360 - off : off;
            EXPECT_GE(r, rMin) << p.first << "," << p.second;
            EXPECT_LE(r, rMax) << p.first << "," << p.second;
            EXPECT_LE(off, 12.5) << p.first << "," << p.second;
            const uint32_t px = map.At(p.first, p.second);
            // The middle of the centre mark holds only the dim ramp (red at most 0x7B).
            if (off < 1.0 && std::fabs(r - t.magnitude * radius) < 2.0) {
                EXPECT_LE(px >> 16 & 0xFF, 0x7Cu) << p.first << "," << p.second;
                sawDim = true;
            }
            if (r > (t.magnitude + half) * radius - 1 && off > 6.5)
                sawOuter = true;
        }
        EXPECT_TRUE(sawDim);
        EXPECT_EQ(sawOuter, t.magnitude + half < 1);
    }
}

// At 160 wide the stored picture is the whole graticule: copied as it is, nothing drawn over it.
TEST(VectorscopeGraticule, StoredPictureAt160)
{
    TestPixelMap picture = RandomFrame(160, 120, 7);
    TestPixelMap scope(160, 120, 0x12345678);
    VectorscopeRequest req = Request(1, false);
    req.graticule = picture.View();
    RenderVectorscope(TestPixelMap(0, 0).View(), scope.View(), req);
    EXPECT_TRUE(scope.SamePixels(picture));

    // Without a picture the world is black; at other sizes the picture lies under the drawing.
    req.graticule = PixelMap{};
    RenderVectorscope(TestPixelMap(0, 0).View(), scope.View(), req);
    EXPECT_TRUE(Lit(scope).empty());

    TestPixelMap labels(240, 180, 0);
    labels.At(3, 4) = 0x00102030;
    TestPixelMap big(240, 180, 0x12345678);
    req.graticule = labels.View();
    RenderVectorscope(TestPixelMap(0, 0).View(), big.View(), req);
    EXPECT_EQ(big.At(3, 4), 0x00102030u);
    EXPECT_EQ(big.At(239, 0), 0u);
    EXPECT_EQ(big.At(120, 90), kAmber);  // the centre cross
}

// The texts of the drawn graticule at 320 x 240: fonts from the height, places from the metrics.
TEST(VectorscopeGraticule, TextPlaces)
{
    EXPECT_EQ(VectorscopeLargeFont(240).height, 88);
    EXPECT_EQ(VectorscopeLargeFont(240).width, 88);
    EXPECT_EQ(VectorscopeSmallFont(240).height, 67);
    EXPECT_EQ(VectorscopeSmallFont(240).width, 72);
    EXPECT_EQ(VectorscopeTextFont(240).height, 64);
    EXPECT_EQ(VectorscopeTextFont(240).width, 60);
    EXPECT_STREQ(VectorscopeCalibrationText(0), "Target = 100%");
    EXPECT_STREQ(VectorscopeCalibrationText(1), "Target = 75%");
    EXPECT_STREQ(VectorscopeCalibrationMeasure(1), "Target = 75%     ");

    const VectorscopeGeometry g = VectorscopeGeometryFor(320, 240, 0, kDefaultVideoLevels);
    VectorscopeLabelMetrics m{};
    m.ascent = 20;
    m.descent = 5;
    m.widthM = 12;
    m.widthR = 10;
    m.widthYL = 18;
    m.widthY = 9;
    m.widthG = 11;
    m.widthCY = 20;
    m.widthC = 10;
    m.textAscent = 8;
    m.calibrationWidth = 90;
    TextPlacement at[kVectorscopeTextCount];
    PlaceVectorscopeTexts(g, m, at);
    // B-Y at (cx + 112, cy - 5), R-Y at (cx + 6, cy - 109); R: 128 units are 75 pixels, at 103
    // degrees (143.13, 46.92), less half of its width, down by half the ascent.
    const struct {
        int text;
        int32_t x, y;
    } expected[] = {{kTextBY, 272, 115}, {kTextRY, 166, 11}, {kTextR, 138, 56}, {kTextCalibration, 230, 232}};
    for (const auto& e : expected) {
        EXPECT_EQ(at[e.text].x, e.x) << e.text;
        EXPECT_EQ(at[e.text].y, e.y) << e.text;
    }
    // Second letters follow their first on its baseline.
    EXPECT_EQ(at[kTextG1].x, at[kTextM].x + 13);
    EXPECT_EQ(at[kTextG1].y, at[kTextM].y);
    EXPECT_EQ(at[kTextL].x, at[kTextY1].x + 9);
    EXPECT_EQ(at[kTextY2].x, at[kTextC].x + 10);
}

struct OverlayCall {
    int calls = 0;
    int32_t gx = 0, gy = 0, cx = 0, cy = 0;
    PixMapHandle world = nullptr, target = nullptr;  // valid only while the overlay runs
    uint8_t* worldPixels = nullptr;
    int32_t worldWidth = 0, worldHeight = 0;
};

void RecordOverlay(const void* context, int32_t gx, int32_t gy, int32_t cx, int32_t cy, PixMapHandle world)
{
    OverlayCall* c = const_cast<OverlayCall*>(static_cast<const OverlayCall*>(context));
    ++c->calls;
    c->gx = gx;
    c->gy = gy;
    c->cx = cx;
    c->cy = cy;
    c->world = world;
    c->target = GetDrawTarget();
    c->worldPixels = (**world).pixels;
    c->worldWidth = (**world).bounds.right;
    c->worldHeight = (**world).bounds.bottom;
    // Drawn before the cross: mark the cross's centre, which the cross then covers.
    HostPixMap& pm = **world;
    PixelMap m{pm.bounds.right, pm.bounds.bottom, pm.rowBytes, pm.pixels};
    m.Row(26)[138] = 0x00ABCDEF;
}

// The overlay runs after the trace, with the gains, the centre and the world as draw target, and
// before the cross; with the trace off neither is drawn. The draw target and pen are restored.
TEST(VectorscopeRender, OverlayAndSampleCross)
{
    TestPixelMap frame(1, 1, Px(0, 0, 255, 0x33));  // blue, traced in its own colour at (226, 134)
    SampleStatistics stats{};
    stats.sampleResult[1] = 255;  // red: the cross about (138, 26)
    TestPixelMap other(2, 2);
    const PixMapHandle before = SetDrawTarget(other.Handle());
    const Color16 pen = {0x1200, 0x3400, 0x5600};
    SetPenColor(&pen);

    for (const bool traceEnable : {true, false}) {
        for (const bool sampleEnable : {true, false}) {
            SCOPED_TRACE(testing::Message() << traceEnable << sampleEnable);
            TestPixelMap scope = GuardedTarget(320, 240);
            OverlayCall call;
            VectorscopeRequest req = Request(0, traceEnable);
            req.overlay = RecordOverlay;
            req.overlayContext = &call;
            req.statistics = &stats;
            req.sampleEnable = sampleEnable;
            req.colorTrace = true;
            RenderVectorscope(frame.View(), scope.View(), req);
            EXPECT_TRUE(scope.GuardIntact());
            EXPECT_EQ(GetDrawTarget(), before);
            Color16 now;
            GetPenColor(&now);
            EXPECT_EQ(now.red, pen.red);
            EXPECT_EQ(call.calls, traceEnable ? 1 : 0);
            if (traceEnable) {
                EXPECT_EQ(call.gx, 38650);
                EXPECT_EQ(call.gy, 38650);
                EXPECT_EQ(call.cx, 160);
                EXPECT_EQ(call.cy, 120);
                EXPECT_EQ(call.target, call.world);
                EXPECT_EQ(call.worldPixels, scope.View().pixels);
                EXPECT_EQ(call.worldWidth, 320);
                EXPECT_EQ(call.worldHeight, 240);
                EXPECT_EQ(scope.At(226, 134), Px(0, 0, 255, 0x33));
            } else {
                EXPECT_NE(scope.At(226, 134), Px(0, 0, 255, 0x33));
            }
            const bool cross = traceEnable && sampleEnable;
            // Arms of 4 at a height above 122: rows 22..30 of column 138 and columns 134..142.
            for (int32_t k = -4; k <= 4; ++k) {
                EXPECT_EQ(scope.At(138, 26 + k) == kCross, cross) << k;
                EXPECT_EQ(scope.At(138 + k, 26) == kCross, cross) << k;
            }
            EXPECT_NE(scope.At(138, 31), kCross);
            EXPECT_NE(scope.At(143, 26), kCross);
            if (traceEnable && !sampleEnable) {
                EXPECT_EQ(scope.At(138, 26), 0x00ABCDEFu);
            }
        }
    }
    SetDrawTarget(before);
}

// Arms of 2 up to a height of 122; a cross at the edge or far outside is clipped.
TEST(VectorscopeRender, SampleCrossArmsAndClipping)
{
    const struct {
        VideoLevels levels;
        uint8_t r, g, b;
        int32_t x, y;  // centre
        int lit;
    } cases[] = {
        {{255, 0, 0}, 128, 128, 128, 80, 59, 9},  // the centre
        {{255, 0, 0}, 255, 0, 0, 69, 13, 9},
        {{194, 0, 0}, 255, 0, 0, 66, -2, 1},      // stored row 121: the tip of the lower arm
        {{1, 0, 0}, 255, 0, 0, 0, 0, 0},          // 255 times the gain: far outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.levels.white << " " << int(c.r));
        TestPixelMap scope = GuardedTarget(160, 120);
        SampleStatistics stats{};
        stats.sampleResult[1] = c.r;
        stats.sampleResult[2] = c.g;
        stats.sampleResult[3] = c.b;
        VectorscopeRequest req = Request(1);
        req.calibration = 0;
        req.levels = c.levels;
        req.sampleEnable = true;
        req.statistics = &stats;
        RenderVectorscope(TestPixelMap(0, 0).View(), scope.View(), req);
        EXPECT_TRUE(scope.GuardIntact());
        int count = 0;
        for (const auto& p : Lit(scope)) {
            EXPECT_EQ(scope.At(p.first, p.second), kCross);
            EXPECT_TRUE((p.first == c.x && std::abs(p.second - c.y) <= 2) ||
                        (p.second == c.y && std::abs(p.first - c.x) <= 2))
                << p.first << "," << p.second;
            ++count;
        }
        EXPECT_EQ(count, c.lit);
    }
}

}  // namespace
