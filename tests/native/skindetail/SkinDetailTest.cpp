// The skin detail record and pass: the hue window's edges, the tight and loose saturation bands,
// inverted selection, the mix weights, the preview form, and the blur's use at the frame's edges
// and with maps of different sizes and strides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "filters/skindetail/SkinDetailFrame.h"
#include "filters/skindetail/SaturationTable.h"
#include "filters/skindetail/SkinDetailParams.h"
#include "host/ColorTables.h"
#include "standin/core/Frame.h"
#include "tests/native/support/TestAllocator.h"
#include "tests/native/gamut/RecordFixture.h"

namespace skindetail {
namespace {

using recordtest::NewBytes;
using recordtest::Read;
using recordtest::RecordTest;

SkinDetailParams NewRecord() { return NewRecordOf<SkinDetailParams>(kSkinDetailLayout); }

uint32_t Pixel(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF)
{
    return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

TEST_F(RecordTest, NewSkinDetailRecord)
{
    const SkinDetailParams p = NewRecord();
    EXPECT_EQ(+p.version, 259);
    EXPECT_EQ(+p.width, 40);
    EXPECT_EQ(+p.lowerSatThreshold, 10);
    EXPECT_EQ(+p.upperSatThreshold, 70);
    EXPECT_EQ(+p.detail, 50);
    EXPECT_EQ(+p.centerAngle, -1230);
    EXPECT_EQ(p.wfmEnable + p.vsEnable, 2);
    EXPECT_EQ(p.previewSelection | p.sampleEnable | p.invertSelection | p.view.splitHorizontal, 0);
    EXPECT_EQ(p.stats.sampleX & p.stats.sampleY, -1);
    EXPECT_EQ(p.view.previewRect.left & p.view.wfmRect.left & p.view.vsRect.left, -1);
}

TEST(SkinDetailRecord, ResetChangesOnlyTheFilterSettings)
{
    SkinDetailParams p;
    std::memset(&p, 0xAA, sizeof p);
    SetDefaults(p);
    std::vector<uint8_t> b(sizeof p);
    std::memcpy(b.data(), &p, sizeof p);
    // width, thresholds, spare, detail (bytes 4-23), centerAngle (74-77), invertSelection (148).
    for (size_t at = 0; at < b.size(); ++at) {
        const bool setting = (at >= 4 && at < 24) || (at >= 74 && at < 78) || at == 148;
        if (!setting) {
            EXPECT_EQ(b[at], 0xAA) << "byte " << at;
        }
    }
    EXPECT_EQ(+p.centerAngle, -1230);
    EXPECT_EQ(p.invertSelection, 0);
}

TEST_F(RecordTest, SkinDetailUpgrades)
{
    recordtest::CheckUpgrades(
        mem, *this,
        {{"skin 257", &kSkinDetailLayout, 257, 82,
          {{82, 255}, {86, 0}, {90, 0}, {94, -1}, {110, -1}, {126, -1}}, {142, 143, 144, 145, 146, 147, 148}},
         {"skin 258", &kSkinDetailLayout, 258, 94, {{94, -1}, {110, -1}, {126, -1}},
          {142, 143, 144, 145, 146, 147, 148}}});
}

TEST_F(RecordTest, SkinRenderClearsPreviewSelectionInTheBlock)
{
    std::vector<uint8_t> b = NewBytes(kSkinDetailLayout);
    b[68] = 1;  // previewSelection
    MemHandle h = Store(b);
    Frame src = MakeTestFrame(16, 8, 0), dst(16, 8, 0), ref(16, 8, 0);
    EXPECT_EQ(RenderClip(mem, h, src.View(), dst.View()), 0);
    EXPECT_EQ(Bytes(h)[68], 0);
    // An ungreyed render: the same as the record without the flag.
    b[68] = 0;
    SkinDetailParams p;
    std::memcpy(&p, b.data(), sizeof p);
    RenderHook(p, src.View(), ref.View(), false);
    EXPECT_TRUE(dst == ref);

    // A block too short to hold the flag is not written past.
    std::vector<uint8_t> shortBlock(40, 0);
    const int32_t ver = 259;
    std::memcpy(shortBlock.data(), &ver, 4);
    MemHandle s = Store(shortBlock);
    EXPECT_EQ(RenderClip(mem, s, src.View(), dst.View()), 0);
    EXPECT_EQ(mem.getHandleSize(s), 40);
}

TEST(SkinWindow, FromTheRecord)
{
    // Default: centre 123 degrees, width 40: hues 103..143 degrees; J 11, H 64, Jl 9, Hl 70.
    SkinDetailParams p = NewRecord();
    SkinWindow w = MakeSkinWindow(p);
    EXPECT_EQ(w.lo, 103 * 1144);
    EXPECT_EQ(w.hi, 143 * 1144);
    EXPECT_FALSE(w.wraps);
    EXPECT_EQ(w.tight[0], 11);
    EXPECT_EQ(w.tight[1], 64);
    EXPECT_EQ(w.loose[0], 9);
    EXPECT_EQ(w.loose[1], 70);
    // Centre 350 degrees wraps: 330 degrees up past one turn to about 10 (370 x 1144 less a
    // turn: 360 degrees count 411840, a turn 411774).
    p.centerAngle = -3500;
    w = MakeSkinWindow(p);
    EXPECT_TRUE(w.wraps);
    EXPECT_EQ(w.lo, 330 * 1144);
    EXPECT_EQ(w.hi, 370 * 1144 - kTurn);
    // Centre 10 degrees: 350..30 degrees; a centre beyond one turn counts its remainder.
    p.centerAngle = -100 - 3600 * 3;
    w = MakeSkinWindow(p);
    EXPECT_TRUE(w.wraps);
    EXPECT_EQ(w.lo, -10 * 1144 + kTurn);
    EXPECT_EQ(w.hi, 30 * 1144);
    // The most negative stored angle does not overflow its negation.
    p.centerAngle = INT32_MIN;
    w = MakeSkinWindow(p);
    EXPECT_GE(w.hi, 0);
}

TEST(SkinWindow, EdgesOfTheHueAndTheBands)
{
    const SkinWindow w = MakeSkinWindow(NewRecord());
    struct Case {
        int64_t hue, saturation;
        bool mixed;
    } cases[] = {
        {103 * 1144, 30, false},      // the lower hue edge is excluded
        {103 * 1144 + 1, 30, true},
        {143 * 1144 - 1, 30, true},
        {143 * 1144, 30, false},      // and so is the upper one
        {120 * 1144, 9, false},       // below J and not above Jl
        {120 * 1144, 10, true},       // loose band: Jl < 10
        {120 * 1144, 11, true},       // tight band from J
        {120 * 1144, 64, true},
        {120 * 1144, 69, true},       // loose band below Hl
        {120 * 1144, 70, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMixed(w, c.hue, c.saturation), c.mixed) << c.hue << " " << c.saturation;
    SkinDetailParams p = NewRecord();
    p.invertSelection = 3;  // any non-zero value inverts
    const SkinWindow inv = MakeSkinWindow(p);
    for (const Case& c : cases)
        EXPECT_EQ(IsMixed(inv, c.hue, c.saturation), !c.mixed);
    // Width 0: nothing is selected, inverted everything is mixed.
    p.width = 0;
    EXPECT_TRUE(IsMixed(MakeSkinWindow(p), 123 * 1144, 30));
    p.invertSelection = 0;
    EXPECT_FALSE(IsMixed(MakeSkinWindow(p), 123 * 1144, 30));
    // A wrapped window: 330..10 degrees.
    p = NewRecord();
    p.centerAngle = -3500;
    const SkinWindow wrap = MakeSkinWindow(p);
    EXPECT_TRUE(IsMixed(wrap, 359 * 1144, 30));
    EXPECT_TRUE(IsMixed(wrap, 0, 30));
    EXPECT_TRUE(IsMixed(wrap, wrap.hi - 1, 30));
    EXPECT_FALSE(IsMixed(wrap, wrap.hi, 30));
    EXPECT_FALSE(IsMixed(wrap, 330 * 1144, 30));
    EXPECT_TRUE(IsMixed(wrap, 330 * 1144 + 1, 30));
    EXPECT_FALSE(IsMixed(wrap, 180 * 1144, 30));
}

TEST(SkinWindow, HueOfChroma)
{
    // Every chroma pair the tables give has the same hue in both builds (their atan2 may differ
    // in the last bit; the truncated 16.16 hue must not): a hash over the hues of U -111..111 by
    // V -157..157, U outer, the hand-checked ones below among them.
    uint32_t hash = 2166136261u;
    for (int32_t u = -111; u <= 111; ++u)
        for (int32_t v = -157; v <= 157; ++v)
            hash = (hash ^ uint32_t(HueOf(u, v))) * 16777619u;
    EXPECT_EQ(hash, 804304946u);

    EXPECT_EQ(HueOf(0, 0), 0);  // a neutral pixel
    EXPECT_EQ(HueOf(10, 0), 0);
    EXPECT_EQ(HueOf(0, 10), int32_t(std::atan2(10.0, 0.0) * 65536.0));  // 102943
    EXPECT_EQ(HueOf(0, -10), kTurn - 102943);
    EXPECT_EQ(HueOf(-10, -1), kTurn + int32_t(std::atan2(-1.0, -10.0) * 65536.0));
}

// A skin tone (220, 160, 130): U -21, V 40 (hue 118 degrees), saturation round(0.713 x 45.2) = 32:
// inside the default window. Blue (0, 0, 255) is outside.
const uint32_t kSkin = Pixel(220, 160, 130, 0x40);
const uint32_t kBlue = Pixel(0, 0, 255, 0x80);

TEST(SkinDetailFrame, TheSkinToneIsSelected)
{
    const uint8_t* t = GetChromaTermTable();
    const int32_t u = -t[220] - t[256 + 160] + t[512 + 130], v = t[768 + 220] - t[1024 + 160] - t[1280 + 130];
    EXPECT_EQ(u, -21);
    EXPECT_EQ(v, 40);
    const int32_t hue = HueOf(u, v);
    EXPECT_GT(hue, 103 * 1144);
    EXPECT_LT(hue, 143 * 1144);
    EXPECT_EQ(GetSaturationTable()[21 * 256 + 40], 32);
    EXPECT_TRUE(IsMixed(MakeSkinWindow(NewRecord()), hue, 32));
}

TEST(SkinDetailFrame, MixWithTheBlurInBothForms)
{
    // A 5 x 1 row: skin, skin, blue, skin, skin. The 5x5 box blur of the middle pixel (columns
    // and rows padded with the end pixels) is the row's average: R (4 x 220) / 5 = 176,
    // G 128, B (4 x 130 + 255) / 5 = 155. At x = 0 the window reads 220, 220, 220, 220, 0:
    // R 176 too, by the padding.
    Frame src(5, 1);
    const uint32_t row[5] = {kSkin, kSkin, kBlue, kSkin, kSkin};
    for (int x = 0; x < 5; ++x)
        src.At(x, 0) = row[x];
    struct Case {
        bool preview;
        int32_t detail;
        uint32_t skin0;  // output at x = 0
        uint32_t blue;   // output at x = 2 (never mixed)
    } cases[] = {
        // Render form, detail 50: half and half: R (176 + 220) / 2 = 198, G (128 + 160) / 2 = 144,
        // B (155 + 130) / 2 = 142.5 -> 142; alpha the source's.
        {false, 50, Pixel(198, 144, 142, 0x40), kBlue},
        // Preview form: a quarter blur: R 176 x 0.25 + 220 x 0.75 = 209, G 152, B 136.25 -> 136.
        {true, 50, Pixel(209, 152, 136, 0x40), kBlue},
        // Detail 0: the blur alone.
        {false, 0, Pixel(176, 128, 155, 0x40), kBlue},
        // Detail 100 and above: the source, whatever the destination held.
        {false, 100, kSkin, kBlue},
        {false, 250, kSkin, kBlue},
        {true, 101, kSkin, kBlue},
        // A stored detail far below the slider's range extrapolates and is held to 0..255.
        {false, INT32_MIN, Pixel(0, 0, 255, 0x40), kBlue},  // B blur 155 > source 130
    };
    for (const Case& c : cases) {
        Frame dst(5, 1, 0x7F7F7F7Fu);  // stale content
        SkinDetailParams p = NewRecord();
        p.detail = c.detail;
        SampleStatistics stats{};
        SkinDetailFrame(src.View(), dst.View(), p, c.preview ? &stats : nullptr, 255, 0, 0);
        EXPECT_EQ(dst.At(0, 0), c.skin0) << std::hex << dst.At(0, 0) << " detail " << std::dec << c.detail;
        EXPECT_EQ(dst.At(2, 0), c.blue);
    }
}

TEST(SkinDetailFrame, PreviewGreysAndFigures)
{
    // Skin and blue, with Preview Selection: blue is shown as its luma (29), but the figures
    // count its source colour; the luma figures are always the source's (skin: 66 + 94 + 15).
    Frame src(2, 1), dst(2, 1, 0);
    src.At(0, 0) = kSkin;
    src.At(1, 0) = kBlue;
    SkinDetailParams p = NewRecord();
    p.previewSelection = 1;
    p.detail = 100;  // no blur: the mixed skin pixel stays the source
    p.stats.sampleColor[1] = 220, p.stats.sampleColor[2] = 160, p.stats.sampleColor[3] = 130;
    RenderHook(p, src.View(), dst.View(), true);
    EXPECT_EQ(dst.At(0, 0), kSkin);
    EXPECT_EQ(dst.At(1, 0), Pixel(29, 29, 29, 0x80));
    const SampleStatistics& s = p.stats;
    EXPECT_EQ(s.minColor[1], 0);
    EXPECT_EQ(s.maxColor[1], 220);
    EXPECT_EQ(s.maxColor[3], 255);
    EXPECT_EQ(s.avgColor[1], 110);
    EXPECT_EQ(s.avgColor[2], 80);
    EXPECT_EQ(s.avgColor[3], 192);
    EXPECT_EQ(s.minIre, 11);   // luma 29
    EXPECT_EQ(s.maxIre, 68);   // luma 175
    EXPECT_EQ(s.avgIre, 40);   // luma 102
    // The sample: the picked colour itself, its IRE from the levels.
    EXPECT_EQ(std::memcmp(s.sampleResult, s.sampleColor, 4), 0);
    EXPECT_EQ(s.sampleIre, 68);
    ProcessSample(p.stats, p, 235, 16, 0);
    EXPECT_EQ(p.stats.sampleIre, 72);  // (175 - 16) x 100 / 219

    // With Preview Selection off the unmixed pixels are the source.
    p.previewSelection = 0;
    RenderHook(p, src.View(), dst.View(), true);
    EXPECT_EQ(dst.At(1, 0), kBlue);
    // A host render never greys and clears the flag in the record it is given.
    p.previewSelection = 1;
    RenderHook(p, src.View(), dst.View(), false);
    EXPECT_EQ(dst.At(1, 0), kBlue);
    EXPECT_EQ(p.previewSelection, 0);

    // A frame of no pixels gives zero figures.
    Frame none(0, 0);
    std::memset(&p.stats, 0x55, sizeof p.stats);
    SkinDetailFrame(none.View(), none.View(), p, &p.stats, 255, 0, 0);
    EXPECT_EQ(p.stats.avgColor[1] | p.stats.minColor[2] | p.stats.maxColor[3], 0);
    EXPECT_EQ(p.stats.minIre | p.stats.maxIre | p.stats.avgIre, 0);
}

// A frame of random pixels with a share of skin tones, so that both sides of the window occur.
Frame RandomFrame(int32_t w, int32_t h, uint32_t seed)
{
    std::mt19937 rng(seed);
    Frame f(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t r = rng();
            f.At(x, y) = (r % 3 == 0) ? (kSkin ^ (rng() & 0x0F1F1F1Fu)) : r;
        }
    return f;
}

TEST(SkinDetailFrame, FrameEqualsThePixelByPixelReference)
{
    struct Case {
        int32_t w, h, detail, centerAngle, width;
        uint8_t invert, previewSelection;
        bool preview;
    } cases[] = {
        {37, 23, 50, -1230, 40, 0, 0, false}, {64, 9, 0, -3500, 40, 1, 1, true},
        {1, 1, 30, -100, 359, 0, 1, true},    {1200, 3, 75, 900, 90, 0, 0, false},
        {5, 1100, 20, -1230, 40, 1, 0, true},
        // Render form at mix weights of every kind: none (100 and above: no blur), odd
        // hundredths, and weights outside 0..1 that the clamp holds.
        {33, 17, 100, -1230, 90, 0, 0, false}, {33, 17, 250, -1230, 90, 1, 0, false},
        {40, 12, 33, -1230, 120, 0, 0, false}, {40, 12, 99, -1230, 120, 1, 0, false},
        {40, 12, -150, -1230, 120, 0, 0, false}, {40, 12, -150, -1230, 120, 0, 0, true},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        const Frame src = RandomFrame(c.w, c.h, seed++);
        SkinDetailParams p = NewRecord();
        p.detail = c.detail, p.centerAngle = c.centerAngle, p.width = c.width;
        p.invertSelection = c.invert, p.previewSelection = c.previewSelection;
        Frame fast(c.w, c.h, 0), ref(c.w, c.h, 0);
        SampleStatistics a{}, b{};
        SkinDetailFrame(src.View(), fast.View(), p, c.preview ? &a : nullptr, 255, 0, 0);
        SkinDetailFrameReference(src.View(), ref.View(), p, c.preview ? &b : nullptr, 255, 0, 0);
        EXPECT_TRUE(fast == ref) << c.w << "x" << c.h;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    }
}

TEST(SkinDetailFrame, BlurInPlaceAndMapsOfOtherSizes)
{
    // A destination wider, taller and with another stride than the source: the smaller size is
    // filtered, each map walked with its own stride, the rest of the destination left alone.
    // The same frame filtered into a destination of its own size is the reference.
    const Frame src = RandomFrame(9, 7, 42);
    SkinDetailParams p = NewRecord();
    p.detail = 0;
    Frame same(9, 7, 0), big(12, 10, 0x01020304u);
    SkinDetailFrame(src.View(), same.View(), p, nullptr, 255, 0, 0);
    SkinDetailFrame(src.View(), big.View(), p, nullptr, 255, 0, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(big.At(x, y), x < 9 && y < 7 ? same.At(x, y) : 0x01020304u) << x << "," << y;
    // A smaller destination takes the top-left part of the source.
    Frame small(4, 3, 0), cut(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            cut.At(x, y) = src.At(x, y);
    Frame cutOut(4, 3, 0);
    SkinDetailFrame(src.View(), small.View(), p, nullptr, 255, 0, 0);
    SkinDetailFrame(cut.View(), cutOut.View(), p, nullptr, 255, 0, 0);
    EXPECT_TRUE(small == cutOut);
    // A line longer than 1000 pixels is blurred like a short one: a 1500 x 1 frame of a skin
    // pixel at each end of a blue run mixes the end pixels with their padded window.
    Frame wide(1500, 1, kBlue), wideOut(1500, 1, 0);
    wide.At(0, 0) = wide.At(1499, 0) = kSkin;
    p.detail = 50;
    SkinDetailFrame(wide.View(), wideOut.View(), p, nullptr, 255, 0, 0);
    // Window of x = 0: skin x 3 (padding and itself), blue x 2: R 132, G 96, B 180; mixed half
    // and half with the skin: R 176, G 128, B 155.
    EXPECT_EQ(wideOut.At(0, 0), Pixel(176, 128, 155, 0x40));
    EXPECT_EQ(wideOut.At(1499, 0), Pixel(176, 128, 155, 0x40));
    EXPECT_EQ(wideOut.At(700, 0), kBlue);
}

// When the blur's line buffers cannot be had (for both passes, or for the columns after the rows
// have run), each mixed pixel is mixed with itself: at detail 50
// (weights of one half, exact in binary) the frame comes out as the source, and every block taken
// is given back.
TEST(SkinDetailFrame, RefusedBuffersMixThePixelsWithThemselves)
{
    const Frame src = MakeTestFrame(40, 30, 2);
    SkinDetailParams p = NewRecord();
    p.detail = 50;
    p.width = 90;
    for (int32_t refusedFrom : {0, 1}) {
        TestAllocator allocator(refusedFrom);
        Frame dst(40, 30, 0);
        SkinDetailFrame(src.View(), dst.View(), p, nullptr, 255, 0, 0);
        EXPECT_TRUE(dst == src) << refusedFrom;
        EXPECT_EQ(allocator.Live(), 0);
        EXPECT_GT(allocator.Requests(), refusedFrom);
    }
    Frame blurred(40, 30, 0);
    SkinDetailFrame(src.View(), blurred.View(), p, nullptr, 255, 0, 0);
    EXPECT_FALSE(blurred == src) << "the frame has skin tones to mix";
}

TEST(SkinDetailFrame, SameBytesInBothBuilds)
{
    // The test clip's frame 2 at 160 x 120: colour bars (rows 0-47), a grey ramp (48-59), then the
    // textured skin patch (columns 0-52), the fine detail (53-105) and the dark noise, with the
    // yellow square (250, 200, 30) at columns 66-85, rows 80-99. Detail 20, window 60 degrees
    // around the default centre, which takes the skin tones and the square's yellow.
    const Frame src = MakeTestFrame(160, 120, 2);
    SkinDetailParams p = NewRecord();
    p.detail = 20;
    p.width = 60;
    p.previewSelection = 1;
    auto inSquare = [](int32_t x, int32_t y) { return x >= 66 && x <= 85 && y >= 80 && y <= 99; };
    auto inSkin = [](int32_t x, int32_t y) { return x <= 52 && y >= 60; };
    struct Case {
        bool preview;
        // A hash of every output pixel, the same natively and under Wine. The render: the skin
        // patch mixed toward its 5 x 5 blur at full strength, the square's two-pixel rim mixed with
        // the colours around it (its flat inside blurs to itself), everything else the source.
        // The preview: the same mix at half strength, every pixel outside the window grey.
        uint32_t hash;
    } cases[] = {{false, 489900467u}, {true, 1873358507u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preview ? "preview" : "render");
        Frame dst(160, 120, 0);
        SkinDetailParams q = p;
        SkinDetailFrame(src.View(), dst.View(), q, c.preview ? &q.stats : nullptr, 255, 0, 0);
        int32_t changedSkin = 0;
        for (int32_t y = 0; y < 120; ++y)
            for (int32_t x = 0; x < 160; ++x) {
                const uint32_t a = src.At(x, y), b = dst.At(x, y);
                if (inSkin(x, y)) {
                    changedSkin += a != b;
                } else if (inSquare(x, y)) {
                    const bool rim = x < 68 || x > 83 || y < 82 || y > 97;
                    ASSERT_EQ(a != b, rim) << x << "," << y;
                } else if (c.preview) {
                    ASSERT_TRUE((b >> 16 & 0xFF) == (b >> 8 & 0xFF) && (b >> 8 & 0xFF) == (b & 0xFF)) << x << "," << y;
                } else {
                    ASSERT_EQ(a, b) << x << "," << y;
                }
            }
        EXPECT_GT(changedSkin, 2900) << "of the patch's 3180 pixels";
        uint32_t hash = 2166136261u;
        for (uint32_t px : dst.Stored())
            hash = (hash ^ px) * 16777619u;
        EXPECT_EQ(hash, c.hash);
    }
}

}  // namespace
}  // namespace skindetail
