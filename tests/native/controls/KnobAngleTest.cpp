// The rotary knob's needle, mouse direction and drag steps.
#include <gtest/gtest.h>

#include "ui/AboutText.h"
#include "ui/FontScale.h"
#include "ui/KnobAngle.h"

namespace {

TEST(KnobAngle, NeedleEnds)
{
    struct Case {
        int32_t position, x, y;
    } cases[] = {
        {0, 16, 4}, {90, 28, 16}, {180, 16, 28}, {270, 3, 16}, {-90, 4, 16},
        {3600, 16, 4},  // the needle is drawn from the position modulo 3600
    };
    for (const Case& c : cases) {
        const KnobPoint p = KnobNeedleEnd(c.position, 16, 16);
        EXPECT_EQ(p.x, c.x) << c.position;
        EXPECT_EQ(p.y, c.y) << c.position;
    }
    // -1230 points where 210 (= -1230 + 4 x 360) does: down and to the left.
    const KnobPoint p = KnobNeedleEnd(-1230, 16, 16);
    const KnobPoint q = KnobNeedleEnd(210, 16, 16);
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    EXPECT_LT(p.x, 16);
    EXPECT_GT(p.y, 16);
}

TEST(KnobAngle, DirectionsOfTheNeedleAndTheMouse)
{
    EXPECT_EQ(KnobNeedleDirection(0), 0);
    EXPECT_EQ(KnobNeedleDirection(-100), 260);
    EXPECT_EQ(KnobNeedleDirection(725), 5);
    EXPECT_EQ(KnobNeedleDirection(-360), 0);
    struct Case {
        int32_t x, u, c;
    } cases[] = {{0, 5, 0}, {0, 0, 0}, {0, -5, 180}, {5, 0, 90}, {-5, 0, 270}, {5, 5, 45},
                 {-5, 5, 315}, {1, -1000, 179}, {-1, -1000, 181}};
    for (const Case& c : cases)
        EXPECT_EQ(KnobMouseDirection(c.x, c.u), c.c) << c.x << "," << c.u;
}

TEST(KnobAngle, DragFollowsTheMouseByTheShorterWayAndCountsTurns)
{
    // Button down at -100: oldAngle 260; the mouse straight down turns back by 80.
    int32_t position = -100, old = KnobNeedleDirection(position);
    EXPECT_TRUE(KnobDragStep(&position, &old, 180));
    EXPECT_EQ(position, -180);
    EXPECT_EQ(old, 180);
    EXPECT_FALSE(KnobDragStep(&position, &old, 180));
    EXPECT_EQ(position, -180);

    // A full clockwise circle of the mouse in 10-degree steps adds one turn, one change per step.
    position = 0;
    old = 0;
    int changes = 0;
    for (int32_t d = 10; d <= 360; d += 10)
        changes += KnobDragStep(&position, &old, d % 360);
    EXPECT_EQ(position, 360);
    EXPECT_EQ(changes, 36);
    // Crossing straight up anticlockwise removes it again.
    EXPECT_TRUE(KnobDragStep(&position, &old, 350));
    EXPECT_EQ(position, 350);
}

TEST(FontScale, EightPointArialOnA96DpiScreen)
{
    const FontScalePoint p = ScaledFontPoint(0, 80, 96.0f, 96.0f);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 106);  // 106.7 truncated
    EXPECT_EQ(ScaledFontHeight(106), -11);
    EXPECT_EQ(ScaledFontHeight(-106), -11);
    EXPECT_EQ(ScaledFontHeight(104), -10);
    const FontScalePoint q = ScaledFontPoint(80, 80, 96.0f, 120.0f);
    EXPECT_EQ(q.x, 106);
    EXPECT_EQ(q.y, 133);
    EXPECT_EQ(ScaledFontWidth(5, 106, 133), 4);  // 3.98 rounded
    EXPECT_EQ(ScaledFontWidth(5, 106, 0), 0);    // no height: the face's own width
}

TEST(AboutText, DescriptionOnTwoLinesAndCutToItsBuffer)
{
    char text[256];
    AboutDescriptionText("Video Adjustment", text, sizeof text);
    EXPECT_STREQ(text,
                 "Video Adjustment filter for Adobe Premiere\xAE\n"
                 "Part of the Orvalin\x99 collection of Premiere plugins");
    char small[8];
    AboutDescriptionText("Video Adjustment", small, sizeof small);
    EXPECT_STREQ(small, "Video A");
}

}  // namespace
