// The hue knob's text: the negated hue, with whole turns before a colon.
#include <gtest/gtest.h>

#include <string>

#include "filters/adjust/HueText.h"

TEST(HueText, ShowsTheNegatedAngleWithItsTurns)
{
    const struct {
        int32_t hue;
        const char* text;
    } cases[] = {
        {450, "-45.0\xB0"},   {-450, "45.0\xB0"},   {4050, "-1:-45.0\xB0"}, {-4050, "1:45.0\xB0"},
        {0, "0.0\xB0"},       {3600, "-1:0.0\xB0"}, {5, "-0.5\xB0"},        {-7205, "2:0.5\xB0"},
    };
    for (const auto& c : cases) {
        char text[256];
        FormatHueText(c.hue, text);
        EXPECT_EQ(std::string(text), c.text) << c.hue;
    }
}
