// The bandwidth limit engine: hand-checked rows with a small kernel, the designed kernels on
// two-colour rows, the guards (wide frames, unusable kernels, separate strides), and the fast
// plane filter proven identical to the plain loop.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "filters/bandwidth/BandwidthRender.h"
#include "filters/bandwidth/FirDesign.h"
#include "standin/core/Frame.h"
#include "tests/native/support/TestAllocator.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

uint32_t Grey(uint32_t v, uint32_t alpha = 0xFF) { return (alpha << 24) | (v << 16) | (v << 8) | v; }
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t alpha = 0xFF) { return (alpha << 24) | (r << 16) | (g << 8) | b; }

FirKernel Kernel(std::vector<int16_t> coefs, int32_t divisor)
{
    FirKernel k{};
    k.taps = int32_t(coefs.size());
    k.divisor = divisor;
    for (size_t i = 0; i < coefs.size(); ++i)
        k.coef[i] = coefs[i];
    return k;
}

const FirKernel kBinomial = Kernel({1, 2, 1}, 4);

struct DefaultKernels {
    FirKernel luma{}, chroma{};
    DefaultKernels() { DesignBandwidthKernels(4000, 1000, 13500000, luma, chroma); }
};
const DefaultKernels& Defaults()
{
    static const DefaultKernels k;
    return k;
}

Frame RowFrame(const std::vector<uint32_t>& row)
{
    Frame f(int32_t(row.size()), 1);
    for (size_t x = 0; x < row.size(); ++x)
        f.At(int32_t(x), 0) = row[x];
    return f;
}

std::vector<uint32_t> RowOf(const Frame& f, int32_t y)
{
    std::vector<uint32_t> v(size_t(f.Width()));
    for (int32_t x = 0; x < f.Width(); ++x)
        v[size_t(x)] = f.At(x, y);
    return v;
}

std::vector<uint32_t> Render(const std::vector<uint32_t>& row, const FirKernel& luma, const FirKernel& chroma,
                             bool lumaOn, bool chromaOn)
{
    const Frame src = RowFrame(row);
    Frame dst(src.Width(), 1, 0);
    RenderBandwidthLimit(src.View(), dst.View(), luma, chroma, lumaOn, chromaOn);
    return RowOf(dst, 0);
}

TEST(BandwidthRender, HandCheckedRows)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> row;
        bool lumaOn, chromaOn;
        std::vector<uint32_t> expected;
    };
    const std::vector<Case> cases = {
        // Both off: only the two conversions. Grey 49 is Y 50, Cb 129, Cr 128 and comes back as
        // 50, 50, 52; white is Y 255, Cb 128, Cr 127 and comes back as 254, 255, 255.
        {"conversions only", {Grey(49, 0x80), Grey(255, 0x00)}, false, false,
         {Rgb(50, 50, 52, 0x80), Rgb(254, 255, 255, 0x00)}},
        // Luma 1-2-1 over the Y plane 0 0 | 0 0 255 255 | 255 255: Y 0, 63, 191, 255. Cr stays
        // 128 128 127 127, and Cr 127 takes 1 from red and adds 1 to green.
        {"luma step", {Grey(0), Grey(0), Grey(255), Grey(255)}, true, false,
         {Grey(0), Grey(63), Rgb(190, 192, 191), Rgb(254, 255, 255)}},
        // Chroma 1-2-1 as well: Cr (128 + 256 + 127) / 4 = 127 at the second pixel.
        {"luma and chroma step", {Grey(0), Grey(0), Grey(255), Grey(255)}, true, true,
         {Grey(0), Rgb(62, 64, 63), Rgb(190, 192, 191), Rgb(254, 255, 255)}},
        // One pixel: both extensions repeat it, so the filters give it back unchanged.
        {"single pixel", {Grey(49, 0x33)}, true, true, {Rgb(50, 50, 52, 0x33)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Render(c.row, kBinomial, kBinomial, c.lumaOn, c.chromaOn), c.expected);
    }
}

TEST(BandwidthRender, UnusableKernelsPassThePlaneThrough)
{
    const std::vector<uint32_t> row = {Grey(0), Grey(0), Grey(255), Grey(255), Rgb(200, 10, 90)};
    const std::vector<uint32_t> plain = Render(row, kBinomial, kBinomial, false, false);
    const FirKernel bad[] = {
        Kernel({}, 0),            // never designed (zero-filled)
        Kernel({1, 2, 1}, 0),     // zero divisor
        Kernel({1, 1, 1, 1}, 4),  // even length
    };
    for (const FirKernel& k : bad)
        EXPECT_EQ(Render(row, k, k, true, true), plain) << k.taps << "/" << k.divisor;
    FirKernel huge{};
    huge.taps = 0x7FFFFFFF;  // from a damaged block: no plane is sized from it
    huge.divisor = 1;
    EXPECT_EQ(Render(row, huge, huge, true, true), plain);
}

TEST(BandwidthRender, TwoColourRowWithTheDefaultKernels)
{
    // 32 pixels of a dark red, then 32 of a light cyan. Away from the edge (more than half a
    // kernel) each pixel is its colour after the two conversions, because the coefficients sum
    // to the divisor; near the edge the colours blend; alpha always comes from the source.
    const DefaultKernels& k = Defaults();
    const uint32_t left = Rgb(120, 20, 30, 0x10), right = Rgb(40, 220, 230, 0xF0);
    std::vector<uint32_t> row(64, left);
    for (size_t x = 32; x < 64; ++x)
        row[x] = right;
    const std::vector<uint32_t> out = Render(row, k.luma, k.chroma, true, true);
    const uint32_t flatLeft = Render({left}, k.luma, k.chroma, false, false)[0];
    const uint32_t flatRight = Render({right}, k.luma, k.chroma, false, false)[0];
    const int32_t reach = k.chroma.taps / 2;  // the longer of the two kernels here (17 and 15 taps: 8)
    ASSERT_GE(k.luma.taps / 2, reach);
    const int32_t span = k.luma.taps / 2;
    for (int32_t x = 0; x < 64; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(out[size_t(x)] >> 24, row[size_t(x)] >> 24);
        if (x < 32 - span) {
            EXPECT_EQ(out[size_t(x)], flatLeft);
        } else if (x >= 32 + span) {
            EXPECT_EQ(out[size_t(x)], flatRight);
        }
    }
    EXPECT_NE(out[31], flatLeft);
    EXPECT_NE(out[32], flatRight);
    // The green channel crosses from dark to light around the edge.
    const auto green = [](uint32_t p) { return int32_t((p >> 8) & 0xFF); };
    EXPECT_LT(green(out[29]), green(out[34]));
    EXPECT_GT(green(out[31]), green(flatLeft));
    EXPECT_LT(green(out[32]), green(flatRight));
}

TEST(BandwidthRender, HorizontalEdgeIsOnlyConverted)
{
    // Rows of different colours above each other: each row is flat, so only the conversions act.
    const DefaultKernels& k = Defaults();
    Frame src(40, 3);
    const uint32_t colours[3] = {Rgb(250, 0, 0), Rgb(0, 0, 250), Grey(49)};
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 40; ++x)
            src.At(x, y) = colours[y];
    Frame dst(40, 3, 0);
    RenderBandwidthLimit(src.View(), dst.View(), k.luma, k.chroma, true, true);
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(RowOf(dst, y), std::vector<uint32_t>(40, Render({colours[y]}, k.luma, k.chroma, false, false)[0]))
            << y;
}

TEST(BandwidthRender, WideFramesAndSeparateStrides)
{
    // 1921 pixels is far wider than 950; the longest kernels need 25 samples of extension. The
    // destination has a stride of its own and its padding stays untouched.
    FirKernel luma{}, chroma{};
    DesignBandwidthKernels(500, 300, 18000000, luma, chroma);
    ASSERT_EQ(luma.taps, 37);
    const Frame clip = MakeTestFrame(1921, 4, 2);
    TestPixelMap src(1921, 4, 0, {3}), dst(1921, 4, 0xEEEEEEEEu, {2, 0, 0xEEEEEEEEu});
    for (int32_t y = 0; y < 4; ++y)
        std::memcpy(src.View().Row(y), clip.View().Row(y), 1921 * 4);
    RenderBandwidthLimit(src.View(), dst.View(), luma, chroma, true, true);
    Frame expected(1921, 4, 0);
    RenderBandwidthLimit(clip.View(), expected.View(), luma, chroma, true, true, FirPath::Reference);
    for (int32_t y = 0; y < 4; ++y) {
        EXPECT_EQ(std::memcmp(dst.View().Row(y), expected.View().Row(y), 1921 * 4), 0) << y;
    }
    EXPECT_TRUE(dst.GuardIntact());
}

TEST(BandwidthRender, FastPlaneFilterMatchesThePlainLoop)
{
    // Random planes of every short length and some long ones, random kernels (odd lengths up to
    // 49, taps of any sign, divisors of either sign and small ones that saturate), and the
    // designed kernels at the trackbar corners.
    std::mt19937 rng(20261227);
    std::vector<FirKernel> kernels;
    const int32_t corners[][3] = {{4000, 1000, 13500000}, {500, 300, 12272700}, {5750, 3000, 18000000},
                                  {5750, 1500, 13500000}};
    for (const auto& c : corners) {
        FirKernel l{}, ch{};
        DesignBandwidthKernels(c[0], c[1], c[2], l, ch);
        kernels.push_back(l);
        kernels.push_back(ch);
    }
    for (int n = 0; n < 60; ++n) {
        FirKernel k{};
        k.taps = 1 + 2 * int32_t(rng() % 25);
        int32_t sum = 0;
        for (int32_t t = 0; t < k.taps; ++t) {
            k.coef[t] = int16_t(int32_t(rng() % 65536) - 32768);
            sum += k.coef[t];
        }
        const int32_t choice = int32_t(rng() % 4);
        k.divisor = choice == 0 ? sum : choice == 1 ? 1 + int32_t(rng() % 50) : choice == 2 ? -int32_t(1 + rng() % 9000)
                                                                                       : int32_t(1 + rng() % 2000000);
        if (k.divisor == 0)
            k.divisor = 1;
        kernels.push_back(k);
    }
    std::vector<int32_t> counts;
    for (int32_t c = 1; c <= 70; ++c)
        counts.push_back(c);
    for (int32_t c : {95, 96, 97, 777, 1970})
        counts.push_back(c);
    std::vector<int16_t> scratch(size_t(FirScratchSamples(1970)));
    // Each vector code this build and processor run.
    std::vector<VectorCode> codes = {VectorCode::kSse2};
    if (VectorCodeAvailable(VectorCode::kAvx2))
        codes.push_back(VectorCode::kAvx2);
    for (const FirKernel& k : kernels)
        for (int32_t count : counts) {
            std::vector<uint8_t> in(static_cast<size_t>(count));
            const int32_t style = int32_t(rng() % 3);
            for (auto& v : in)
                v = style == 0 ? uint8_t(rng()) : style == 1 ? uint8_t(rng() % 2 ? 255 : 0) : uint8_t(128 + rng() % 3);
            std::vector<uint8_t> ref(size_t(count), 0x5A);
            FirFilterPlane(in.data(), ref.data(), count, k);
            const int32_t from = int32_t(rng() % uint32_t(count)), to = from + int32_t(rng() % uint32_t(count - from + 1));
            for (VectorCode code : codes) {
                std::vector<uint8_t> fast(size_t(count), 0xA5);
                FirFilterPlaneFast(in.data(), fast.data(), count, k, scratch.data(), code);
                ASSERT_EQ(ref, fast) << "taps " << k.taps << " divisor " << k.divisor << " count " << count << " code "
                                     << int(code);
                // A sub-range writes only its own samples.
                std::vector<uint8_t> part(size_t(count), 0xC3);
                FirFilterRangeFast(in.data(), part.data(), count, k, from, to, scratch.data(), code);
                for (int32_t i = 0; i < count; ++i)
                    ASSERT_EQ(part[size_t(i)], i >= from && i < to ? ref[size_t(i)] : 0xC3)
                        << i << " in " << from << ".." << to << " code " << int(code);
            }
        }
}

TEST(BandwidthRender, FastRenderMatchesThePlainRender)
{
    // Random frames, the test clip and flat and two-level frames, at the default and the longest
    // kernels, with each switch combination.
    std::mt19937 rng(7);
    std::vector<Frame> frames;
    frames.push_back(MakeTestFrame(720, 16, 5));
    Frame noise(333, 7);
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 333; ++x)
            noise.At(x, y) = uint32_t(rng());
    frames.push_back(noise);
    Frame bars(97, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 97; ++x)
            bars.At(x, y) = (x / 3) % 2 ? 0xFFFFFFFFu : 0x00000000u;
    frames.push_back(bars);
    frames.push_back(Frame(1, 2, 0x80FF00FFu));
    frames.push_back(Frame(9, 1, 0x12345678u));
    // Widths on either side of the sixteen-pixel steps of the row conversions.
    for (int32_t w : {15, 16, 17, 47}) {
        Frame f(w, 2);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < w; ++x)
                f.At(x, y) = uint32_t(rng());
        frames.push_back(f);
    }

    FirKernel longL{}, longC{};
    DesignBandwidthKernels(500, 300, 12272700, longL, longC);
    const FirKernel* pairs[][2] = {{&Defaults().luma, &Defaults().chroma}, {&longL, &longC}};
    for (const Frame& f : frames)
        for (const auto& pair : pairs)
            for (int sw = 0; sw < 4; ++sw) {
                Frame ref(f.Width(), f.Height(), 0), fast(f.Width(), f.Height(), 0);
                RenderBandwidthLimit(f.View(), ref.View(), *pair[0], *pair[1], sw & 1, sw & 2, FirPath::Reference);
                RenderBandwidthLimit(f.View(), fast.View(), *pair[0], *pair[1], sw & 1, sw & 2, FirPath::Fast);
                EXPECT_TRUE(ref == fast) << f.Width() << "x" << f.Height() << " switches " << sw;
                // The same frame as source and destination.
                Frame inPlace = f;
                RenderBandwidthLimit(inPlace.View(), inPlace.View(), *pair[0], *pair[1], sw & 1, sw & 2, FirPath::Fast);
                EXPECT_TRUE(ref == inPlace) << f.Width() << "x" << f.Height() << " switches " << sw << " in place";
            }
}

TEST(BandwidthRender, FastConversionsMatchOnEveryColour)
{
    // With both filters off only the conversions act: every RGB value, one frame per red value,
    // through both paths.
    Frame src(256, 256), ref(256, 256), fast(256, 256);
    for (uint32_t r = 0; r < 256; ++r) {
        for (int32_t g = 0; g < 256; ++g)
            for (int32_t b = 0; b < 256; ++b)
                src.At(b, g) = Rgb(r, uint32_t(g), uint32_t(b), r ^ uint32_t(b));
        RenderBandwidthLimit(src.View(), ref.View(), kBinomial, kBinomial, false, false, FirPath::Reference);
        RenderBandwidthLimit(src.View(), fast.View(), kBinomial, kBinomial, false, false, FirPath::Fast);
        ASSERT_TRUE(ref == fast) << "red " << r;
    }
}

// The row planes come from the engines' allocator: refused there, the frame is copied unchanged.
TEST(BandwidthRender, RefusedPlanesCopyTheSource)
{
    FirKernel luma{}, chroma{};
    DesignBandwidthKernels(500, 300, 18000000, luma, chroma);
    const Frame src = MakeTestFrame(40, 3, 1);
    for (int32_t refused : {0, 1}) {
        TestAllocator allocator(std::numeric_limits<int32_t>::max(), refused);
        Frame dst(40, 3, 0);
        RenderBandwidthLimit(src.View(), dst.View(), luma, chroma, true, true);
        EXPECT_TRUE(dst == src) << refused;
        EXPECT_EQ(allocator.Live(), 0);
    }
}

}  // namespace
