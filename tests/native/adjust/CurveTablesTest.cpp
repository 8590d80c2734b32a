// The curve tables: each curve step on worked examples, the guards against values and levels a
// stored record can carry, and the saturation mix.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "filters/adjust/CurveTables.h"
#include "standin/core/Frame.h"

namespace adjust {
namespace {

constexpr ChannelAdjust kIdentity = {0, 100, 100, 100, 100, 100};

std::vector<int16_t> Curve(const ChannelAdjust& c, int32_t white = 255, int32_t black = 0, int32_t setting = 0)
{
    std::vector<int16_t> t(256);
    for (int i = 0; i < 256; ++i)
        t[size_t(i)] = int16_t(i);
    BuildChannelCurve(c, t.data(), white, black, setting);
    return t;
}

ChannelAdjust With(int32_t ChannelAdjust::*field, int32_t v, ChannelAdjust c = kIdentity)
{
    c.*field = v;
    return c;
}

struct CurveCase {
    const char* what;
    ChannelAdjust values;
    int32_t white, black, setting;
    std::vector<std::pair<int, int>> entries;  // (input code, expected output)
};

TEST(CurveTables, StepsOnWorkedExamples)
{
    ChannelAdjust knee = kIdentity;
    knee.kneeLevel = 80, knee.kneeSlope = 50;
    ChannelAdjust pedGamma = kIdentity;
    pedGamma.pedestal = -10, pedGamma.gamma = 200;
    ChannelAdjust overflowGain = kIdentity;
    overflowGain.gain = 200, overflowGain.gamma = 1;
    const CurveCase cases[] = {
        {"pedestal 10: offset 25", With(&ChannelAdjust::pedestal, 10), 255, 0, 0,
         {{0, 25}, {100, 125}, {230, 255}, {231, 255}, {255, 255}}},
        {"pedestal -10 at setting 200: offset -27", With(&ChannelAdjust::pedestal, -10), 255, 0, 200,
         {{0, 0}, {27, 0}, {28, 1}, {100, 73}, {255, 228}}},
        {"gain 2", With(&ChannelAdjust::gain, 200), 255, 0, 0, {{0, 0}, {1, 2}, {100, 200}, {127, 254}, {128, 255}}},
        {"gain below black gives black", With(&ChannelAdjust::gain, 50), 255, 16, 0, {{16, 16}, {17, 16}, {33, 16}, {34, 17}}},
        {"gamma 2", With(&ChannelAdjust::gamma, 200), 255, 0, 0, {{0, 0}, {128, 180}, {255, 255}}},
        {"black stretch 2 below 45 IRE (code 114)", With(&ChannelAdjust::blackStretch, 200), 255, 0, 0,
         {{1, 10}, {57, 80}, {100, 106}, {114, 114}, {115, 115}}},
        {"knee 80 IRE slope 0.5", knee, 255, 0, 0, {{204, 204}, {205, 205}, {206, 205}, {207, 206}, {208, 206}, {209, 207}, {255, 230}}},
        // Below the pedestal the gamma sees negative entries: they give the black code, not NaN.
        {"negative entries through gamma", pedGamma, 255, 0, 0, {{0, 0}, {10, 0}, {25, 0}, {26, 15}, {100, 138}, {255, 242}}},
        // (2i/255)^100 * 255 is far beyond int32 from code 150 on: compared before converting.
        {"pow beyond int32 saturates at white", overflowGain, 255, 0, 0, {{100, 0}, {150, 255}, {200, 255}, {255, 255}}},
        // Black setting 50: the 45 IRE point lies below black (S = -25), so the stretch is skipped.
        {"stretch without a positive 45 IRE code", With(&ChannelAdjust::blackStretch, 200), 255, 0, 50,
         {{1, 1}, {57, 57}, {255, 255}}},
    };
    for (const CurveCase& c : cases) {
        const std::vector<int16_t> t = Curve(c.values, c.white, c.black, c.setting);
        for (const auto& e : c.entries)
            EXPECT_EQ(t[size_t(e.first)], e.second) << c.what << ", entry " << e.first;
    }
}

TEST(CurveTables, DefaultsGiveIdentityAndEveryEntryEndsInRange)
{
    const std::vector<int16_t> id = Curve(kIdentity);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(id[size_t(i)], i);
    // Values a record can hold far outside the dialog's ranges: computed wide and saturated
    // (UBSan reports any wrapped arithmetic), with every entry left in 0..255.
    const struct {
        ChannelAdjust values;
        int first, last;  // expected value of entries 0 and 255, -1 = only the range is checked
    } extremes[] = {
        {With(&ChannelAdjust::pedestal, INT_MAX), 255, 255},
        {With(&ChannelAdjust::pedestal, INT_MIN), 0, 0},
        {With(&ChannelAdjust::gain, INT_MAX), 0, 255},
        {With(&ChannelAdjust::gain, INT_MIN), 0, 0},
        {With(&ChannelAdjust::gamma, 0), -1, -1},
        {With(&ChannelAdjust::gamma, INT_MIN), -1, -1},
        {With(&ChannelAdjust::blackStretch, 0), -1, -1},
        {With(&ChannelAdjust::blackStretch, -7), -1, -1},
        {With(&ChannelAdjust::kneeLevel, INT_MIN), 0, 0},
        {With(&ChannelAdjust::kneeSlope, INT_MAX, With(&ChannelAdjust::kneeLevel, 0)), 0, 255},
        {With(&ChannelAdjust::kneeSlope, INT_MIN, With(&ChannelAdjust::kneeLevel, 0)), 0, 0},
    };
    for (const auto& e : extremes) {
        const std::vector<int16_t> t = Curve(e.values);
        for (int i = 0; i < 256; ++i) {
            ASSERT_GE(t[size_t(i)], 0) << i;
            ASSERT_LE(t[size_t(i)], 255) << i;
        }
        if (e.first >= 0) {
            EXPECT_EQ(t[0], e.first);
            EXPECT_EQ(t[255], e.last);
        }
    }
}

// Levels that would index before the table or divide by zero are replaced by 255/0/0 where the
// curve uses them; usable levels are kept.
TEST(CurveTables, UnusableLevelsFallBackToDefaults)
{
    const ChannelAdjust c = With(&ChannelAdjust::pedestal, 10, With(&ChannelAdjust::blackStretch, 150));
    const std::vector<int16_t> standard = Curve(c, 255, 0, 0);
    const struct {
        int32_t white, black, setting;
    } unusable[] = {{255, 255, 0}, {255, 300, 0}, {255, -5, 0}, {100, 100, 0}, {50, 60, 0}, {255, 0, 100}};
    for (const auto& l : unusable) {
        EXPECT_EQ(Curve(c, l.white, l.black, l.setting), standard) << l.white << "/" << l.black << "/" << l.setting;
        const VideoLevels u = UsableLevels(l.white, l.black, l.setting);
        EXPECT_EQ(u.white, 255);
        EXPECT_EQ(u.black, 0);
        EXPECT_EQ(u.blackSetting, 0);
    }
    const VideoLevels kept = UsableLevels(235, 16, 200);
    EXPECT_EQ(kept.white, 235);
    EXPECT_EQ(kept.black, 16);
    EXPECT_EQ(kept.blackSetting, 200);
    EXPECT_NE(Curve(c, 235, 16, 200), standard);
}

TEST(CurveTables, BuildFillsSixTablesAndTheSaturationMix)
{
    AdjustParams p;
    std::memset(&p, 0, sizeof p);
    p.rgb = p.red = p.green = p.blue = p.luma = p.chroma = kIdentity;
    p.red.gain = 200;     // red table: 2i
    p.rgb.pedestal = 10;  // rgb table: i + 25
    p.chroma.gamma = 200;
    for (int i = 0; i < 512; ++i)
        p.satMix[i] = 7;
    p.saturation = 100;
    BuildCurveTables(p, 255, 0, 0);
    EXPECT_EQ(+p.curveTables[kCurveRed][100], 200);
    EXPECT_EQ(+p.curveTables[kCurveRgb][100], 125);
    EXPECT_EQ(+p.curveTables[kCurveGreen][100], 100);
    EXPECT_EQ(+p.curveTables[kCurveChroma][128], 180);
    EXPECT_EQ(+p.curveTables[kCurveLuma][128], 128);
    EXPECT_EQ(+p.satMix[200], 200);
    EXPECT_EQ(+p.satMix[256 + 200], 7) << "saturation 100 leaves the second half alone";

    const struct {
        int32_t saturation;
        int i, first, second;  // satMix[i], satMix[256 + i]
    } mixes[] = {{0, 200, 0, 200}, {200, 200, 400, -200}, {150, 3, 4, -1}, {50, 255, 127, 127}, {800, 255, 2040, -1785}};
    for (const auto& m : mixes) {
        p.saturation = m.saturation;
        BuildCurveTables(p, 255, 0, 0);
        EXPECT_EQ(+p.satMix[m.i], m.first) << m.saturation;
        EXPECT_EQ(+p.satMix[256 + m.i], m.second) << m.saturation;
    }
    p.saturation = INT_MAX;  // saturates at the int16 range
    BuildCurveTables(p, 255, 0, 0);
    EXPECT_EQ(+p.satMix[255], 32767);
    EXPECT_EQ(+p.satMix[256 + 255], -32768);
}

// The identity curve in a 160 x 136 graph (plot area 156 x 132): x0 14, y0 130, one 45-degree
// segment per step, so exactly the 128 points (14 + n, 130 - n) are drawn, in the pen colour.
TEST(CurveGraph, IdentityCurveIsTheDiagonalOfThePlot)
{
    AdjustParams p;
    std::memset(&p, 0, sizeof p);
    InitParams(p);
    const Color16 pen = {0, 65535, 32663};
    SetPenColor(&pen);
    ColorRamp ramp;
    BuildColorRamp(&ramp);
    const uint32_t background = 0x00102030u;
    for (int tab : {0, 4}) {
        Frame graph(160, 136, background);
        PixMapHandle before = SetDrawTarget(nullptr);
        DrawCurvePlot(graph.Handle(), p, tab, 156, 132, ramp);
        EXPECT_EQ(GetDrawTarget(), before) << "the draw target is restored";
        int drawn = 0;
        for (int y = 0; y < 136; ++y)
            for (int x = 0; x < 160; ++x) {
                const bool onCurve = x >= 14 && x <= 141 && x - 14 == 130 - y;
                if (graph.At(x, y) != background) {
                    ++drawn;
                    EXPECT_TRUE(onCurve) << x << "," << y;
                    EXPECT_EQ(graph.At(x, y), 0xFF00FF7Fu) << x << "," << y;
                }
            }
        EXPECT_EQ(drawn, 128) << "tab " << tab;
    }
    Frame untouched(160, 136, background);
    DrawCurvePlot(untouched.Handle(), p, 6, 156, 132, ramp);
    EXPECT_TRUE(untouched == Frame(160, 136, background)) << "a tab outside 0..5 draws nothing";
}

}  // namespace
}  // namespace adjust
