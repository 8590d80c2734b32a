// The sharpen and soften engines on short hand-checkable rows: the mixes, the level threshold,
// the kernels of the four ranges, the channel choices and the nothing-to-do copies.
#include <gtest/gtest.h>

#include <vector>

#include "filters/shared/MixKernel.h"
#include "filters/sharpen/SharpenFrame.h"
#include "filters/soften/SoftenFrame.h"
#include "tests/native/support/CommonAreaCheck.h"
#include "tests/native/support/TestAllocator.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

uint32_t Grey(int v, uint32_t alpha = 0xFF) { return alpha << 24 | uint32_t(v) * 0x010101u; }

TestPixelMap Row(const std::vector<uint32_t>& pixels)
{
    TestPixelMap f(int32_t(pixels.size()), 1);
    for (size_t x = 0; x < pixels.size(); ++x)
        f.At(int32_t(x), 0) = pixels[x];
    return f;
}

std::vector<uint32_t> Pixels(const TestPixelMap& f)
{
    std::vector<uint32_t> v;
    for (int32_t y = 0; y < f.Height(); ++y)
        for (int32_t x = 0; x < f.Width(); ++x)
            v.push_back(f.At(x, y));
    return v;
}

std::vector<uint32_t> Greys(const std::vector<int>& values)
{
    std::vector<uint32_t> v;
    for (int x : values)
        v.push_back(Grey(x));
    return v;
}

std::vector<uint32_t> Sharpened(const std::vector<uint32_t>& row, int32_t sharpness, int32_t threshold,
                                int32_t channels = 1)
{
    const TestPixelMap src = Row(row);
    TestPixelMap dst(src.Width(), 1, 0, {2});
    SharpenFrame(src.View(), dst.View(), sharpness, threshold, channels, true, false);
    EXPECT_TRUE(dst.GuardIntact());
    return Pixels(dst);
}

std::vector<uint32_t> Softened(const std::vector<uint32_t>& row, int32_t softness, int32_t range, int32_t channels = 1)
{
    const TestPixelMap src = Row(row);
    TestPixelMap dst(src.Width(), 1, 0, {1});
    SoftenFrame(src.View(), dst.View(), softness, range, channels, true, false);
    EXPECT_TRUE(dst.GuardIntact());
    return Pixels(dst);
}

// Rows along the horizontal pass only; the box blur repeats the end pixels.
TEST(Sharpen, RowsAndThreshold)
{
    struct Case {
        const char* what;
        std::vector<int> row;
        int32_t sharpness, threshold;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Blur 40, 40, 40; 2 x source - blur, held to 0..255.
        {"peak", {10, 100, 10}, 200, 0, {0, 160, 0}},
        {"peak, 1.5", {10, 100, 10}, 150, 0, {0, 130, 0}},
        // Sharpness 0.01 on a flat 3: the float mix gave 2.9999 -> 2; the exact mix keeps 3.
        {"flat 3, 0.01", {3, 3, 3}, 1, 0, {3, 3, 3}},
        {"flat 200, 3.00", {200, 200, 200}, 300, 0, {200, 200, 200}},
        // Below 1.00 the result moves toward the blur: 0.5 x 100 + 0.5 x 40.
        {"toward the blur", {10, 100, 10}, 50, 0, {25, 70, 25}},
        // Threshold 20 %: t = 51. Grey 51 has luma 51 (kept), grey 52 luma 53 (sharpened: blur
        // 17, 104 - 17); 250 at the end blurs to 166 and is held at 255.
        {"threshold edge", {0, 51, 0, 0, 52, 0, 0, 0, 250}, 200, 20, {0, 51, 0, 0, 87, 0, 0, 0, 255}},
        // Luma 0 is never above the threshold, even at 0 %: black next to white stays black.
        {"black at 0 %", {0, 255, 0}, 200, 0, {0, 255, 0}},
        // Threshold 100 %: t = 255, no pixel qualifies.
        {"threshold 100", {10, 100, 10, 200, 30, 255, 0, 7, 9}, 300, 100, {10, 100, 10, 200, 30, 255, 0, 7, 9}},
        // A damaged record's weight far beyond the typed range: held, never wrapped.
        {"huge sharpness", {10, 100, 10}, 2000000000, 0, {0, 255, 0}},
        {"huge negative sharpness", {10, 100, 10}, -2000000000, 0, {255, 0, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sharpened(Greys(c.row), c.sharpness, c.threshold), Greys(c.expected)) << c.what;
}

// The sharpen mix of one byte, s u + d (1 - u) with u = sharpness / 100, worked by hand: truncated
// toward zero, held to 0..255, and exact where binary floating point lands just below an integer
// (a flat area keeps its value at every sharpness, 3 at 0.01 among them, which the float formula
// took to 2).
TEST(Sharpen, ExactMixOfOneByte)
{
    struct Case {
        int s, d;
        int32_t sharpness;
        uint32_t expected;
    } cases[] = {
        {100, 40, 200, 160},    // 200 - 40
        {10, 40, 200, 0},       // -20, held
        {1, 0, 150, 1},         // 1.5, truncated
        {7, 3, 233, 12},        // (1631 - 399) / 100 = 12.32
        {200, 201, 101, 199},   // (20200 - 201) / 100 = 199.99
        {255, 0, 101, 255},     // 257.55, held
        {0, 255, 101, 0},       // -2.55, held
        {100, 40, 50, 70},      // halfway toward the blur
        {100, 40, 0, 40},       // the blur itself
        {3, 3, 1, 3},           // 3 x 0.01 + 3 x 0.99 is 2.9999... in binary
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SharpenedByte(c.s, c.d, c.sharpness), c.expected) << c.s << " " << c.d << " " << c.sharpness;
        EXPECT_EQ(MixBytes32(c.d, c.s, c.sharpness), c.expected) << c.s << " " << c.d << " " << c.sharpness;
    }
    for (int32_t sharpness : {1, 7, 29, 57, 99, 101, 150, 233, 300, 1000})
        for (int v = 0; v < 256; ++v)
            ASSERT_EQ(SharpenedByte(v, v, sharpness), uint32_t(v)) << v << " at " << sharpness;
    for (int32_t k : {kMix32Limit, -kMix32Limit})
        for (int s : {0, 1, 128, 255})
            for (int d : {0, 1, 254, 255})
                ASSERT_EQ(MixBytes32(s, d, k), MixBytes64(s, d, k)) << k;
}

// Colours the choice does not blur mix with an unchanged copy of themselves and keep their
// value; alpha is always the source's; nothing to do copies the frame.
TEST(Sharpen, ChannelsAlphaAndCopies)
{
    const std::vector<uint32_t> row = {0x40102030u, 0x80F0A050u, 0xC0102030u};
    // Red only: blur of red 16, 240, 16 is 90, 90, 90 -> 2 x - 90.
    EXPECT_EQ(Sharpened(row, 200, 0, 3), (std::vector<uint32_t>{0x40002030u, 0x80FFA050u, 0xC0002030u}));
    // Alpha (and the alpha part of RGBA) is blurred but never written: Alpha leaves the frame.
    EXPECT_EQ(Sharpened(row, 200, 0, 6), row);
    EXPECT_EQ(Sharpened(row, 200, 0, 2), Sharpened(row, 200, 0, 1));
    EXPECT_EQ(Sharpened(row, 200, 0, 0), Sharpened(row, 200, 0, 1)) << "a damaged choice acts as RGB";
    const TestPixelMap src = RandomFrame(7, 5, 3);
    for (int dirs : {0, 3}) {
        TestPixelMap dst(7, 5);
        SharpenFrame(src.View(), dst.View(), dirs ? 100 : 250, 0, 2, dirs != 0, dirs != 0);
        EXPECT_TRUE(dst.SamePixels(src)) << dirs;
    }
}

// A bright centre on grey 40: the row pass alone, the column pass alone, and both (rows, then
// columns on the result), worked out by hand. Luma runs the blur on Y between the conversions:
// a flat grey 49 comes back from them as 50, 50, 52, and 2 x 49 minus that is 48, 48, 46.
TEST(Sharpen, DirectionsAndLuma)
{
    TestPixelMap src(5, 5, Grey(40));
    src.At(2, 2) = Grey(220);
    TestPixelMap both(5, 5), rows(5, 5), columns(5, 5);
    SharpenFrame(src.View(), both.View(), 200, 0, 1, true, true);
    SharpenFrame(src.View(), rows.View(), 200, 0, 1, true, false);
    SharpenFrame(src.View(), columns.View(), 200, 0, 1, false, true);
    // Row 2 blurs to 40, 100, 100, 100, 40.
    EXPECT_EQ(rows.At(1, 2), Grey(0));
    EXPECT_EQ(rows.At(2, 2), Grey(255));
    EXPECT_EQ(rows.At(2, 1), Grey(40));
    EXPECT_EQ(columns.At(2, 1), Grey(0));
    EXPECT_EQ(columns.At(1, 2), Grey(40));
    // Both: the centre 3 x 3 blurs to 60 (180 / 3 twice), the rest stays 40.
    EXPECT_EQ(both.At(1, 1), Grey(20));
    EXPECT_EQ(both.At(2, 2), Grey(255));
    EXPECT_EQ(both.At(0, 2), Grey(40));
    EXPECT_EQ(both.At(3, 3), Grey(20));

    const TestPixelMap grey(4, 3, 0x7F313131u);
    TestPixelMap luma(4, 3, 0, {1});
    SharpenFrame(grey.View(), luma.View(), 200, 0, 7, true, true);
    EXPECT_EQ(luma.At(1, 1), 0x7F30302Eu);
}

// Soften: the blur weighted by the softness, all four bytes, every pixel.
TEST(Soften, RangesAndMix)
{
    struct Case {
        const char* what;
        std::vector<int> row;
        int32_t softness, range;
        std::vector<int> expected;
    };
    const std::vector<int> impulse = {0, 0, 0, 0, 200, 0, 0, 0, 0};
    const Case cases[] = {
        {"low, 1.00", {0, 200, 0}, 100, 1, {50, 100, 50}},
        {"low, 1.00, nine", impulse, 100, 1, {0, 0, 0, 50, 100, 50, 0, 0, 0}},
        {"medium", impulse, 100, 2, {0, 0, 20, 40, 80, 40, 20, 0, 0}},
        {"high", impulse, 100, 3, {0, 9, 18, 36, 72, 36, 18, 9, 0}},
        {"max", impulse, 100, 4, {13, 13, 13, 13, 13, 13, 13, 13, 13}},
        {"damaged range acts as low", impulse, 100, 9, {0, 0, 0, 50, 100, 50, 0, 0, 0}},
        {"damaged range 0", impulse, 100, 0, {0, 0, 0, 50, 100, 50, 0, 0, 0}},
        // Half way: (blur + source) / 2 = 25, 150, 25.
        {"0.50", {0, 200, 0}, 50, 1, {25, 150, 25}},
        // 0.01 on a flat 3 stays 3 (the float mix gave 2).
        {"flat 3, 0.01", {3, 3, 3}, 1, 1, {3, 3, 3}},
        // A weight above 1 pushes past the source: 3 x 50 - 2 x 200 is below 0, held at 0.
        {"held at 0", {0, 200, 0}, 300, 1, {150, 0, 150}},
        {"huge softness", {0, 200, 0}, 2000000000, 1, {255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> expected = Greys(c.expected);
        EXPECT_EQ(Softened(Greys(c.row), c.softness, c.range), expected);
    }
}

TEST(Soften, ChannelsAlphaAndCopies)
{
    const std::vector<uint32_t> row = {0x00102030u, 0xF0F0A050u, 0x00102030u};
    // Alpha only: alpha 0, 240, 0 blurs to 60, 120, 60; colours mix with themselves.
    EXPECT_EQ(Softened(row, 100, 1, 6), (std::vector<uint32_t>{0x3C102030u, 0x78F0A050u, 0x3C102030u}));
    // RGBA at 1.00 is the blurred frame, all four bytes: red 16, 240, 16 -> 72, 128, 72.
    EXPECT_EQ(Softened(row, 100, 1, 2), (std::vector<uint32_t>{0x3C484038u, 0x78806040u, 0x3C484038u}));
    EXPECT_EQ(Softened(row, 100, 1, -1), Softened(row, 100, 1, 1)) << "a damaged choice acts as RGB";
    const TestPixelMap src = RandomFrame(6, 4, 4);
    for (int32_t softness : {0, -20, 60}) {
        TestPixelMap dst(6, 4, 0, {3});
        SoftenFrame(src.View(), dst.View(), softness, 2, 2, softness == 60 ? false : true, false);
        EXPECT_TRUE(dst.SamePixels(src)) << softness;
    }
}

// Lines longer than any fixed buffer: a 2000-pixel row and column come out as the short row
// does at their ends, and flat inside.
TEST(Soften, LongLines)
{
    TestPixelMap src(2000, 3, Grey(80));
    src.At(1999, 1) = Grey(240);
    TestPixelMap dst(2000, 3);
    SoftenFrame(src.View(), dst.View(), 100, 4, 1, true, true);
    EXPECT_EQ(dst.At(1000, 1), Grey(80));
    // Max range, last pixel: 8 of 15 taps read it (7 past the end repeat it), twice over.
    const int rowBlur = (7 * 80 + 8 * 240) / 15;                // 165 in row 1
    // The column pass at row 0: rows -7..7, all 80 but row 1.
    EXPECT_EQ(dst.At(1999, 0), Grey((14 * 80 + rowBlur) / 15));
    TestPixelMap tall(3, 2000, Grey(80));
    TestPixelMap tallOut(3, 2000);
    SharpenFrame(tall.View(), tallOut.View(), 250, 0, 1, false, true);
    EXPECT_TRUE(tallOut.SamePixels(tall));
}

// The vector mixes are the plain loops made faster: with each vector code, the same bytes on
// random and edge-case frames (widths that leave a remainder of one to seven pixels), for weights
// inside and beyond the range the vector forms take, at thresholds inside 0..100 and the damaged
// ones outside it.
TEST(SharpenSoften, FastMixesMatchThePlainLoops)
{
    const int32_t widths[] = {1, 4, 7, 8, 15, 33};
    // Each vector code this build and processor run.
    std::vector<VectorCode> codes = {VectorCode::kSse2};
    if (VectorCodeAvailable(VectorCode::kAvx2))
        codes.push_back(VectorCode::kAvx2);
    uint32_t seed = 50;
    for (int32_t w : widths)
        for (int contents = 0; contents < 2; ++contents) {
            const TestPixelMap src = contents ? EdgeFrame(w, 5) : RandomFrame(w, 5, seed++);
            const TestPixelMap blurred = contents ? RandomFrame(w, 5, seed++) : EdgeFrame(w, 5);
            for (int32_t k : {-2000000000, -30001, -30000, -150, 0, 1, 50, 99, 101, 250, 1000, 30000, 30001, 2000000000})
                for (int32_t threshold : {-1000, 0, 20, 100, 101, 1000}) {
                    SCOPED_TRACE(testing::Message() << w << " " << k << " " << threshold);
                    TestPixelMap plain = blurred;
                    SharpenMixPlain(src.View(), plain.View(), k, threshold);
                    TestPixelMap softPlain = blurred;
                    SoftenMixPlain(src.View(), softPlain.View(), k);
                    for (VectorCode code : codes) {
                        SCOPED_TRACE(testing::Message() << "code " << int(code));
                        TestPixelMap fast = blurred;
                        SharpenMixFast(src.View(), fast.View(), k, threshold, code);
                        ASSERT_TRUE(fast.SamePixels(plain));
                        if (threshold == 0) {
                            TestPixelMap softFast = blurred;
                            SoftenMixFast(src.View(), softFast.View(), k, code);
                            ASSERT_TRUE(softFast.SamePixels(softPlain));
                        }
                    }
                }
        }
}

#if defined(__SSE2__)
// The sixteen-byte mix against the plain one for every byte pair, at weights around each end of
// the range it takes and where the sum crosses the ends of 0..255.
TEST(SharpenSoften, VectorMixEveryBytePair)
{
    for (int32_t k : {-30000, -101, -100, -99, -1, 0, 1, 37, 99, 100, 101, 199, 255, 29999, 30000}) {
        const __m128i weights = MixWeights16(k);
        for (int32_t a = 0; a < 256; ++a)
            for (int32_t b0 = 0; b0 < 256; b0 += 16) {
                alignas(16) uint8_t as[16], bs[16], out[16];
                for (int i = 0; i < 16; ++i)
                    as[i] = uint8_t(a), bs[i] = uint8_t(b0 + i);
                _mm_store_si128(reinterpret_cast<__m128i*>(out),
                                MixBytes16(_mm_load_si128(reinterpret_cast<const __m128i*>(as)),
                                           _mm_load_si128(reinterpret_cast<const __m128i*>(bs)), weights));
                for (int i = 0; i < 16; ++i)
                    ASSERT_EQ(out[i], MixBytes32(a, b0 + i, k)) << "a " << a << " b " << b0 + i << " k " << k;
            }
    }
}
#endif

// Maps of unequal shape and stride: the common area only, on the RGB bytes and through YCbCr,
// each direction, and the nothing-to-do copies.
TEST(SharpenSoften, CommonAreaOfUnequalMaps)
{
    for (int32_t channels : {1, 5})
        for (int32_t dirs = 1; dirs <= 3; ++dirs) {
            CheckCommonArea([&](const PixelMap& s, const PixelMap& d) {
                SharpenFrame(s, d, 250, 10, channels, dirs & 1, dirs & 2);
            });
            CheckCommonArea([&](const PixelMap& s, const PixelMap& d) {
                SoftenFrame(s, d, 70, 4, channels, dirs & 1, dirs & 2);
            });
        }
    CheckCommonArea([](const PixelMap& s, const PixelMap& d) { SharpenFrame(s, d, 100, 10, 1, true, true); });
    CheckCommonArea([](const PixelMap& s, const PixelMap& d) { SoftenFrame(s, d, 0, 1, 1, true, true); });
}

// The nothing-to-do copies go through the engines' copy (the host's CopyMemBlock in the plug-ins),
// one call per row.
TEST(SharpenSoften, CopiesThroughTheEnginesCopy)
{
    const TestPixelMap src = RandomFrame(6, 4, 9);
    {
        TestAllocator allocator;
        TestPixelMap dst(6, 4, 0, {2});
        SoftenFrame(src.View(), dst.View(), 0, 1, 1, true, true);
        EXPECT_TRUE(dst.SamePixels(src));
        EXPECT_EQ(allocator.Copies(), 4);
    }
    TestAllocator allocator;
    TestPixelMap dst(6, 4);
    SharpenFrame(src.View(), dst.View(), 100, 0, 1, true, true);
    EXPECT_TRUE(dst.SamePixels(src));
    EXPECT_EQ(allocator.Copies(), 4);
}

// When the blur's line buffers cannot be had (for both passes, or for the second after the first
// has run), sharpen and soften leave the source's pixels (the mix of a pixel with itself), also
// through YCbCr, and give back every block they took.
TEST(SharpenSoften, RefusedBuffersLeaveTheSource)
{
    const TestPixelMap src = RandomFrame(12, 7, 12);
    for (int32_t channels : {1, 5})
        for (int32_t refusedFrom : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "channels " << channels << ", refused from " << refusedFrom);
            {
                TestAllocator allocator(refusedFrom);
                TestPixelMap dst(12, 7, 0, {1});
                SharpenFrame(src.View(), dst.View(), 250, 0, channels, true, true);
                EXPECT_TRUE(dst.SamePixels(src));
                EXPECT_EQ(allocator.Live(), 0);
                EXPECT_GT(allocator.Requests(), refusedFrom);
            }
            TestAllocator allocator(refusedFrom);
            TestPixelMap dst(12, 7);
            SoftenFrame(src.View(), dst.View(), 70, 3, channels, true, true);
            EXPECT_TRUE(dst.SamePixels(src));
            EXPECT_EQ(allocator.Live(), 0);
            EXPECT_GT(allocator.Requests(), refusedFrom);
        }
}

}  // namespace
