// The skin detail dialog's threshold rule at its edges: the moved threshold stops one step short
// of the other, and the typed ranges exclude the other threshold's value.
#include <gtest/gtest.h>

#include "filters/skindetail/ThresholdRule.h"

using namespace skindetail;

TEST(ThresholdRule, SlidersStopOneStepShortOfEachOther)
{
    const struct {
        int32_t moved, other, lowerAfter, upperAfter;
    } cases[] = {
        // the lower (or upper) trackbar moved to `moved` with the other threshold at `other`
        {69, 70, 69, 71},     // lower just below the upper: kept; upper dragged below the lower: lower + 1
        {70, 70, 69, 71},     // reaching the other: one step back
        {71, 70, 69, 71},     // lower just past the upper; upper just above the lower: kept
        {120, 70, 69, 120},
        {0, 1, 0, 2},         // lower at its minimum under upper 1
        {120, 119, 118, 120}, // upper at its maximum over lower 119
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LowerThresholdAfterSlide(c.moved, c.other), c.lowerAfter) << c.moved << " " << c.other;
        EXPECT_EQ(UpperThresholdAfterSlide(c.moved, c.other), c.upperAfter) << c.moved << " " << c.other;
    }
}

TEST(ThresholdRule, TypedRangesExcludeTheOtherThreshold)
{
    EXPECT_EQ(LowerThresholdEntryRange(70).minimum, 0);
    EXPECT_EQ(LowerThresholdEntryRange(70).maximum, 69);
    EXPECT_EQ(UpperThresholdEntryRange(10).minimum, 11);
    EXPECT_EQ(UpperThresholdEntryRange(10).maximum, 120);
    // At the ends: upper 1 leaves the lower only 0, lower 119 leaves the upper only 120.
    EXPECT_EQ(LowerThresholdEntryRange(1).maximum, 0);
    EXPECT_EQ(UpperThresholdEntryRange(119).minimum, 120);
}
