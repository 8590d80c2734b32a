// The floating window's rectangle for a client rectangle and back, with hand-worked metrics.
#include <gtest/gtest.h>

#include "ui/FloatingGeometry.h"

namespace {

bool Eq(const Rect32& r, int32_t l, int32_t t, int32_t rr, int32_t b) { return SameRect(r, Rect32{l, t, rr, b}); }

}  // namespace

TEST(FloatingGeometry, WindowAroundTheClientAndBack)
{
    const FrameMetrics m = {4, 4, 19};
    // The preferences' default client rectangle 50, 50, 370, 290 (320 x 240).
    const Rect32 window = WindowRectForClient(Rect32{50, 50, 370, 290}, m);
    EXPECT_TRUE(Eq(window, 46, 27, 374, 294));  // 328 x 267: width + 2 frames, height + caption + 2 frames
    EXPECT_TRUE(Eq(ClientRectOfWindow(window.left, window.top, 320, 240, m), 50, 50, 370, 290));
    // A resized window keeps its top-left corner: the client follows from the window's position.
    EXPECT_TRUE(Eq(ClientRectOfWindow(46, 27, 300, 225, m), 50, 50, 350, 275));
    // Off the screen's left and top edges the numbers go negative unchanged.
    EXPECT_TRUE(Eq(WindowRectForClient(Rect32{0, 0, 10, 10}, m), -4, -23, 14, 14));
}

TEST(FloatingGeometry, OriginAndSameRect)
{
    EXPECT_TRUE(Eq(AtOrigin(Rect32{50, 60, 370, 300}), 0, 0, 320, 240));
    EXPECT_TRUE(SameRect(Rect32{1, 2, 3, 4}, Rect32{1, 2, 3, 4}));
    EXPECT_FALSE(SameRect(Rect32{1, 2, 3, 4}, Rect32{1, 2, 3, 5}));
}
