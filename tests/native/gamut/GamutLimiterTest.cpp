// The gamut limiter on few-pixel frames, with values worked out by hand from the limiter's rules
// (limits, chroma of the YIQ or YUV rows, 16.16 scale factors).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "filters/gamut/GamutLimiter.h"
#include "filters/gamut/YiqTables.h"
#include "host/ColorTables.h"
#include "standin/core/Frame.h"
#include "tests/native/support/TestPixelMap.h"

namespace gamut {
namespace {

GamutParams NewRecord(int32_t mcl, int32_t system, int32_t method, uint8_t pedestal)
{
    GamutParams p;
    std::memset(&p, 0, sizeof p);
    InitParams(p);
    p.maxChromaLevel = mcl;
    p.videoSystem = system;
    p.limitMethod = method;
    p.allowPedestal = pedestal;
    p.view.levelsWhite = 255;  // the preferences' default levels
    p.view.levelsBlack = 0;
    p.view.levelsBlackIre = 0;
    return p;
}

TEST(GamutLimits, FromLevelsAndMaxChroma)
{
    struct Case {
        int32_t white, black, blackSetting, mcl, upper, lowerNtsc, lowerPal;
    } cases[] = {
        {255, 0, 0, 110, 280, -50, -63},  {255, 0, 0, 90, 229, -50, -63},   {255, 0, 0, 130, 331, -50, -63},
        {235, 16, 200, 110, 257, -50, -62}, {235, 16, 0, 110, 256, -27, -38},
    };
    for (const Case& c : cases) {
        const GamutLimits n = ComputeLimits(c.mcl, 0, c.white, c.black, c.blackSetting);
        const GamutLimits p = ComputeLimits(c.mcl, 1, c.white, c.black, c.blackSetting);
        EXPECT_TRUE(n.valid && p.valid);
        EXPECT_EQ(n.upper, c.upper) << c.white << "," << c.black << "," << c.blackSetting << " mcl " << c.mcl;
        EXPECT_EQ(p.upper, c.upper);
        EXPECT_EQ(n.lower, c.lowerNtsc);
        EXPECT_EQ(p.lower, c.lowerPal);
    }
    // A black of 100 IRE leaves no range to put the limits in: nothing is limited.
    EXPECT_FALSE(ComputeLimits(110, 0, 255, 0, 100).valid);
    // Stored values far out of range stay finite.
    const GamutLimits huge = ComputeLimits(INT32_MAX, 0, INT32_MAX, INT32_MIN, 0);
    EXPECT_TRUE(huge.valid);
    EXPECT_GT(huge.upper, 0);
}

struct PixelCase {
    const char* what;
    uint8_t r, g, b;
    int32_t system, method;
    uint8_t pedestal;
    int32_t mcl, white, black, blackSetting;
    uint8_t er, eg, eb, changed;
};

// Each case runs through the frame pass (alpha kept) and the sample limiter (changed flag).
void CheckPixel(const PixelCase& c)
{
    SCOPED_TRACE(c.what);
    GamutParams p = NewRecord(c.mcl, c.system, c.method, c.pedestal);
    Frame src(1, 1, 0x5A000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b), dst(1, 1, 0);
    LimitGamutFrame(src.View(), dst.View(), p, nullptr, nullptr, c.white, c.black, c.blackSetting);
    EXPECT_EQ(dst.At(0, 0), 0x5A000000u | (uint32_t(c.er) << 16) | (uint32_t(c.eg) << 8) | c.eb)
        << std::hex << dst.At(0, 0);
    SampleStatistics s{};
    s.sampleColor[1] = c.r, s.sampleColor[2] = c.g, s.sampleColor[3] = c.b;
    ProcessSample(s, p, c.white, c.black, c.blackSetting);
    EXPECT_EQ(s.sampleResult[1], c.er);
    EXPECT_EQ(s.sampleResult[2], c.eg);
    EXPECT_EQ(s.sampleResult[3], c.eb);
    EXPECT_EQ(s.sampleOutOfGamut, c.changed);
}

enum { NTSC = 0, PAL = 1, LUMA = 0, SAT = 1 };

TEST(GamutLimiter, BranchesOfTheLimiter)
{
    const PixelCase cases[] = {
        // In gamut (magenta: high 256, low -46).
        {"grey", 128, 128, 128, NTSC, LUMA, 0, 110, 255, 0, 0, 128, 128, 128, 0},
        {"grey pal sat", 128, 128, 128, PAL, SAT, 0, 110, 255, 0, 0, 128, 128, 128, 0},
        {"magenta", 255, 0, 255, NTSC, SAT, 0, 110, 255, 0, 0, 255, 0, 255, 0},
        {"magenta pal", 255, 0, 255, PAL, LUMA, 0, 110, 255, 0, 0, 255, 0, 255, 0},
        // Yellow: over the upper limit (I 82, Q -79, m 114, high 340; k = 280 x 65536 / 340).
        {"yellow ntsc luma", 255, 255, 0, NTSC, LUMA, 0, 110, 255, 0, 0, 210, 210, 0, 1},
        {"yellow pal luma", 255, 255, 0, PAL, LUMA, 0, 110, 255, 0, 0, 210, 210, 0, 1},
        {"yellow ntsc sat", 255, 255, 0, NTSC, SAT, 0, 110, 255, 0, 0, 238, 241, 119, 1},
        {"yellow pal sat", 255, 255, 0, PAL, SAT, 0, 110, 255, 0, 0, 240, 240, 119, 1},
        // Red: under the lower limit (low -85).
        {"red ntsc luma", 255, 0, 0, NTSC, LUMA, 0, 110, 255, 0, 0, 150, 0, 0, 1},
        {"red ntsc sat", 255, 0, 0, NTSC, SAT, 0, 110, 255, 0, 0, 215, 17, 17, 1},
        {"red pal luma", 255, 0, 0, PAL, LUMA, 0, 110, 255, 0, 0, 189, 0, 0, 1},
        {"red pal sat", 255, 0, 0, PAL, SAT, 0, 110, 255, 0, 0, 230, 11, 11, 1},
        // Pedestal allowance: chroma of the colour less 19, high includes 19; the scaled
        // values are the reduced ones (yellow: I 76, Q -73, m 105, high 350, 236 x k = 189).
        {"dark grey pedestal", 10, 10, 10, NTSC, LUMA, 1, 110, 255, 0, 0, 10, 10, 10, 0},
        {"yellow pedestal luma", 255, 255, 0, NTSC, LUMA, 1, 110, 255, 0, 0, 189, 189, 0, 1},
        {"yellow pedestal sat", 255, 255, 0, NTSC, SAT, 1, 110, 255, 0, 0, 234, 235, 155, 1},
        {"yellow pedestal pal", 255, 255, 0, PAL, LUMA, 1, 110, 255, 0, 0, 188, 188, 0, 1},
        {"red pedestal luma", 255, 0, 0, NTSC, LUMA, 1, 110, 255, 0, 0, 215, 0, 0, 1},
        {"blue pedestal sat", 0, 0, 255, NTSC, SAT, 1, 110, 255, 0, 0, 9, 9, 186, 1},
        {"red pedestal pal", 255, 0, 0, PAL, LUMA, 1, 110, 255, 0, 0, 255, 0, 0, 0},
        // Studio levels 235/16 (upper 256, lower -27 NTSC, -38 PAL).
        {"red studio luma", 255, 0, 0, NTSC, LUMA, 0, 110, 235, 16, 0, 81, 0, 0, 1},
        {"red studio sat", 255, 0, 0, NTSC, SAT, 0, 110, 235, 16, 0, 190, 28, 27, 1},
        {"blue studio pal luma", 0, 0, 255, PAL, LUMA, 0, 110, 235, 16, 0, 0, 0, 114, 1},
        {"yellow studio pal sat", 255, 255, 0, PAL, SAT, 0, 110, 235, 16, 0, 233, 235, 165, 1},
        // Method and system values other than 0 and 1 act as 1.
        {"method 7 is saturation", 255, 255, 0, NTSC, 7, 0, 110, 255, 0, 0, 238, 241, 119, 1},
        {"system 5 is pal", 255, 255, 0, 5, SAT, 0, 110, 255, 0, 0, 240, 240, 119, 1},
        {"system -1 is pal", 255, 0, 0, -1, LUMA, 0, 110, 255, 0, 0, 189, 0, 0, 1},
    };
    for (const PixelCase& c : cases)
        CheckPixel(c);
}

TEST(GamutLimiter, PixelsNoScaleCanCorrect)
{
    const PixelCase cases[] = {
        // Greys with no chroma (m = 0) whose luma alone is past a Max Chroma Level of 90
        // (upper 229): Reduce Saturation has no chroma to take, the pixel stays the grey of its
        // own luma; Reduce Luma scales it to the limit.
        {"grey 240 sat", 240, 240, 240, NTSC, SAT, 0, 90, 255, 0, 0, 240, 240, 240, 1},
        {"grey 245 sat", 245, 245, 245, NTSC, SAT, 0, 90, 255, 0, 0, 245, 245, 245, 1},
        {"grey 251 sat", 251, 251, 251, NTSC, SAT, 0, 97, 255, 0, 0, 251, 251, 251, 1},
        {"grey 252 sat", 252, 252, 252, NTSC, SAT, 0, 95, 255, 0, 0, 252, 252, 252, 1},
        {"pal white sat", 255, 255, 255, PAL, SAT, 0, 90, 255, 0, 0, 255, 255, 255, 1},
        {"pal white sat 110", 255, 255, 255, PAL, SAT, 0, 110, 255, 0, 0, 255, 255, 255, 0},
        {"grey 240 luma", 240, 240, 240, NTSC, LUMA, 0, 90, 255, 0, 0, 229, 229, 229, 1},
        // A lower limit of 0 or more (black 100: upper 270, lower 70): scaling toward black
        // cannot raise luma - chroma, so Reduce Luma leaves the pixel; Reduce Saturation takes
        // chroma down to what the luma allows, never past 0.
        {"black high black luma", 0, 0, 0, NTSC, LUMA, 0, 110, 255, 100, 0, 0, 0, 0, 0},
        {"black high black sat", 0, 0, 0, NTSC, SAT, 0, 110, 255, 100, 0, 0, 0, 0, 0},
        {"red high black luma", 255, 0, 0, NTSC, LUMA, 0, 110, 255, 100, 0, 255, 0, 0, 0},
        {"red high black sat", 255, 0, 0, NTSC, SAT, 0, 110, 255, 100, 0, 82, 74, 73, 1},
        // White equal to black (no range): the limits collapse to the black code; the chroma
        // scale is clamped (never inverted) and the result stays in range.
        {"no range sat", 255, 0, 0, NTSC, SAT, 0, 110, 100, 100, 0, 76, 76, 76, 1},
        // Levels upside down and far apart (white 0, black 100000: upper about -10^6): the
        // scale toward the limit is clamped to 0 rather than inverted.
        {"inverted levels luma", 255, 255, 0, NTSC, LUMA, 0, 110, 0, 100000, 0, 0, 0, 0, 1},
        // A black of 100 IRE: no limits can be computed, the pixel passes.
        {"black setting 100", 255, 255, 0, NTSC, LUMA, 0, 110, 255, 0, 100, 255, 255, 0, 0},
    };
    for (const PixelCase& c : cases)
        CheckPixel(c);
}

TEST(GamutLimiter, LimitsAreStrict)
{
    // Red in NTSC: I 152, Q 54, m 161, Y 76; high 237, low -85. At either limit it stays; one
    // code inside it changes.
    struct Case {
        int32_t upper, lower;
        uint8_t changed;
    } cases[] = {{237, -85, 0}, {236, -85, 1}, {237, -84, 1}};
    for (const Case& c : cases) {
        int16_t r = 255, g = 0, b = 0, y = 76;
        EXPECT_EQ(LimitPixelNtsc(r, g, b, y, GetYiqForwardTable(), GetYiqInverseTable(), GetLumaWeightTable(), c.upper,
                                 c.lower, 1, 0),
                  c.changed)
            << c.upper << " " << c.lower;
    }
    // Yellow at an upper limit of exactly its high (340: white 255, black 3, level 134).
    ASSERT_EQ(ComputeLimits(134, 0, 255, 3, 0).upper, 340);
    CheckPixel({"yellow at upper", 255, 255, 0, NTSC, LUMA, 0, 134, 255, 3, 0, 255, 255, 0, 0});
}

TEST(GamutLimiter, ReduceLumaFailingBothTestsTakesTheLowerCorrection)
{
    // Blue: I -82, Q 80, m 115, Y 29, so high 144 and low -86. A Max Chroma Level of 39 (out of
    // the dialog's range, but a stored record can hold it) gives upper 99 and lower -50, and
    // blue fails both:
    // k = -50 x 65536 / -86 = 38102; 255 x k rounds to 148.
    CheckPixel({"blue both", 0, 0, 255, NTSC, LUMA, 0, 39, 255, 0, 0, 0, 0, 148, 1});
}

// A 1-bit mask block as the dialog keeps it: 40-byte header (width at 4, height at 8), 4 spare
// bytes, rows padded to 16 bits, top row first. Filled with 0xFF so that clearing shows.
std::vector<uint8_t> MaskBlock(int32_t w, int32_t h)
{
    const int32_t rowBytes = ((w + 15) / 16) * 2;
    std::vector<uint8_t> m(size_t(44 + rowBytes * h), 0xFF);
    std::memset(m.data(), 0, 44);
    const int32_t header[3] = {40, w, h};
    std::memcpy(m.data(), header, sizeof header);
    return m;
}

BitmapBuffer* Mask(std::vector<uint8_t>& m) { return reinterpret_cast<BitmapBuffer*>(m.data()); }

uint8_t MaskByte(const std::vector<uint8_t>& m, int32_t row) { return m[size_t(44 + row * 2)]; }

uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }

TEST(GamutLimitFrame, AnalysisMarksAndFigures)
{
    // Top row: grey, yellow (limited to 210, 210, 0), red (limited to 150, 0, 0);
    // bottom row: white (I 0, Q 1: in gamut), black, magenta.
    Frame src(3, 2), dst(3, 2, 0);
    const uint32_t px[2][3] = {{Pixel(128, 128, 128), Pixel(255, 255, 0), Pixel(255, 0, 0)},
                               {Pixel(255, 255, 255), Pixel(0, 0, 0), Pixel(255, 0, 255)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            src.At(x, y) = px[y][x];
    GamutParams p = NewRecord(110, NTSC, LUMA, 0);
    p.zebraEnable = p.gamutWarnEnable = 1;
    p.stats.sampleColor[1] = 255, p.stats.sampleColor[2] = 255, p.stats.sampleColor[3] = 0;
    std::vector<uint8_t> zd = MaskBlock(3, 2), zs = MaskBlock(3, 2), gd = MaskBlock(3, 2), gs = MaskBlock(3, 2);
    uint8_t zebraValid = 7, gamutValid = 7;
    GamutAnalysis a;
    a.zebraMaskDst = Mask(zd), a.zebraMaskSrc = Mask(zs), a.zebraMaskValid = &zebraValid;
    a.zebraType = 0, a.zebraLevel = 100;  // any channel at 255
    a.gamutMaskDst = Mask(gd), a.gamutMaskSrc = Mask(gs), a.gamutMaskValid = &gamutValid;
    RenderHook(p, src.View(), dst.View(), true, &a);

    EXPECT_EQ(dst.At(1, 0), Pixel(210, 210, 0));
    EXPECT_EQ(dst.At(2, 0), Pixel(150, 0, 0));
    EXPECT_EQ(dst.At(0, 1), Pixel(255, 255, 255));
    // The out-of-gamut marks are the changed pixels, in both masks.
    EXPECT_EQ(MaskByte(gd, 0), 0x60);
    EXPECT_EQ(MaskByte(gs, 0), 0x60);
    EXPECT_EQ(MaskByte(gd, 1), 0x00);
    EXPECT_EQ(gamutValid, 1);
    // Zebra: the result marks white and magenta; the source also yellow and red.
    EXPECT_EQ(MaskByte(zd, 0), 0x00);
    EXPECT_EQ(MaskByte(zd, 1), 0xA0);
    EXPECT_EQ(MaskByte(zs, 0), 0x60);
    EXPECT_EQ(MaskByte(zs, 1), 0xA0);
    EXPECT_EQ(zebraValid, 1);
    // Figures of the result, per channel: R 128 210 150 255 0 255, G 128 210 0 255 0 0,
    // B 128 0 0 255 0 255, luma 128 186 45 255 0 105.
    const SampleStatistics& s = p.stats;
    EXPECT_EQ(s.minColor[1] | s.minColor[2] | s.minColor[3], 0);
    EXPECT_EQ(s.maxColor[1] & s.maxColor[2] & s.maxColor[3], 255);
    EXPECT_EQ(s.avgColor[1], 166);
    EXPECT_EQ(s.avgColor[2], 98);
    EXPECT_EQ(s.avgColor[3], 106);
    EXPECT_EQ(s.minIre, 0);
    EXPECT_EQ(s.maxIre, 100);
    EXPECT_EQ(s.avgIre, 46);  // luma 119
    // The sample (yellow) through the limiter.
    EXPECT_EQ(s.sampleResult[1], 210);
    EXPECT_EQ(s.sampleResult[3], 0);
    EXPECT_EQ(s.sampleOutOfGamut, 1);
    EXPECT_EQ(s.sampleIre, 72);  // luma 186
}

TEST(GamutLimitFrame, AnalysisOfAnInGamutFrameLeavesMasksClear)
{
    struct Case {
        int16_t zebraType;
        int32_t zebraLevel;
        uint8_t srcMarks, dstMarks;  // row 0 bits of the 2 x 1 frame grey 100, grey 200
    } cases[] = {
        {0, 100, 0x00, 0x00},  // nothing reaches 255
        {1, 50, 0x40, 0x40},   // luma at or above 127: the 200 grey
        {0, 39, 0xC0, 0xC0},   // threshold 99: both
        {2, 10, 0x00, 0x00},   // other zebra types mark nothing
    };
    for (const Case& c : cases) {
        Frame src(2, 1), dst(2, 1, 0);
        src.At(0, 0) = Pixel(100, 100, 100);
        src.At(1, 0) = Pixel(200, 200, 200);
        GamutParams p = NewRecord(110, PAL, SAT, 0);
        p.zebraEnable = p.gamutWarnEnable = 1;
        std::vector<uint8_t> zd = MaskBlock(2, 1), zs = MaskBlock(2, 1), gd = MaskBlock(2, 1), gs = MaskBlock(2, 1);
        uint8_t zebraValid = 7, gamutValid = 7;
        GamutAnalysis a;
        a.zebraMaskDst = Mask(zd), a.zebraMaskSrc = Mask(zs), a.zebraMaskValid = &zebraValid;
        a.zebraType = c.zebraType, a.zebraLevel = c.zebraLevel;
        a.gamutMaskDst = Mask(gd), a.gamutMaskSrc = Mask(gs), a.gamutMaskValid = &gamutValid;
        RenderHook(p, src.View(), dst.View(), true, &a);
        EXPECT_TRUE(dst == src);
        EXPECT_EQ(gamutValid, 0);
        EXPECT_EQ(MaskByte(gd, 0) | MaskByte(gs, 0) | gd[45] | gs[45], 0);
        EXPECT_EQ(MaskByte(zs, 0), c.srcMarks) << c.zebraType << " " << c.zebraLevel;
        EXPECT_EQ(MaskByte(zd, 0), c.dstMarks);
        EXPECT_EQ(zebraValid, c.srcMarks != 0 ? 1 : 0);
    }
}

TEST(GamutLimitFrame, HostRenderAndEmptyFrames)
{
    // A host render neither marks nor fills the statistics, even with a dialog's masks given.
    Frame src(1, 1, Pixel(255, 255, 0)), dst(1, 1, 0);
    GamutParams p = NewRecord(110, NTSC, LUMA, 0);
    p.zebraEnable = p.gamutWarnEnable = 1;
    const GamutParams before = p;
    std::vector<uint8_t> gd = MaskBlock(1, 1), gs = MaskBlock(1, 1);
    uint8_t gamutValid = 7;
    GamutAnalysis a;
    a.gamutMaskDst = Mask(gd), a.gamutMaskSrc = Mask(gs), a.gamutMaskValid = &gamutValid;
    RenderHook(p, src.View(), dst.View(), false, &a);
    EXPECT_EQ(dst.At(0, 0), Pixel(210, 210, 0));
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    EXPECT_EQ(gamutValid, 7);
    EXPECT_EQ(MaskByte(gd, 0), 0xFF);

    // A frame of no pixels gives zero figures.
    Frame none(0, 0);
    std::memset(&p.stats, 0x55, sizeof p.stats);
    LimitGamutFrame(none.View(), none.View(), p, nullptr, &p.stats, 255, 0, 0);
    EXPECT_EQ(p.stats.avgColor[1] | p.stats.minColor[2] | p.stats.maxColor[3], 0);
    EXPECT_EQ(p.stats.minIre | p.stats.maxIre | p.stats.avgIre, 0);
}

TEST(GamutLimitFrame, EachMapWithItsOwnStrideOverTheSmallerSize)
{
    // A destination with wider rows and one more row than the source: the top-left 2 x 2
    // is limited, the rest of the destination is left alone.
    Frame src(2, 2, Pixel(255, 255, 0));
    Frame dst(3, 3, 0x12345678u);
    GamutParams p = NewRecord(110, NTSC, LUMA, 0);
    LimitGamutFrame(src.View(), dst.View(), p, nullptr, nullptr, 255, 0, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst.At(x, y), x < 2 && y < 2 ? Pixel(210, 210, 0) : 0x12345678u) << x << "," << y;
}

// Pictures for the vector kernels, each a width and its pixels, top row first.
struct Picture {
    const char* what;
    int32_t width;
    std::vector<uint32_t> px;
};

// Colours within one code of a limit (the Reduce Luma limiter of the system and pedestal
// allowance tells which side each is on): each colour that stays at limit L but changes at L - 1
// (upper) or L + 1 (lower), and those neighbours' own colours one code away.
std::vector<uint32_t> ColoursAtTheLimits(std::mt19937& rng, int32_t upper, int32_t lower)
{
    std::vector<uint32_t> px;
    auto changes = [](uint32_t v, int32_t system, uint8_t pedestal, int32_t up, int32_t lo) {
        int16_t r = int16_t((v >> 16) & 0xFF), g = int16_t((v >> 8) & 0xFF), b = int16_t(v & 0xFF);
        const uint8_t* lt = GetLumaWeightTable();
        int16_t y = int16_t(lt[r] + lt[256 + g] + lt[512 + b]);
        return system == 0 ? LimitPixelNtsc(r, g, b, y, GetYiqForwardTable(), GetYiqInverseTable(), lt, up, lo, 0,
                                            pedestal)
                           : LimitPixelPal(r, g, b, y, GetChromaTermTable(), GetYuvToRgbTable(), lt, up, lo, 0,
                                           pedestal);
    };
    const int32_t far = 1 << 20;
    for (int32_t system = 0; system < 2; ++system)
        for (uint8_t pedestal = 0; pedestal < 2; ++pedestal)
            for (int32_t tries = 0; tries < 40000; ++tries) {
                const uint32_t v = uint32_t(rng());
                const bool atUpper = !changes(v, system, pedestal, upper, -far) && changes(v, system, pedestal, upper - 1, -far);
                const bool atLower = !changes(v, system, pedestal, far, lower) && changes(v, system, pedestal, far, lower + 1);
                if (atUpper || atLower)
                    px.insert(px.end(), {v, v + 1, v - 1, v + 0x100, v + 0x10000});
            }
    return px;
}

std::vector<Picture> KernelPictures()
{
    std::mt19937 rng(20261227);
    std::vector<Picture> out;
    {
        Picture p{"random colours", 67, std::vector<uint32_t>(67 * 23)};
        for (uint32_t& v : p.px)
            v = uint32_t(rng());
        out.push_back(p);
    }
    {
        // Channel values 8k and 8k + 7 in every combination: the whole colour cube's corners.
        std::vector<uint32_t> values;
        for (uint32_t k = 0; k < 32; ++k)
            values.insert(values.end(), {8 * k, 8 * k + 7});
        Picture p{"cube corners", 1024, {}};
        for (uint32_t r : values)
            for (uint32_t g : values)
                for (uint32_t b : values)
                    p.px.push_back((uint32_t(rng()) & 0xFF000000u) | (r << 16) | (g << 8) | b);
        out.push_back(p);
    }
    {
        // A photograph's kind of picture: smooth shading of saturated colours with noise of
        // -8..7 on every channel, at an odd width.
        Picture p{"photo-like", 317, {}};
        for (int32_t y = 0; y < 61; ++y)
            for (int32_t x = 0; x < 317; ++x) {
                auto channel = [&](double phase) {
                    const double smooth = 128 + 127 * std::sin(x * 0.031 + phase) * std::cos(y * 0.047 - phase);
                    return uint32_t(std::clamp(int32_t(smooth) + int32_t(rng() % 16) - 8, 0, 255));
                };
                p.px.push_back(0xFF000000u | (channel(0) << 16) | (channel(2.1) << 8) | channel(4.2));
            }
        out.push_back(p);
    }
    {
        // Runs of one colour of random length, crossing the vectors and the rows.
        Picture p{"runs", 61, {}};
        while (p.px.size() < size_t(61 * 41)) {
            const uint32_t v = uint32_t(rng());
            p.px.insert(p.px.end(), 1 + rng() % 11, v);
        }
        p.px.resize(size_t(61 * 41));
        out.push_back(p);
    }
    {
        Picture p{"test clip", 203, {}};
        const Frame clip = MakeTestFrame(203, 97, 5);
        for (int32_t y = 0; y < clip.Height(); ++y)
            for (int32_t x = 0; x < clip.Width(); ++x)
                p.px.push_back(clip.At(x, y));
        out.push_back(p);
    }
    {
        // The usual limits (white 255, black 0, Max Chroma Level 100): upper 255, lower -50
        // (NTSC) and -63 (PAL).
        Picture p{"at the limits", 101, ColoursAtTheLimits(rng, 255, -50)};
        const std::vector<uint32_t> pal = ColoursAtTheLimits(rng, 255, -63);
        p.px.insert(p.px.end(), pal.begin(), pal.end());
        p.px.resize(p.px.size() / 101 * 101);
        out.push_back(p);
    }
    for (int32_t w = 1; w <= 9; ++w) {
        // Narrow rows: no whole vector, or one with a few pixels left over.
        Picture p{"narrow", w, std::vector<uint32_t>(size_t(w) * 3)};
        for (uint32_t& v : p.px)
            v = uint32_t(rng());
        out.push_back(p);
    }
    return out;
}

// Every vector code of this processor against the plain loop, in both modes, over every limiter
// form, levels that give the usual limits, limits at the edges of the code range and none at
// all. Sources and destinations have rows of their own strides; one run limits in place.
TEST(GamutLimitFrame, VectorKernelsMatchThePlainLoop)
{
    struct Levels {
        int32_t mcl, white, black, blackSetting;
    } levels[] = {
        {110, 255, 0, 0}, {100, 255, 0, 0}, {90, 255, 0, 0},    {130, 255, 0, 0}, {100, 235, 16, 200},
        {110, 235, 16, 0}, {0, 255, 0, 0},  {100000, 255, 0, 0}, {-500, 255, 0, 0}, {110, 40, 40, 0},
        {110, 255, 200, 0}, {100000, 41, 40, 0}, {110, 0, 100000, 0}, {39, 255, 0, 0},
        {110, 255, 0, 100},  // no limits at all
    };
    std::vector<VectorCode> codes;
    for (const VectorCode code : {VectorCode::kSse2, VectorCode::kAvx2})
        if (VectorCodeAvailable(code))
            codes.push_back(code);
    ASSERT_FALSE(codes.empty());
    if (!VectorCodeAvailable(VectorCode::kAvx2))
        std::printf("note: no AVX2 here, its kernels are not tested\n");

    const std::vector<Picture> pictures = KernelPictures();
    std::vector<TestPixelMap> sources;
    for (const Picture& pic : pictures) {
        const int32_t h = int32_t(pic.px.size()) / pic.width;
        sources.emplace_back(pic.width, h, 0, MapMargins{3});
        for (int32_t y = 0; y < h; ++y)
            std::memcpy(sources.back().View().Row(y), &pic.px[size_t(y) * pic.width], size_t(pic.width) * 4);
    }
    // The analysis pass's masks, statistics and the destination, filled the same way for each run.
    struct Analysed {
        std::vector<uint8_t> masks[4];
        uint8_t zebraValid = 7, gamutValid = 7;
        SampleStatistics stats{};
        std::vector<uint32_t> words;
        bool operator==(const Analysed& o) const
        {
            return masks[0] == o.masks[0] && masks[1] == o.masks[1] && masks[2] == o.masks[2] &&
                   masks[3] == o.masks[3] && zebraValid == o.zebraValid && gamutValid == o.gamutValid &&
                   std::memcmp(&stats, &o.stats, sizeof stats) == 0 && words == o.words;
        }
    };
    auto analyse = [](VectorCode code, const PixelMap& src, GamutParams p, const Levels& l) {
        Analysed out;
        for (std::vector<uint8_t>& m : out.masks)
            m = MaskBlock(src.width, src.height);
        GamutAnalysis a;
        a.zebraMaskDst = Mask(out.masks[0]), a.zebraMaskSrc = Mask(out.masks[1]), a.zebraMaskValid = &out.zebraValid;
        a.gamutMaskDst = Mask(out.masks[2]), a.gamutMaskSrc = Mask(out.masks[3]), a.gamutMaskValid = &out.gamutValid;
        a.zebraType = 1, a.zebraLevel = 80;
        p.zebraEnable = p.gamutWarnEnable = 1;
        p.stats.sampleColor[1] = 250, p.stats.sampleColor[2] = 20, p.stats.sampleColor[3] = 200;
        TestPixelMap dst(src.width, src.height, 0xDEADBEEFu, {1});
        out.stats = p.stats;
        LimitGamutFrameUsing(code, src, dst.View(), p, &a, &out.stats, l.white, l.black, l.blackSetting);
        out.words = dst.Words();
        return out;
    };

    for (const Levels& l : levels) {
        for (int32_t form = 0; form < 8; ++form) {
            const GamutParams p = NewRecord(l.mcl, form & 1, (form >> 2) & 1, uint8_t((form >> 1) & 1));
            for (size_t f = 0; f < sources.size(); ++f) {
                const PixelMap src = sources[f].View();
                TestPixelMap want(src.width, src.height, 0xDEADBEEFu, {1});
                LimitGamutFramePlain(src, want.View(), p, l.white, l.black, l.blackSetting);
                // The cube's corners in the plain pass only (the analysis adds nothing per colour).
                const bool analysis = std::strcmp(pictures[f].what, "cube corners") != 0;
                const Analysed wantAnalysed = analysis ? analyse(VectorCode::kPlainLoop, src, p, l) : Analysed{};
                for (const VectorCode code : codes) {
                    SCOPED_TRACE(::testing::Message() << pictures[f].what << " " << src.width << "x" << src.height
                                                      << ", mcl " << l.mcl << ", levels " << l.white << "/" << l.black
                                                      << "/" << l.blackSetting << ", form " << form << ", code "
                                                      << int(code));
                    TestPixelMap got(src.width, src.height, 0xDEADBEEFu, {1});
                    LimitGamutFrameUsing(code, src, got.View(), p, nullptr, nullptr, l.white, l.black, l.blackSetting);
                    ASSERT_EQ(got.Words(), want.Words());
                    if (analysis) {
                        ASSERT_TRUE(analyse(code, src, p, l) == wantAnalysed);
                    }
                }
            }
        }
    }

    // In place, both modes: the destination is the source.
    const GamutParams p = NewRecord(100, NTSC, SAT, 0);
    const PixelMap photo = sources[2].View();
    TestPixelMap want(photo.width, photo.height, 0, MapMargins{3});
    LimitGamutFramePlain(photo, want.View(), p, 255, 0, 0);
    for (const VectorCode code : codes) {
        for (const bool analysis : {false, true}) {
            TestPixelMap frame(photo.width, photo.height, 0, MapMargins{3});
            for (int32_t y = 0; y < photo.height; ++y)
                std::memcpy(frame.View().Row(y), photo.Row(y), size_t(photo.width) * 4);
            SampleStatistics stats{};
            LimitGamutFrameUsing(code, frame.View(), frame.View(), p, nullptr, analysis ? &stats : nullptr, 255, 0, 0);
            EXPECT_EQ(frame.Words(), want.Words()) << int(code) << " " << analysis;
        }
    }
}

}  // namespace
}  // namespace gamut
