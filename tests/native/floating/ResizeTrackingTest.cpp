// The floating windows' resize loops: the anchor of each sizing border, the scope outline's
// one-step snapping to the standard sizes, the preview outline's minimum and 4:3 shape, and the
// XOR outline's strips.
#include <gtest/gtest.h>

#include <vector>

#include "ui/ResizeTracking.h"

namespace {

// A frame of 8 pixels across and 27 down (a sizing frame of 4 and a caption of 19).
constexpr int32_t kExtentW = 8, kExtentH = 27;
const Rect32 kWindow = {100, 50, 100 + 320 + kExtentW, 50 + 240 + kExtentH};

ResizeAnchor Anchor(int32_t code)
{
    ResizeAnchor a;
    EXPECT_TRUE(AnchorForHit(code, kWindow, &a)) << code;
    return a;
}

TEST(ResizeTracking, EachBorderKeepsItsOppositeCorner)
{
    struct Case {
        int32_t code;
        int32_t x, y, mode;
    };
    const Case cases[] = {
        {kHitRight, 100, 50, 2},     {kHitBottom, 100, 50, 2},     {kHitBottomRight, 100, 50, 2},
        {kHitLeft, 428, 317, 3},     {kHitTop, 428, 317, 3},       {kHitTopLeft, 428, 317, 3},
        {kHitBottomLeft, 428, 50, 1}, {kHitTopRight, 100, 317, 4},
    };
    for (const Case& c : cases) {
        const ResizeAnchor a = Anchor(c.code);
        EXPECT_EQ(a.x, c.x) << c.code;
        EXPECT_EQ(a.y, c.y) << c.code;
        EXPECT_EQ(a.mode, c.mode) << c.code;
        // The window's own size at the anchor is the window.
        const Rect32 r = OutlineAt(a, kWindow.right - kWindow.left, kWindow.bottom - kWindow.top);
        EXPECT_EQ(r.left, kWindow.left) << c.code;
        EXPECT_EQ(r.top, kWindow.top) << c.code;
        EXPECT_EQ(r.right, kWindow.right) << c.code;
        EXPECT_EQ(r.bottom, kWindow.bottom) << c.code;
    }
    ResizeAnchor a;
    for (int32_t code : {0, 1, 2, 3, 8, 9, 18, 20})  // client, caption, system menu, close box...
        EXPECT_FALSE(AnchorForHit(code, kWindow, &a)) << code;
}

TEST(ResizeTracking, ScopeSizesAndTheirSearches)
{
    const ScopeOutlineSizes s = MakeScopeOutlineSizes(kExtentW, kExtentH);
    EXPECT_EQ(s.width[0], 168);
    EXPECT_EQ(s.height[0], 147);
    EXPECT_EQ(s.width[6], 648);
    EXPECT_EQ(s.height[6], 507);
    EXPECT_EQ(FindScopeSizeIndex(s, 328, 267), 2);
    EXPECT_EQ(FindScopeSizeIndex(s, 328, 268), 0) << "a size matching no entry starts at 160 x 120";
    EXPECT_EQ(NextSmallerScopeSize(s, kHitRight, 328, 267), 1);
    EXPECT_EQ(NextSmallerScopeSize(s, kHitRight, 168, 147), -1);
    EXPECT_EQ(NextLargerScopeSize(s, kHitBottom, 328, 267), 3);
    EXPECT_EQ(NextLargerScopeSize(s, kHitBottom, 648, 507), -1);
    // The side edges search by width, the others by height.
    EXPECT_EQ(NextLargerScopeSize(s, kHitLeft, 329, 0), 3);
    EXPECT_EQ(NextLargerScopeSize(s, kHitTop, 0, 268), 3);
}

TEST(ResizeTracking, ScopeRightEdgeStepsOneStandardSizeAtATime)
{
    const ScopeOutlineSizes s = MakeScopeOutlineSizes(kExtentW, kExtentH);
    const ResizeAnchor a = Anchor(kHitRight);
    const int32_t y = 150;
    struct Case {
        int32_t drawn, x, expected;
    };
    const Case cases[] = {
        {2, 100 + 408 - 1, 2},  // short of the 400 x 300 entry's outer width
        {2, 100 + 408, 3},      // at it
        {2, 100 + 328, 2},      // at the drawn width
        {2, 100 + 328 - 1, 1},  // closer than the drawn width: 240 x 180
        {2, 100 + 2000, 3},     // far out: still one step
        {6, 100 + 2000, 6},     // no larger entry
        {0, 100, 0},            // never below the first entry
        {2, 100 - 500, 3},      // the distance counts, on either side of the anchor
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScopeResizeMove(s, a, c.drawn, Point32{c.x, y}), c.expected) << c.drawn << " " << c.x;
    // Repeated moves settle on the largest entry the mouse reaches.
    int32_t drawn = 0;
    for (int i = 0; i < 10; ++i)
        drawn = ScopeResizeMove(s, a, drawn, Point32{100 + 500, y});
    EXPECT_EQ(drawn, 4);
    for (int i = 0; i < 10; ++i)
        drawn = ScopeResizeMove(s, a, drawn, Point32{100 + 200, y});
    EXPECT_EQ(drawn, 0);
}

TEST(ResizeTracking, ScopeCornerFollowsTheVerticalDistanceOnly)
{
    const ScopeOutlineSizes s = MakeScopeOutlineSizes(kExtentW, kExtentH);
    const ResizeAnchor a = Anchor(kHitBottomLeft);  // the top-right corner stays
    EXPECT_EQ(ScopeResizeMove(s, a, 2, Point32{428 - 10, 50 + 327}), 3) << "grows with the height alone";
    EXPECT_EQ(ScopeResizeMove(s, a, 2, Point32{428 - 10, 50 + 266}), 1) << "shrinks with the mouse inside";
    EXPECT_EQ(ScopeResizeMove(s, a, 2, Point32{428 - 400, 50 + 266}), 2)
        << "a shrinking step needs the mouse no farther than the drawn width";
    const Rect32 r = OutlineAt(a, s.width[3], s.height[3]);
    EXPECT_EQ(r.right, 428);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.left, 428 - 408);
}

TEST(ResizeTracking, PreviewOutlineMinimumAndFourThree)
{
    const OutlineSize current{320 + kExtentW, 240 + kExtentH};
    struct Case {
        int32_t code;
        Point32 mouse;
        bool keep43;
        int32_t clientW, clientH;
    };
    const Case cases[] = {
        {kHitBottomRight, {101, 51}, false, 160, 120},                   // dragged very small
        {kHitRight, {100 + 400 + kExtentW, 0}, true, 400, 300},          // width leads
        {kHitTop, {0, 317 - 300 - kExtentH}, true, 400, 300},            // height leads
        {kHitBottom, {9999, 50 + 100 + kExtentH}, false, 320, 120},      // only the height, held to 120
        {kHitBottom, {9999, 50 + 301 + kExtentH}, false, 320, 301},
        {kHitLeft, {428 - 161 - kExtentW, 9999}, false, 161, 240},       // only the width
        {kHitRight, {100 + 161 + kExtentW, 0}, true, 161, 121},
    };
    for (const Case& c : cases) {
        const OutlineSize s = PreviewResizeMove(Anchor(c.code), current, c.mouse, kExtentW, kExtentH, c.keep43);
        EXPECT_EQ(s.width - kExtentW, c.clientW) << c.code << " " << c.mouse.x << "," << c.mouse.y;
        EXPECT_EQ(s.height - kExtentH, c.clientH) << c.code << " " << c.mouse.x << "," << c.mouse.y;
    }
}

TEST(ResizeTracking, OutlineStripsCoverTheBorderOnce)
{
    const Rect32 r = {2, 3, 14, 12};
    Rect32 strips[4];
    OutlineStrips(r, 3, 2, strips);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            int covered = 0;
            for (const Rect32& s : strips)
                covered += x >= s.left && x < s.right && y >= s.top && y < s.bottom;
            const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            const bool border = inside && (x < r.left + 3 || x >= r.right - 3 || y < r.top + 2 || y >= r.bottom - 2);
            EXPECT_EQ(covered, border ? 1 : 0) << x << "," << y;
        }
    }
}

}  // namespace
