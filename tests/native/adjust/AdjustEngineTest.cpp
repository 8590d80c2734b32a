// The adjustment engine: pixels worked out by hand, the fast loops against the step-by-step
// reference, the analysis statistics, the mask bits and their row order, and the sample.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "filters/adjust/AdjustEngine.h"
#include "filters/adjust/CurveTables.h"
#include "standin/core/Frame.h"

namespace adjust {
namespace {

AdjustParams Record(void (*edit)(AdjustParams&) = nullptr)
{
    AdjustParams p;
    std::memset(&p, 0, sizeof p);
    InitParams(p);
    if (edit != nullptr)
        edit(p);
    BuildCurveTables(p, 255, 0, 0);
    SnapshotAdjustParams(p);
    return p;
}

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 0xFF) { return a << 24 | r << 16 | g << 8 | b; }

uint32_t AdjustOne(const AdjustParams& p, uint32_t pixel)
{
    Frame src(1, 1, pixel), dst(1, 1, 0);
    AdjustFrame(src.View(), dst.View(), p, nullptr, 255, 0, 0);
    return dst.At(0, 0);
}

// Records that take every combination of the pixel steps, each its own kernel.
void (*const kStepSettings[])(AdjustParams&) = {
    nullptr,
    [](AdjustParams& p) { p.rgb.gamma = 140, p.blue.pedestal = -20, p.green.kneeLevel = 80; },
    [](AdjustParams& p) { p.luma.gain = 130; },
    [](AdjustParams& p) { p.chroma.gain = 160, p.chroma.pedestal = 5; },
    [](AdjustParams& p) { p.hue = -1234; },
    [](AdjustParams& p) { p.saturation = 310; },
    // The remaining combinations of steps, each its own kernel.
    [](AdjustParams& p) { p.luma.gamma = 120, p.hue = 700; },
    [](AdjustParams& p) { p.chroma.gain = 60, p.hue = -2900; },
    [](AdjustParams& p) { p.luma.pedestal = -8, p.saturation = 40; },
    [](AdjustParams& p) { p.chroma.kneeLevel = 80, p.chroma.kneeSlope = 20, p.saturation = 250; },
    [](AdjustParams& p) { p.hue = 1800, p.saturation = 0; },
    [](AdjustParams& p) { p.luma.gain = 90, p.hue = 37, p.saturation = 800; },
    [](AdjustParams& p) {  // busy: every step
        p.rgb.gamma = 80, p.red.gain = 120, p.luma.blackStretch = 150, p.chroma.gain = 140, p.hue = 250,
        p.saturation = 130;
    },
    // A saturation whose truncated products are no floor of one straight line (0.3 x 10 lands just
    // under 3), which the vector loops take in their other 16-bit form.
    [](AdjustParams& p) { p.saturation = 30, p.hue = 450; },
    [](AdjustParams& p) {  // the speed table's busy settings
        p.rgb.gamma = 130, p.rgb.kneeLevel = 90, p.rgb.kneeSlope = 50, p.red.gain = 110, p.blue.pedestal = -4,
        p.luma.blackStretch = 140, p.chroma.gain = 125, p.saturation = 140, p.hue = 150;
    },
};

// Expected values follow the pixel steps by hand with the colour tables' rows.
TEST(AdjustEngine, OnePixelCases)
{
    const struct {
        const char* what;
        void (*edit)(AdjustParams&);
        uint32_t in, out;
    } cases[] = {
        {"defaults copy, alpha included", nullptr, Rgb(0x12, 0x34, 0x56, 0x80), Rgb(0x12, 0x34, 0x56, 0x80)},
        {"channel curve on the fast path", [](AdjustParams& p) { p.red.gain = 200; }, Rgb(100, 100, 100, 7),
         Rgb(200, 100, 100, 7)},
        {"saturation 0: grey of the luma", [](AdjustParams& p) { p.saturation = 0; }, Rgb(255, 0, 0), Rgb(76, 76, 76)},
        // Y 59, satMix[256 + 59] = -59: (200 - 59, 100 - 59, 0 - 59)
        {"saturation 200", [](AdjustParams& p) { p.saturation = 200; }, Rgb(100, 50, 0), Rgb(141, 41, 0)},
        // satMix[100] = 150, satMix[256 + 59] = trunc(-29.5) = -29
        {"saturation 150, two truncations", [](AdjustParams& p) { p.saturation = 150; }, Rgb(100, 50, 0), Rgb(121, 46, 0)},
        // theta 0: rebuilt from Y 3 and U = V = 0
        {"hue 3600 rebuilds a grey", [](AdjustParams& p) { p.hue = 3600; }, Rgb(4, 4, 4), Rgb(3, 3, 3)},
        // Y 95, U -21, V 92: U' = trunc(cos * -21) - trunc(sin * 92) = 0 + 91, V' = 20 + 0
        {"hue 90 degrees", [](AdjustParams& p) { p.hue = 900; }, Rgb(200, 50, 50), Rgb(118, 47, 255)},
        {"hue -45 degrees", [](AdjustParams& p) { p.hue = -450; }, Rgb(40, 160, 90), Rgb(53, 133, 191)},
        // Y 76, U -37 -> chroma[84] = 168 -> -73, V 157 -> chroma[253] = 255 -> 157
        {"chroma gain 2", [](AdjustParams& p) { p.chroma.gain = 200; }, Rgb(255, 0, 0), Rgb(255, 14, 0)},
        {"chroma gain 2, bluish", [](AdjustParams& p) { p.chroma.gain = 200; }, Rgb(30, 120, 200), Rgb(0, 139, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdjustOne(Record(c.edit), c.in), c.out) << c.what;
}

// Random frames plus the corners of the colour cube, source and destination with different row
// padding: the fast loops (identity copy, channel tables, fused tables, colour cache, steps fixed
// per record) give the reference's bytes, in place too, and the analysis mode the plain mode's.
TEST(AdjustEngine, FastLoopsMatchTheReference)
{
    const int w = 61, h = 10;
    std::mt19937 rng(12345);
    std::vector<uint32_t> srcStore(size_t((w + 3) * h)), dstStore(size_t((w + 9) * h)), refStore(dstStore.size()),
        anaStore(dstStore.size());
    // Random colours, then rows from a small palette with random alpha, so that the fast loops'
    // colour cache is both missed and hit (and its slots reused by other colours), then runs of
    // one pixel value of 1 to 8 pixels, some of them one colour with two alphas.
    const uint32_t palette[] = {uint32_t(rng()), uint32_t(rng()), uint32_t(rng()), uint32_t(rng()), uint32_t(rng())};
    const size_t third = srcStore.size() / 3;
    for (size_t i = 0; i < 2 * third; ++i)
        srcStore[i] = i < third ? uint32_t(rng()) : (palette[rng() % 5] & 0x00FFFFFFu) | uint32_t(rng() << 24);
    for (size_t i = 2 * third; i < srcStore.size();) {
        const uint32_t pixel = palette[rng() % 5] ^ (rng() % 2 == 0 ? 0u : 0x80000000u);
        for (size_t run = 1 + rng() % 8; run > 0 && i < srcStore.size(); --run)
            srcStore[i++] = pixel;
    }
    const uint32_t corners[] = {Rgb(0, 0, 0), Rgb(255, 255, 255), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255),
                                Rgb(255, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 255)};
    std::memcpy(srcStore.data(), corners, sizeof corners);
    // The top picture row, which the loops take first through the colour cache: pixel values
    // that could pass for an empty cache slot.
    const uint32_t emptyLooking[] = {0x00000000u, 0x00000001u, 0xFFFFFFFFu, 0x00000000u, 0xFFFFFFFFu};
    std::memcpy(&srcStore[size_t((h - 1) * (w + 3))], emptyLooking, sizeof emptyLooking);
    auto map = [h](std::vector<uint32_t>& store, int stride) {
        PixelMap m;
        m.width = w, m.height = h, m.rowBytes = stride * 4;
        m.pixels = reinterpret_cast<uint8_t*>(store.data());
        return m;
    };
    const PixelMap src = map(srcStore, w + 3), dst = map(dstStore, w + 9), ref = map(refStore, w + 9),
                   ana = map(anaStore, w + 9);
    for (size_t k = 0; k < sizeof kStepSettings / sizeof kStepSettings[0]; ++k) {
        const AdjustParams p = Record(kStepSettings[k]);
        AdjustFrame(src, dst, p, nullptr, 255, 0, 0);
        AdjustFrameReference(src, ref, p);
        SampleStatistics stats{};
        AdjustAnalysis a;
        a.stats = &stats;
        AdjustFrame(src, ana, p, &a, 255, 0, 0);
        // In place: every loop reads a pixel before it writes it.
        std::vector<uint32_t> sameStore = srcStore;
        const PixelMap same = map(sameStore, w + 3);
        AdjustFrame(same, same, p, nullptr, 255, 0, 0);
        for (int y = 0; y < h; ++y) {
            ASSERT_EQ(std::memcmp(dst.Row(y), ref.Row(y), size_t(w) * 4), 0) << "settings " << k << " row " << y;
            ASSERT_EQ(std::memcmp(ana.Row(y), ref.Row(y), size_t(w) * 4), 0) << "settings " << k << " row " << y;
            ASSERT_EQ(std::memcmp(same.Row(y), ref.Row(y), size_t(w) * 4), 0) << "settings " << k << " row " << y;
        }
        // The frame's statistics from whichever loop ran equal those gathered pixel by pixel
        // (one-pixel frames): the extremes of the colours and of the luma's IRE, the average
        // colour from the reference's bytes.
        int32_t lo[4] = {256, 256, 256, 256}, hi[4] = {-1, -1, -1, -1};
        uint32_t sum[3] = {0, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Frame one(1, 1, src.Row(y)[x]), oneOut(1, 1);
                SampleStatistics single{};
                AdjustAnalysis oneA;
                oneA.stats = &single;
                AdjustFrame(one.View(), oneOut.View(), p, &oneA, 255, 0, 0);
                const int32_t v[4] = {single.minColor[1], single.minColor[2], single.minColor[3], single.minIre};
                for (int c = 0; c < 4; ++c)
                    lo[c] = v[c] < lo[c] ? v[c] : lo[c], hi[c] = v[c] > hi[c] ? v[c] : hi[c];
                const uint32_t out = ref.Row(y)[x];
                sum[0] += (out >> 16) & 0xFF, sum[1] += (out >> 8) & 0xFF, sum[2] += out & 0xFF;
            }
        const int32_t got[][4] = {{stats.minColor[1], stats.minColor[2], stats.minColor[3], stats.minIre},
                                  {stats.maxColor[1], stats.maxColor[2], stats.maxColor[3], stats.maxIre}};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(got[0][c], lo[c]) << "settings " << k << " minimum " << c;
            EXPECT_EQ(got[1][c], hi[c]) << "settings " << k << " maximum " << c;
        }
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(stats.avgColor[1 + c], sum[c] / uint32_t(w * h)) << "settings " << k << " average " << c;
    }
}

// A stored record's tables can hold anything; the engine reads them limited to 0..255.
TEST(AdjustEngine, OutOfRangeStoredTablesAreReadLimited)
{
    AdjustParams p = Record();
    p.curveTables[kCurveRed][10] = 30000;
    p.curveTables[kCurveRgb][255] = 300;
    p.curveTables[kCurveGreen][10] = -5;
    p.curveTables[kCurveLuma][0] = 1;  // not the identity: the full steps run
    EXPECT_EQ(AdjustOne(p, Rgb(10, 10, 10)) & 0x00FF0000u, 0x00FF0000u);
}

TEST(AdjustEngine, StatisticsOfSmallFrames)
{
    const AdjustParams p = Record();
    // Lumas 0, 255, 59, 18: average code 83 = 32 IRE.
    Frame src(2, 2), dst(2, 2);
    src.At(0, 0) = Rgb(0, 0, 0), src.At(1, 0) = Rgb(255, 255, 255);
    src.At(0, 1) = Rgb(100, 50, 0), src.At(1, 1) = Rgb(10, 20, 30);
    SampleStatistics st{};
    AdjustAnalysis a;
    a.stats = &st;
    AdjustFrame(src.View(), dst.View(), p, &a, 255, 0, 0);
    const uint8_t expected[][4] = {{0, 0, 0, 0}, {0, 255, 255, 255}, {0, 91, 81, 71}};
    EXPECT_EQ(std::memcmp(st.minColor + 1, expected[0] + 1, 3), 0);
    EXPECT_EQ(std::memcmp(st.maxColor + 1, expected[1] + 1, 3), 0);
    EXPECT_EQ(std::memcmp(st.avgColor + 1, expected[2] + 1, 3), 0);
    EXPECT_EQ(+st.minIre, 0);
    EXPECT_EQ(+st.maxIre, 100);
    EXPECT_EQ(+st.avgIre, 32);

    // One pixel: the three colour slots hold its processed colour.
    const AdjustParams sat = Record([](AdjustParams& q) { q.saturation = 200; });
    Frame one(1, 1, Rgb(100, 50, 0)), oneOut(1, 1);
    AdjustFrame(one.View(), oneOut.View(), sat, &a, 255, 0, 0);
    for (const uint8_t* slot : {st.minColor, st.maxColor, st.avgColor}) {
        EXPECT_EQ(slot[1], 141);
        EXPECT_EQ(slot[2], 41);
        EXPECT_EQ(slot[3], 0);
    }
    EXPECT_EQ(+st.minIre, 23);  // Y1 59

    // No pixels: zero figures, no division.
    std::memset(&st, 0x5A, sizeof st);
    Frame empty(0, 0), emptyOut(0, 0);
    AdjustFrame(empty.View(), emptyOut.View(), p, &a, 255, 0, 0);
    EXPECT_EQ(+st.minColor[1] | st.maxColor[2] | st.avgColor[3], 0);
    EXPECT_EQ(+st.minIre | st.maxIre | st.avgIre, 0);
}

// A mask block as the dialog makes it: header, 4 spare bytes, rows of 16-bit multiples.
std::vector<uint8_t> NewMask(int32_t w, int32_t h)
{
    std::vector<uint8_t> m(sizeof(BitmapBuffer) + size_t(BitmapRowBytes(1, w) * h), 0xEE);
    BitmapHeader header{};
    header.size = 40, header.width = w, header.height = h, header.planes = 1, header.bitCount = 1;
    std::memcpy(m.data(), &header, sizeof header);
    return m;
}

MaskBuffer View(std::vector<uint8_t>& m) { return MaskBuffer{reinterpret_cast<BitmapBuffer*>(m.data()), int32_t(m.size())}; }

TEST(AdjustEngine, ZebraMarksByLumaWithTopRowFirst)
{
    // 10 x 2: rows of 2 bytes. Type 1 at 95 % marks luma >= 242.
    Frame src(10, 2, Rgb(0, 0, 0)), dst(10, 2);
    src.At(9, 0) = Rgb(242, 242, 242);  // luma 242: marked
    src.At(8, 0) = Rgb(230, 247, 240);  // luma 241: not marked
    src.At(0, 1) = Rgb(255, 255, 255);  // bottom stored row: last mask row
    src.At(1, 1) = Rgb(200, 200, 200);  // source 200, result 255 with the gain below
    std::vector<uint8_t> zd = NewMask(10, 2), zs = NewMask(10, 2);
    uint8_t found = 9;
    AdjustAnalysis a;
    a.zebraEnable = true, a.zebraDst = View(zd), a.zebraSrc = View(zs), a.zebraFound = &found;
    a.zebraType = 1, a.zebraLevel = 95;
    const AdjustParams p = Record([](AdjustParams& q) { q.rgb.gain = 130; });
    AdjustFrame(src.View(), dst.View(), p, &a, 255, 0, 0);
    EXPECT_EQ(found, 1);
    // Result: (9,0) and (8,0) both reach 255 with the gain; (0,1) and (1,1) too.
    const uint8_t resultRows[] = {0x00, 0xC0, 0xC0, 0x00};
    const uint8_t sourceRows[] = {0x00, 0x40, 0x80, 0x00};
    EXPECT_EQ(std::memcmp(zd.data() + 44, resultRows, 4), 0);
    EXPECT_EQ(std::memcmp(zs.data() + 44, sourceRows, 4), 0);

    // Type 0 marks any channel at the threshold; other types mark nothing.
    Frame one(1, 1, Rgb(0, 242, 0)), oneOut(1, 1);
    std::vector<uint8_t> d1 = NewMask(1, 1), s1 = NewMask(1, 1);
    a.zebraDst = View(d1), a.zebraSrc = View(s1);
    for (const auto& t : {std::make_pair(int16_t(0), 0x80), std::make_pair(int16_t(1), 0x00), std::make_pair(int16_t(2), 0x00)}) {
        a.zebraType = t.first;
        AdjustFrame(one.View(), oneOut.View(), Record(), &a, 255, 0, 0);
        EXPECT_EQ(d1[44], t.second) << "type " << t.first;
        EXPECT_EQ(s1[44], t.second) << "type " << t.first;
    }
}

TEST(AdjustEngine, GamutMarksAndMasksTooSmallToUse)
{
    // Pure blue reaches below -25 IRE (Y 29, C^2 12997 > 92^2); white and black have no chroma.
    Frame src(3, 1), dst(3, 1);
    src.At(0, 0) = Rgb(0, 0, 255), src.At(1, 0) = Rgb(255, 255, 255), src.At(2, 0) = Rgb(0, 0, 0);
    std::vector<uint8_t> gd = NewMask(3, 1), gs = NewMask(3, 1);
    uint8_t found = 0;
    AdjustAnalysis a;
    a.gamutEnable = true, a.gamutDst = View(gd), a.gamutSrc = View(gs), a.gamutFound = &found, a.gamutLevel = 120;
    AdjustFrame(src.View(), dst.View(), Record(), &a, 255, 0, 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(gd[44], 0x80);
    EXPECT_EQ(gs[44], 0x80);

    // A mask of a smaller frame, or a block shorter than its header says, is not written.
    std::vector<uint8_t> small = NewMask(2, 1), shortBlock = NewMask(3, 1);
    shortBlock.resize(45);
    for (auto* pair : {&small, &shortBlock}) {
        std::vector<uint8_t> other = NewMask(3, 1);
        const std::vector<uint8_t> before = *pair, otherBefore = other;
        a.gamutDst = View(*pair), a.gamutSrc = View(other);
        found = 7;
        AdjustFrame(src.View(), dst.View(), Record(), &a, 255, 0, 0);
        EXPECT_EQ(*pair, before);
        EXPECT_EQ(other, otherBefore);
        EXPECT_EQ(found, 0);
    }
}

// Levels without an IRE scale reach the readouts, the gamut test and the sample as given (the
// conversions are defined for them); only the curve builder replaces them. Pure blue, Y 29:
// 11 IRE and out of gamut at 255/0/0.
TEST(AdjustEngine, AnalysisUsesTheLevelsAsGiven)
{
    const struct {
        int32_t white, black, setting;
        int8_t ire;      // every IRE readout of the frame and of the sample
        uint8_t marked;  // gamut mark of the result, found byte, sample out of gamut
    } cases[] = {
        {255, 0, 100, 100, 0},  // black at 100 IRE: every code is 100 IRE, nothing out of gamut
        {100, 100, 0, 0, 1},    // white at black: every code is the black level's 0 IRE
        {255, 0, 0, 11, 1},
    };
    for (const auto& c : cases) {
        Frame src(1, 1, Rgb(0, 0, 255)), dst(1, 1);
        std::vector<uint8_t> gd = NewMask(1, 1), gs = NewMask(1, 1);
        uint8_t found = 9;
        SampleStatistics st{};
        st.sampleColor[3] = 255;
        AdjustAnalysis a;
        a.gamutEnable = true, a.gamutDst = View(gd), a.gamutSrc = View(gs), a.gamutFound = &found;
        a.gamutLevel = 120, a.stats = &st;
        AdjustFrame(src.View(), dst.View(), Record(), &a, c.white, c.black, c.setting);
        const int8_t ires[] = {st.minIre, st.maxIre, st.avgIre, st.sampleIre};
        for (int8_t ire : ires)
            EXPECT_EQ(+ire, +c.ire) << c.white << "/" << c.black << "/" << c.setting;
        EXPECT_EQ(gd[44], c.marked ? 0x80 : 0x00) << c.setting;
        EXPECT_EQ(+found, +c.marked) << c.setting;
        EXPECT_EQ(+st.sampleOutOfGamut, +c.marked) << c.setting;
    }
}

// The sample runs the rotation and saturation in floating point, one truncation each, so it can
// differ by a code from the same pixel in the frame (121, 46, 0 at saturation 150).
TEST(AdjustEngine, SampleInFloatingPoint)
{
    const struct {
        void (*edit)(AdjustParams&);
        uint8_t in[3], out[3];
        int8_t ire;
        uint8_t outOfGamut;
    } cases[] = {
        {[](AdjustParams& p) { p.saturation = 150; }, {100, 50, 0}, {120, 45, 0}, 24, 0},
        {nullptr, {0, 0, 255}, {0, 0, 255}, 11, 1},
        {[](AdjustParams& p) { p.hue = 3600; }, {4, 4, 4}, {3, 3, 3}, 1, 0},
    };
    for (const auto& c : cases) {
        SampleStatistics st{};
        std::memcpy(st.sampleColor + 1, c.in, 3);
        ProcessSample(st, Record(c.edit), 120, 255, 0, 0);
        EXPECT_EQ(+st.sampleResult[1], c.out[0]);
        EXPECT_EQ(+st.sampleResult[2], c.out[1]);
        EXPECT_EQ(+st.sampleResult[3], c.out[2]);
        EXPECT_EQ(+st.sampleIre, c.ire);
        EXPECT_EQ(+st.sampleOutOfGamut, c.outOfGamut);
    }
}

}  // namespace
}  // namespace adjust

namespace adjust {
namespace {

// Frames the colour cache rarely helps with: random colours, and a photograph's kind of picture
// (smooth shading with sensor noise on every channel of every pixel); `flatStart` columns at the
// left of a row are one grey instead, for spans that begin with hits and go on with misses.
std::vector<uint32_t> NoisyPicture(int32_t w, int32_t h, uint32_t seed, bool photographic, int32_t flatStart = 0)
{
    std::mt19937 rng(seed);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p = uint32_t(rng());
            if (photographic) {
                const int32_t base[3] = {40 + 180 * x / w, 30 + 200 * y / h, 230 - 190 * (x + y) / (w + h)};
                p = 0xFF000000u;
                for (int32_t c = 0; c < 3; ++c) {
                    const int32_t v = base[c] + int32_t(rng() % 41) - 20;
                    p |= uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << (8 * c);
                }
            }
            pixels[size_t(y) * size_t(w) + size_t(x)] = x < flatStart ? 0xFF808080u : p;
        }
    return pixels;
}

struct CodeRun {
    std::vector<uint32_t> out;
    std::vector<uint8_t> zebraDst, zebraSrc, gamutDst, gamutSrc;
    uint8_t zebraFound = 0, gamutFound = 0;
    SampleStatistics stats{};
};

// The analysis settings of a run: zebra level (percent), gamut level (IRE) and the levels.
struct AnalysisLevels {
    int32_t zebraLevel = 80, gamutLevel = 110, white = 235, black = 16, blackSetting = 1;
};

CodeRun RunCode(VectorCode code, std::vector<uint32_t> in, int32_t w, int32_t h, const AdjustParams& p, bool analyse,
                int16_t zebraType, const AnalysisLevels& lv = AnalysisLevels())
{
    CodeRun r;
    r.out.assign(in.size(), 0x12345678u);
    auto map = [w, h](std::vector<uint32_t>& store) {
        PixelMap m;
        m.width = w, m.height = h, m.rowBytes = w * 4;
        m.pixels = reinterpret_cast<uint8_t*>(store.data());
        return m;
    };
    AdjustAnalysis a;
    if (analyse) {
        r.zebraDst = r.zebraSrc = r.gamutDst = r.gamutSrc = NewMask(w, h);
        a.zebraEnable = a.gamutEnable = true;
        a.zebraDst = View(r.zebraDst), a.zebraSrc = View(r.zebraSrc), a.zebraFound = &r.zebraFound;
        a.gamutDst = View(r.gamutDst), a.gamutSrc = View(r.gamutSrc), a.gamutFound = &r.gamutFound;
        a.zebraType = zebraType, a.zebraLevel = lv.zebraLevel, a.gamutLevel = lv.gamutLevel;
        r.stats.sampleColor[1] = 200, r.stats.sampleColor[2] = 40, r.stats.sampleColor[3] = 90;
        a.stats = &r.stats;
    }
    AdjustFrameUsing(code, map(in), map(r.out), p, analyse ? &a : nullptr, lv.white, lv.black, lv.blackSetting);
    return r;
}

// The masks, found flags and statistics of a run equal the reference run's.
void ExpectSameAnalysis(const CodeRun& got, const CodeRun& ref, const std::string& what)
{
    EXPECT_EQ(got.zebraDst, ref.zebraDst) << what;
    EXPECT_EQ(got.zebraSrc, ref.zebraSrc) << what;
    EXPECT_EQ(got.gamutDst, ref.gamutDst) << what;
    EXPECT_EQ(got.gamutSrc, ref.gamutSrc) << what;
    EXPECT_EQ(got.zebraFound, ref.zebraFound) << what;
    EXPECT_EQ(got.gamutFound, ref.gamutFound) << what;
    EXPECT_EQ(std::memcmp(&got.stats, &ref.stats, sizeof got.stats), 0) << what;
}

TEST(AdjustEngine, EveryCodeGivesThePlainLoopsBytes)
{
    const int32_t w = 203, h = 7;  // rows that end between groups of eight
    const VectorCode codes[] = {VectorCode::kSse2, VectorCode::kAvx2, VectorCode::kFastest};
    const size_t count = sizeof kStepSettings / sizeof kStepSettings[0];
    for (size_t k = 0; k <= count + 3; ++k) {
        // Then: a stored saturation table that is no straight line (no arithmetic form of it),
        // one of steep straight lines whose two terms overflow int16 together, a chroma curve
        // one entry off its straight line (which the loops must not take as the line), and a
        // steep chroma gain (four times, clamped at 255 from entry 64 on).
        AdjustParams p = Record(kStepSettings[k < count ? k : count - 1]);
        if (k == count)
            p.satMix[7] = int16_t(p.satMix[7] + 3), p.satMix[200] = -9;
        if (k == count + 1)
            for (int32_t i = 0; i < 256; ++i)
                p.satMix[i] = p.satMix[256 + i] = int16_t(120 * i);
        if (k == count + 2)
            p.curveTables[kCurveChroma][100] = int16_t(p.curveTables[kCurveChroma][100] + 1);
        if (k == count + 3)
            p = Record([](AdjustParams& q) { q.chroma.gain = 400, q.hue = 300; });
        for (const bool photographic : {false, true})
            for (const bool analyse : {false, true}) {
                const int16_t zebraType = int16_t(k % 2);
                const std::vector<uint32_t> in =
                    NoisyPicture(w, h, uint32_t(k * 7 + photographic), photographic, photographic ? 0 : 48);
                const CodeRun ref = RunCode(VectorCode::kPlainLoop, in, w, h, p, analyse, zebraType);
                for (const VectorCode code : codes) {
                    if (!VectorCodeAvailable(code))
                        continue;
                    const CodeRun got = RunCode(code, in, w, h, p, analyse, zebraType);
                    const std::string what = "settings " + std::to_string(k) + " code " + std::to_string(int(code)) +
                                             (photographic ? " photographic" : " random") +
                                             (analyse ? " analysis" : " plain");
                    ASSERT_EQ(got.out, ref.out) << what;
                    ExpectSameAnalysis(got, ref, what);
                }
            }
    }
}

// The analysis at the ends of its settings: zebra levels whose threshold is at or below 0 (every
// pixel) or above 255 (none), both zebra types, gamut limits that mark nearly everything or
// nothing, black at 100 IRE (no range at all) and levels whose limit codes fall far outside 0..255.
TEST(AdjustEngine, AnalysisEdgesGiveThePlainLoopsMarks)
{
    const int32_t w = 97, h = 5;
    const AnalysisLevels cases[] = {
        {0, 110, 235, 16, 1},   {-30, 110, 235, 16, 1}, {100, 110, 235, 16, 1}, {101, 110, 235, 16, 1},
        {500, 60, 255, 0, 0},   {80, 200, 255, 0, 0},   {80, 0, 255, 0, 0},     {80, 110, 255, 0, 100},
        {80, 110, 200, 150, 7}, {80, 110, 30, 20, 99},
    };
    const AdjustParams p = Record(kStepSettings[sizeof kStepSettings / sizeof kStepSettings[0] - 1]);
    const std::vector<uint32_t> in = NoisyPicture(w, h, 77, true);
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k)
        for (const int16_t zebraType : {int16_t(0), int16_t(1)}) {
            const CodeRun ref = RunCode(VectorCode::kPlainLoop, in, w, h, p, true, zebraType, cases[k]);
            for (const VectorCode code : {VectorCode::kSse2, VectorCode::kAvx2}) {
                if (!VectorCodeAvailable(code))
                    continue;
                const CodeRun got = RunCode(code, in, w, h, p, true, zebraType, cases[k]);
                const std::string what = "case " + std::to_string(k) + " zebra type " + std::to_string(zebraType) +
                                         " code " + std::to_string(int(code));
                EXPECT_EQ(got.out, ref.out) << what;
                ExpectSameAnalysis(got, ref, what);
            }
        }
}

}  // namespace
}  // namespace adjust

namespace adjust {
namespace {

// Rows that start with distinct colours (so that they skip the colour cache) and then hold one
// colour over several whole groups of 32 pixels, one group with another alpha: the vector loop
// takes a group equal to the one before from that group's results, never in place.
TEST(AdjustEngine, RepeatedGroupsGiveThePlainLoopsBytes)
{
    const int32_t w = 300, h = 4;
    std::mt19937 rng(99);
    std::vector<uint32_t> in(size_t(w) * h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t p = uint32_t(rng());
            if (x >= 40 && x < 240)
                p = x >= 160 && x < 192 && y == 1 ? 0x7F506070u : 0xFF506070u;
            in[size_t(y) * w + size_t(x)] = p;
        }
    const AdjustParams p = Record(kStepSettings[sizeof kStepSettings / sizeof kStepSettings[0] - 1]);
    const CodeRun ref = RunCode(VectorCode::kPlainLoop, in, w, h, p, false, 1);
    for (const VectorCode code : {VectorCode::kSse2, VectorCode::kAvx2}) {
        if (!VectorCodeAvailable(code))
            continue;
        EXPECT_EQ(RunCode(code, in, w, h, p, false, 1).out, ref.out) << int(code);
        EXPECT_EQ(RunCode(code, in, w, h, p, true, 1).out, ref.out) << int(code);
        std::vector<uint32_t> same = in;  // in place
        PixelMap m;
        m.width = w, m.height = h, m.rowBytes = w * 4, m.pixels = reinterpret_cast<uint8_t*>(same.data());
        AdjustFrameUsing(code, m, m, p, nullptr, 235, 16, 1);
        EXPECT_EQ(same, ref.out) << int(code);
    }
}

// Calls at the same time with different records: one takes the tables kept from call to call,
// the other builds its own, and each gets its own record's bytes.
TEST(AdjustEngine, CallsAtOnceEachGetTheirRecordsBytes)
{
    const int32_t w = 257, h = 40;
    const std::vector<uint32_t> in = NoisyPicture(w, h, 5, true);
    const size_t last = sizeof kStepSettings / sizeof kStepSettings[0] - 1;
    const AdjustParams records[2] = {Record(kStepSettings[last]), Record(kStepSettings[last - 2])};
    const std::vector<uint32_t> expected[2] = {RunCode(VectorCode::kPlainLoop, in, w, h, records[0], false, 0).out,
                                               RunCode(VectorCode::kPlainLoop, in, w, h, records[1], false, 0).out};
    ASSERT_NE(expected[0], expected[1]);
    int32_t wrong[2] = {0, 0};
    auto render = [&](int32_t k) {
        for (int32_t i = 0; i < 100; ++i)
            wrong[k] += RunCode(VectorCode::kFastest, in, w, h, records[k], i % 4 == 0, 0).out != expected[k];
    };
    std::thread other(render, 1);
    render(0);
    other.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
}

}  // namespace
}  // namespace adjust
