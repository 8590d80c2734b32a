// The knob text: the negated angle, with whole turns before a colon.
#include <gtest/gtest.h>

#include <string>

#include "ui/KnobText.h"

TEST(KnobText, ShowsTheNegatedAngleWithItsTurns)
{
    const struct {
        int32_t angle;
        const char* text;
    } cases[] = {
        {450, "-45.0\xB0"},   {-450, "45.0\xB0"},   {4050, "-1:-45.0\xB0"}, {-4050, "1:45.0\xB0"},
        {0, "0.0\xB0"},       {3600, "-1:0.0\xB0"}, {5, "-0.5\xB0"},        {-7205, "2:0.5\xB0"},
        // The skin detail default centre, and one more turn below it.
        {-1230, "123.0\xB0"}, {-4830, "1:123.0\xB0"},
    };
    for (const auto& c : cases) {
        char text[256];
        FormatKnobAngleText(c.angle, text);
        EXPECT_EQ(std::string(text), c.text) << c.angle;
    }
}
