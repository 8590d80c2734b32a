// Code values to IRE and back, including level sets that give no IRE scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "host/VideoLevels.h"

namespace {

const int32_t kMax = std::numeric_limits<int32_t>::max();
const int32_t kMin = std::numeric_limits<int32_t>::min();

struct LevelCase {
    const char* what;
    int32_t value, white, black, setting, expected;
};

TEST(VideoLevels, CodeToIre)
{
    const LevelCase cases[] = {
        {"black at 7.5 IRE truncates", 0, 255, 0, 200, 7},
        {"mid grey", 128, 255, 0, 0, 50},
        {"white, default levels", 255, 255, 0, 0, 100},
        {"black, default levels", 0, 255, 0, 0, 0},
        {"white truncated one lower", 200, 200, 1, 0, 99},
        {"black set to 10 IRE", 16, 235, 16, 10, 10},
        {"below black", 0, 235, 16, 0, -7},
        // Level sets without a scale: every code is the black level's IRE.
        {"white equal to black", 50, 100, 100, 0, 0},
        {"white equal to black at 7.5", 300, 16, 16, 200, 7},
        {"black at 100 IRE", 17, 255, 16, 100, 100},
        // Far outside any level set the result is held to int32.
        {"huge code", kMax, 1, 0, 0, kMax},
        {"huge negative code", kMin, 1, 0, 0, kMin},
        {"span beyond int32", 0, kMax, kMin, 0, 50},
    };
    for (const LevelCase& c : cases)
        EXPECT_EQ(CodeToIre(c.value, c.white, c.black, c.setting), c.expected) << c.what;
}

TEST(VideoLevels, IreTenthsToCode)
{
    const LevelCase cases[] = {
        {"50 IRE", 500, 255, 0, 0, 127},
        {"-20 IRE, no clamping", -200, 255, 0, 0, -51},
        {"110 IRE, no clamping", 1100, 255, 0, 0, 280},
        {"100 IRE is exactly white", 1000, 255, 0, 0, 255},
        {"0 IRE is black", 0, 255, 0, 0, 0},
        {"45 IRE over studio levels at 7.5", 450, 235, 16, 200, 104},
        // Without a scale every level maps to the black code.
        {"white equal to black", 500, 100, 100, 0, 100},
        {"black at 100 IRE", 500, 255, 16, 100, 16},
        {"huge level", kMax, kMax, 0, 0, kMax},
    };
    for (const LevelCase& c : cases)
        EXPECT_EQ(IreTenthsToCode(c.value, c.white, c.black, c.setting), c.expected) << c.what;
}

}  // namespace
