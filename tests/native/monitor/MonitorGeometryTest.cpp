/*
 * Checks the monitor's zoom, pan, split, sampling and painting arithmetic on plain numbers, with
 * no window or pixel map. ResetMonitorZoom first derives the zoom indices from the frame and
 * picture sizes. ZoomClick and HandDrag then change the index and pan in a MonitorState, and
 * DockedSamplePoint and MonitorSourceRect turn that state back into frame coordinates. Pan counts
 * zoomed pixels while source rectangles and sample points count frame pixels, so the factor lies
 * between the two. The tests are mostly tables of cases, many of them placed on either side of a
 * limit or a truncation.
 */
#include <gtest/gtest.h>

#include "tests/native/monitor/ExpectRect.h"
#include "ui/MonitorGeometry.h"

namespace {

// Fitted into 160 x 120 this frame is scaled by 4.5 across and 4 down, so swapped axes give
// different numbers.
const MonitorGeometry kSd = {720, 480, kMonitorPictureWidth, kMonitorPictureHeight};

// Builds a state as if the user had already zoomed and panned. The reset has to come first,
// because it derives the indices that later calls look factors up with. The values after it are
// stored as given and nothing clamps them, so a case must pass an index and pan that suit its
// frame.
MonitorState ZoomedState(const MonitorGeometry& g, int16_t zoomIndex, int16_t panX, int16_t panY, int32_t mouseX,
                         int32_t mouseY)
{
    MonitorState s;
    ResetMonitorZoom(&s, g.frameWidth, g.frameHeight, g.pictureWidth, g.pictureHeight);
    s.zoomIndex = zoomIndex;
    s.panX = panX;
    s.panY = panY;
    s.mouseX = mouseX;
    s.mouseY = mouseY;
    return s;
}

// The limits depend on the indices held in the state as well as on the sizes, so the geometry
// passed here must be the one the state was reset with.
PanLimits LimitsOf(const MonitorState& s, const MonitorGeometry& g)
{
    return ComputePanLimits(s, g.frameWidth, g.frameHeight, g.pictureWidth, g.pictureHeight);
}

// zoomBase is the first table entry whose factor makes the frame larger than the picture both
// ways. Merely filling it is not enough: 8 x 6 at 20.0 is exactly 160 x 120, so it stays at fit,
// while 9 x 7 gives 180 x 140. In these cases zoomIndex100 is 8 - zoomBase and zoomIndexMax is 15
// - zoomBase, held to at least 0 and 1.
TEST(MonitorZoom, IndicesStayInsideTheFactorTable)
{
    struct Case {
        int32_t w, h;
        int16_t base, index100, indexMax;
    } cases[] = {
        {720, 480, 2, 6, 13},     // 0.33 first overfills both ways; 1.0 at 6, 10.0 at 13
        {160, 120, 7, 1, 8},      // the fitted frame is already 1.0
        {1920, 1080, 1, 7, 14},
        {2000, 1500, 0, 8, 15},   // above 1600 x 1200: index 1 stands for no factor of the table
        {1601, 1201, 0, 8, 15},
        {100, 75, 8, 0, 7},       // 1.0 lies below the factor of index 1
        {9, 7, 15, 0, 1},         // only 20.0 overfills: index 1 already stands for 15.0
        {8, 6, 16, 0, 1},         // no factor overfills: fit only
        {4, 3, 16, 0, 1},
        {0, 0, 16, 0, 1},
    };
    for (const Case& c : cases) {
        const ZoomIndices z = ComputeZoomIndices(c.w, c.h, kMonitorPictureWidth, kMonitorPictureHeight);
        EXPECT_EQ(z.zoomBase, c.base) << c.w << "x" << c.h;
        EXPECT_EQ(z.zoomIndex100, c.index100) << c.w << "x" << c.h;
        EXPECT_EQ(z.zoomIndexMax, c.indexMax) << c.w << "x" << c.h;
        // Every zoomed index names a factor of the table.
        for (int32_t k = 2; k <= z.zoomIndexMax; ++k) {
            // Index k reads entry zoomBase + k - 2. For 720 x 480 index 2 reads entry 2 and index
            // 13 entry 13; for 2000 x 1500, where zoomBase is 0, index 2 reads entry 0. With
            // zoomIndexMax at 1 the loop makes no pass, as fit reads no entry.
            EXPECT_GE(z.zoomBase + k - 2, 0);
            EXPECT_LT(z.zoomBase + k - 2, kZoomFactorCount);
        }
    }
}

// A limit is the zoomed frame size less the picture size, so panning stops when the frame's far
// edge meets the picture's. At 10.0 a 720 x 480 frame gives 7200 - 160 = 7040 and 4800 - 120 =
// 4680. Fit has nothing to pan, so index 1 yields 0, and so does an index beyond the last entry.
TEST(MonitorZoom, PanLimitsHaveAnEntryForEveryZoomIndex)
{
    struct Case {
        int32_t w, h;
        int32_t index;
        int16_t limitX, limitY;
    } cases[] = {
        {720, 480, 1, 0, 0},
        {720, 480, 2, 77, 38},        // 720 x 0.33 - 160, 480 x 0.33 - 120, truncated
        {720, 480, 13, 7040, 4680},
        {720, 480, 14, 0, 0},         // past zoomIndexMax: no entry
        {2000, 1500, 2, 40, 30},      // factor 0.1
        {2000, 1500, 15, 19840, 14880},
        {4000, 3000, 15, 32767, 29880},  // 39840 held to 16 bits
    };
    for (const Case& c : cases) {
        const MonitorGeometry g = {c.w, c.h, kMonitorPictureWidth, kMonitorPictureHeight};
        MonitorState s = ZoomedState(g, 1, 0, 0, 0, 0);
        const PanLimits limits = LimitsOf(s, g);
        // One entry per index from 1 to zoomIndexMax, fit included, which is why the lookup takes
        // the zoom index itself.
        EXPECT_EQ(limits.count, s.zoomIndexMax);
        EXPECT_EQ(PanLimitX(limits, c.index), c.limitX) << c.w << "x" << c.h << " index " << c.index;
        EXPECT_EQ(PanLimitY(limits, c.index), c.limitY) << c.w << "x" << c.h << " index " << c.index;
    }
}

// A click keeps the frame point under the mouse and moves it to the picture's centre at the new
// factor, then clamps the pan. Near the far corner, x = 159 is frame 715.5, and 715.5 x 0.33 - 80
// is about 156, held to the limit 77. Near the other corner the result is negative and becomes 0.
// A click at either end of the range returns false and leaves index and pan as they were.
TEST(MonitorZoom, ClicksStepOnceAndKeepThePanInsideTheLimits)
{
    struct Case {
        const char* what;
        MonitorGeometry g;
        int16_t index, panX, panY;
        int32_t mouseX, mouseY;
        bool out;
        bool changed;
        int16_t newIndex, newPanX, newPanY;
    } cases[] = {
        {"out at fit", kSd, 1, 0, 0, 80, 60, true, false, 1, 0, 0},
        {"in at the maximum", kSd, 13, 5, 5, 80, 60, false, false, 13, 5, 5},
        // Fit maps (80, 60) to frame (360, 240); at 0.33 it lands at the centre: 118.8 - 80, 79.2 - 60.
        {"in on the centre", kSd, 1, 0, 0, 80, 60, false, true, 2, 38, 19},
        {"in near the far corner", kSd, 1, 0, 0, 159, 119, false, true, 2, 77, 38},
        {"in near the near corner", kSd, 1, 0, 0, 1, 1, false, true, 2, 0, 0},
        // From 0.5 to 0.33: frame (360, 220) to the centre, 360 x 0.33 - 80, 220 x 0.33 - 60.
        {"out to the lower factor", kSd, 3, 100, 50, 80, 60, true, true, 2, 38, 12},
        {"out clamped", kSd, 3, 200, 120, 159, 119, true, true, 2, 77, 38},
        {"out to fit", kSd, 2, 77, 38, 80, 60, true, true, 1, 0, 0},
        // zoomBase 0: no factor lies below index 2.
        {"out to fit, factor table's start", {2000, 1500, 160, 120}, 2, 40, 30, 80, 60, true, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        MonitorState s = ZoomedState(c.g, c.index, c.panX, c.panY, c.mouseX, c.mouseY);
        EXPECT_EQ(ZoomClick(&s, c.out, c.g), c.changed) << c.what;
        EXPECT_EQ(s.zoomIndex, c.newIndex) << c.what;
        EXPECT_EQ(s.panX, c.newPanX) << c.what;
        EXPECT_EQ(s.panY, c.newPanY) << c.what;
    }
}

// From fit at index 1 to index 15 takes 14 clicks. The horizontal limit there would be 40000 - 160
// = 39840, but it is held to 32767, so panX still fits its 16 bits and does not turn negative.
TEST(MonitorZoom, ZoomingInAllTheWayOnAHugeFrameStaysInTheTable)
{
    const MonitorGeometry g = {4000, 3000, 160, 120};
    MonitorState s = ZoomedState(g, 1, 0, 0, 159, 119);
    int steps = 0;
    // The loop ends because ZoomClick returns false at the last index.
    while (ZoomClick(&s, false, g))
        ++steps;
    EXPECT_EQ(steps, 14);
    EXPECT_EQ(s.zoomIndex, 15);
    EXPECT_EQ(ZoomFactorAt(s, s.zoomIndex), 10.0);
    const PanLimits limits = LimitsOf(s, g);
    EXPECT_GE(s.panX, 0);
    EXPECT_LE(s.panX, PanLimitX(limits, 15));
    EXPECT_LE(s.panY, PanLimitY(limits, 15));
    // Zooming out ends the same way at fit, where the pan has to be back at 0 whatever it was
    // before.
    while (ZoomClick(&s, true, g))
        ;
    EXPECT_EQ(s.zoomIndex, 1);
    EXPECT_EQ(s.panX, 0);
    EXPECT_EQ(s.panY, 0);
}

// The pan follows the opposite of the mouse movement. When it is clamped, the drag point is set
// back by the excess: moving from 80 to 130 asks for 38 - 50 = -12, so the pan stops at 0 and the
// drag point becomes 130 - 12 = 118. The return value tells whether the mouse differs from the
// drag point, not whether the pan changed, so a move against the edge still returns true.
TEST(MonitorHand, DragPastTheEdgeHoldsThePictureUntilTheMouseIsBack)
{
    MonitorState s = ZoomedState(kSd, 2, 38, 19, 80, 60);   // limits 77, 38
    s.dragX = 80;
    s.dragY = 60;
    const PanLimits limits = LimitsOf(s, kSd);
    struct Step {
        int32_t x, y;
        bool moved;
        int16_t panX, panY;
        int32_t dragX, dragY;
    } steps[] = {
        {130, 60, true, 0, 19, 118, 60},   // 50 right: 12 past the left edge, remembered at 118
        {140, 60, true, 0, 19, 118, 60},   // further: the picture stays
        {125, 60, true, 0, 19, 118, 60},   // back, not yet at 118: still
        {118, 60, false, 0, 19, 118, 60},  // at the point where it stopped: no delta
        {110, 60, true, 8, 19, 110, 60},   // past it: pans at once
        {110, 10, true, 8, 38, 110, 41},   // 50 up: 31 past the lower limit
    };
    for (const Step& st : steps) {
        EXPECT_EQ(HandDrag(&s, st.x, st.y, limits), st.moved) << st.x << "," << st.y;
        EXPECT_EQ(s.panX, st.panX) << st.x << "," << st.y;
        EXPECT_EQ(s.panY, st.panY) << st.x << "," << st.y;
        EXPECT_EQ(s.dragX, st.dragX) << st.x << "," << st.y;
        EXPECT_EQ(s.dragY, st.dragY) << st.x << "," << st.y;
    }
}

// The difference is taken in 16 bits, so coordinates that wrapped below zero still subtract
// correctly. The drag point keeps the unsigned word 65531, and the next move to x = 2 has to give
// 7 from it as well.
TEST(MonitorHand, CapturedPointLeftOfTheMonitorGivesASixteenBitDelta)
{
    MonitorState s = ZoomedState(kSd, 2, 38, 19, 5, 60);
    s.dragX = 5;
    s.dragY = 60;
    const PanLimits limits = LimitsOf(s, kSd);
    // x = -5 arrives as the unsigned word 65531: a delta of -10, not +65526.
    EXPECT_TRUE(HandDrag(&s, 65531, 60, limits));
    EXPECT_EQ(s.panX, 48);
    EXPECT_EQ(s.dragX, 65531);
    EXPECT_TRUE(HandDrag(&s, 2, 60, limits));   // back to x = 2: 7 right
    EXPECT_EQ(s.panX, 41);
}

// The split is a 16.16 fraction of the picture, (point - origin) x 65536 / size, truncated and
// held to 0 through 0x10000. At x = 2 with origin 1 that is 65536 / 160 = 409.6, so 409. The
// point's y and the height are used when the split runs across. For 65534 of 65535 the product
// passes the range of a signed 32-bit integer.
TEST(MonitorSplit, PositionFromThePoint)
{
    struct Case {
        int32_t x, y;
        bool across;
        int32_t width, height, origin;
        int32_t pos;
        uint8_t horizontal;
    } cases[] = {
        {0, 60, false, 160, 120, 1, 0, 0},
        {1, 60, false, 160, 120, 1, 0, 0},           // the frame pixel and the first column: no split
        {2, 60, false, 160, 120, 1, 409, 0},
        {81, 60, false, 160, 120, 1, 32768, 0},      // the middle
        {160, 60, false, 160, 120, 1, 65126, 0},
        {161, 60, false, 160, 120, 1, 0x10000, 0},   // all source
        {400, 60, false, 160, 120, 1, 0x10000, 0},
        {81, 61, true, 160, 120, 1, 32768, 1},       // Ctrl: across, from y
        {81, 1, true, 160, 120, 1, 0, 1},
        {81, 121, true, 160, 120, 1, 0x10000, 1},
        // The floating window's whole client area, from its origin.
        {0, 10, false, 300, 225, 0, 0, 0},
        {150, 10, false, 300, 225, 0, 32768, 0},
        {300, 10, false, 300, 225, 0, 0x10000, 0},
        {5, 5, false, 0, 0, 0, 0x10000, 0},          // an empty client divides by nothing
        {65535, 10, false, 65535, 10, 0, 0x10000, 0},
        {65534, 10, false, 65535, 10, 0, 65534, 0},  // wide product in 64 bits
    };
    for (const Case& c : cases) {
        // Neither -1 nor 9 can be a result, so each case counts as a change, even those that end
        // at position 0.
        int32_t pos = -1;
        uint8_t horizontal = 9;
        EXPECT_TRUE(PlaceSplit(&pos, &horizontal, c.x, c.y, c.across, c.width, c.height, c.origin));
        EXPECT_EQ(pos, c.pos) << c.x << "," << c.y;
        EXPECT_EQ(horizontal, c.horizontal) << c.x << "," << c.y;
    }
}

// The point (81, 61) is the middle both ways, 80 of 160 and 60 of 120. The third call therefore
// yields the same position and differs from the second in orientation alone, which must still
// cause a repaint.
TEST(MonitorSplit, ChangeIsReportedForPositionOrOrientation)
{
    int32_t pos = 0;
    uint8_t horizontal = 0;
    EXPECT_TRUE(PlaceSplit(&pos, &horizontal, 81, 61, false, 160, 120, 1));
    EXPECT_FALSE(PlaceSplit(&pos, &horizontal, 81, 61, false, 160, 120, 1));
    EXPECT_TRUE(PlaceSplit(&pos, &horizontal, 81, 61, true, 160, 120, 1));   // same 32768, now across
    EXPECT_EQ(pos, 32768);
    EXPECT_EQ(horizontal, 1);
}

// The mouse is mapped through pan and factor, then held to the last frame pixel. At 0.33 with pan
// 77, x = 161 gives 238 / 0.33 = 721, held to 719. The world may be smaller than the frame: at fit
// (80, 60) maps to (360, 240), which lies outside 300 x 225, so no point is taken.
TEST(MonitorSample, PointIsHeldToTheFrameAndReadOnlyInsideTheWorld)
{
    struct Case {
        const char* what;
        int16_t index, panX, panY;
        int32_t mouseX, mouseY;
        int32_t worldW, worldH;
        bool take;
        int32_t x, y;
    } cases[] = {
        {"fit, centre", 1, 0, 0, 80, 60, 720, 480, true, 360, 240},
        {"fit, top-left frame pixel", 1, 0, 0, 0, 0, 720, 480, true, 0, 0},
        {"fit, bottom-right frame pixel", 1, 0, 0, 161, 121, 720, 480, true, 719, 479},   // maps to 724, 484
        {"zoomed, pan at its limit", 2, 77, 38, 161, 121, 720, 480, true, 719, 479},     // 721, 481
        {"floating world smaller than the frame", 1, 0, 0, 80, 60, 300, 225, false, 0, 0},
        {"no world", 1, 0, 0, 80, 60, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        const MonitorState s = ZoomedState(kSd, c.index, c.panX, c.panY, c.mouseX, c.mouseY);
        Point32 p = {-1, -1};
        EXPECT_EQ(DockedSamplePoint(s, kSd, c.worldW, c.worldH, &p), c.take) << c.what;
        if (c.take) {
            EXPECT_EQ(p.x, c.x) << c.what;
            EXPECT_EQ(p.y, c.y) << c.what;
        }
    }
    const MonitorState s = ZoomedState(kSd, 1, 0, 0, 80, 60);
    Point32 p;
    // An empty frame has no last pixel to hold the point to, so the call refuses it.
    EXPECT_FALSE(DockedSamplePoint(s, {0, 0, 160, 120}, 720, 480, &p));

    // The floating window needs no zoom mapping: the mouse point is the world point, held to 0
    // through size - 1. An empty world in one direction is enough for a refusal.
    EXPECT_TRUE(FloatingSamplePoint(150, 100, 300, 225, &p));
    EXPECT_EQ(p.x, 150);
    EXPECT_EQ(p.y, 100);
    EXPECT_TRUE(FloatingSamplePoint(300, -3, 300, 225, &p));
    EXPECT_EQ(p.x, 299);
    EXPECT_EQ(p.y, 0);
    EXPECT_FALSE(FloatingSamplePoint(5, 5, 0, 225, &p));
}

// The source rectangle is pan / factor, with an extent of picture size / factor. Origin and extent
// are truncated separately before they are added: the bottom is 57 + 363 = 420, whereas truncating
// the sum 57.6 + 363.6 would give 421. Fit and floating take the whole frame.
TEST(MonitorPainterRects, SourceRectFromZoomAndPan)
{
    const Rect32 picture = DockedPictureRect({0, 0, kMonitorControlWidth, kMonitorControlHeight});
    ExpectRect(picture, 1, 1, 161, 121, "docked picture");
    const Rect32 frame = {0, 0, 720, 480};
    struct Case {
        const char* what;
        int16_t index, panX, panY;
        bool floating;
        Rect32 source;
    } cases[] = {
        {"fit", 1, 0, 0, false, {0, 0, 720, 480}},
        {"factor 2.0, pan 0, 0: the top-left 80 x 60", 8, 0, 0, false, {0, 0, 80, 60}},
        // 0.33: 160 / 0.33 = 484.8, 120 / 0.33 = 363.6, 38 / 0.33 = 115.2, 19 / 0.33 = 57.6.
        {"factor 0.33, panned", 2, 38, 19, false, {115, 57, 599, 420}},
        {"floating ignores the zoom", 8, 10, 10, true, {0, 0, 720, 480}},
    };
    for (const Case& c : cases) {
        const MonitorState s = ZoomedState(kSd, c.index, c.panX, c.panY, 0, 0);
        ExpectRect(MonitorSourceRect(s, c.floating, picture, frame), c.source.left, c.source.top, c.source.right,
                   c.source.bottom, c.what);
    }
}

// A and C are parts of the picture, B and D the matching parts of the frame. C starts where A ends
// and D where B ends, so no row or column is lost or drawn twice. At 0x8000 that is 80 of 160
// columns and 360 of 720.
TEST(MonitorPainterRects, SplitRectsShareTheLine)
{
    const Rect32 picture = {1, 1, 161, 121};
    const Rect32 frame = {0, 0, 720, 480};
    SplitRects r = ComputeSplitRects(picture, frame, 0x8000, false);
    ExpectRect(r.a, 1, 1, 81, 121, "down A");
    ExpectRect(r.b, 0, 0, 360, 480, "down B");
    ExpectRect(r.c, 81, 1, 161, 121, "down C");
    ExpectRect(r.d, 360, 0, 720, 480, "down D");
    r = ComputeSplitRects(picture, frame, 0x8000, true);
    ExpectRect(r.a, 1, 1, 161, 61, "across A");
    ExpectRect(r.b, 0, 0, 720, 240, "across B");
    ExpectRect(r.c, 1, 61, 161, 121, "across C");
    ExpectRect(r.d, 0, 240, 720, 480, "across D");
    // At 0x10000 the second pair keeps its place at the far edge with no width, so left equals
    // right and never exceeds it.
    r = ComputeSplitRects(picture, frame, 0x10000, false);
    ExpectRect(r.a, 1, 1, 161, 121, "all source A");
    ExpectRect(r.b, 0, 0, 720, 480, "all source B");
    ExpectRect(r.c, 161, 1, 161, 121, "all source C is empty");
    ExpectRect(r.d, 720, 0, 720, 480, "all source D is empty");
}

// The two markers sit at the ends of the split line, with legs of 7 or 8 pixels reaching into part
// A. If A is thinner than a leg, the slanted side is cut off at A's edge and the cut adds a fourth
// corner. For the part 3 wide, the slope from (4, 114) reaches x = 1 at y = 114 + 3 = 117.
TEST(MonitorPainterRects, MarkersAreTrianglesOrFourCornersInsideAThinPart)
{
    struct Case {
        const char* what;
        Rect32 a;
        bool across;
        int32_t count;
        Point32 first[4], second[4];
    } cases[] = {
        {"down, whole picture (0x10000): at the far edge", {1, 1, 161, 121}, false, 3,
         {{161, 121}, {161, 114}, {154, 121}, {154, 121}}, {{161, 0}, {161, 8}, {154, 0}, {154, 0}}},
        {"down, 3 wide", {1, 1, 4, 121}, false, 4,
         {{4, 121}, {4, 114}, {1, 117}, {1, 121}}, {{4, 0}, {4, 8}, {1, 4}, {1, 0}}},
        {"across, half", {1, 1, 161, 61}, true, 3,
         {{161, 61}, {154, 61}, {161, 54}, {161, 54}}, {{0, 61}, {7, 61}, {0, 54}, {0, 54}}},
        {"across, 2 high", {1, 1, 161, 3}, true, 4,
         {{161, 3}, {154, 3}, {156, 1}, {161, 1}}, {{0, 3}, {7, 3}, {5, 1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SplitMarker m[2];
        ComputeSplitMarkers(c.a, c.across, m);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(m[i].count, c.count) << c.what;
            const Point32* want = i == 0 ? c.first : c.second;
            // Comparison stops at count, so the repeated fourth point in the triangle rows is
            // filler.
            for (int j = 0; j < c.count; ++j) {
                EXPECT_EQ(m[i].points[j].x, want[j].x) << c.what << " marker " << i << " point " << j;
                EXPECT_EQ(m[i].points[j].y, want[j].y) << c.what << " marker " << i << " point " << j;
            }
        }
    }
}

// The four row bytes repeat, so the tick counts modulo 4 and each tick moves the pattern up one
// row. Tick 5 equals tick 1. Ticks -1 and 2147483647 both give phase 3, so a negative tick must
// not leave a negative remainder as an index into the pattern.
TEST(MonitorPainterRects, ZebraRowsMarchOneStepPerTick)
{
    struct Case {
        int32_t tick;
        uint8_t rows[8];
    } cases[] = {
        {0, {0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB}},
        {1, {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77}},
        {5, {0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77}},
        {-1, {0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD}},
        {2147483647, {0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD}},
    };
    for (const Case& c : cases) {
        uint8_t rows[8];
        ZebraPatternRows(c.tick, rows);
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(rows[r], c.rows[r]) << "tick " << c.tick << " row " << r;
    }
}

}  // namespace
