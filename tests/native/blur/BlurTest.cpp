// The gaussian blur engine: coefficients, the line filter on hand-checkable lines, the frame
// rules (copies, channels, directions) and the block passes against the plain loop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "filters/blur/GaussianBlur.h"
#include "filters/shared/YccFrame.h"
#include "tests/native/support/CommonAreaCheck.h"
#include "tests/native/support/TestAllocator.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

// The single-precision form of the line filter: sigma, coefficients and both accumulators in
// float, each product difference formed in double and rounded into the accumulator after every
// term, the start-up terms through the edge factors. Small radii must give its bytes.
std::vector<int> SinglePrecisionLine(const std::vector<int>& x, int32_t radius)
{
    float r = float(std::abs(radius) * 0.1 + 1);
    if (r < 2)
        r = 2;
    const float sigma = float(std::sqrt(double(r) * r / (-2 * std::log(1.0 / 255))));
    const float K = float(std::sqrt(double(6.2831855f)) * sigma);
    const float A0 = float(1.6803 / K), A1 = float(3.735 / K), C0 = float(-0.6803 / K), C1 = float(-0.2598 / K);
    const float B0 = float(-1.783 / sigma), B1 = float(-1.723 / sigma), W0 = float(0.6318 / sigma),
                W1 = float(1.997 / sigma);
    const double cw0 = std::cos(W0), sw0 = std::sin(W0), cw1 = std::cos(W1), sw1 = std::sin(W1);
    float n[5], m[5], d[5], e[5], f[5];
    n[0] = A0 + C0;
    n[1] = float(std::exp(B1) * (C1 * sw1 - (2 * A0 + C0) * cw1) + std::exp(B0) * (A1 * sw0 - (A0 + 2 * C0) * cw0));
    n[2] = float(2 * std::exp(B0 + B1) * ((A0 + C0) * cw1 * cw0 - A1 * cw1 * sw0 - C1 * cw0 * sw1) +
                 C0 * std::exp(2 * B0) + A0 * std::exp(2 * B1));
    n[3] = float(std::exp(B1 + 2 * B0) * (C1 * sw1 - C0 * cw1) + std::exp(B0 + 2 * B1) * (A1 * sw0 - A0 * cw0));
    n[4] = 0;
    d[0] = 0;
    d[1] = float(-2 * std::exp(B1) * cw1 - 2 * std::exp(B0) * cw0);
    d[2] = float(4 * cw1 * cw0 * std::exp(B0 + B1) + std::exp(2 * B1) + std::exp(2 * B0));
    d[3] = float(-2 * cw0 * std::exp(B0 + 2 * B1) - 2 * cw1 * std::exp(B1 + 2 * B0));
    d[4] = float(std::exp(2 * B0 + 2 * B1));
    m[0] = 0;
    for (int h = 1; h < 5; ++h)
        m[h] = n[h] - d[h] * n[0];
    float D = 1, sn = 0, sm = 0;
    for (int h = 0; h < 5; ++h) {
        D += d[h];
        sn += n[h];
        sm += m[h];
    }
    for (int h = 0; h < 5; ++h) {
        e[h] = d[h] * sn / D;
        f[h] = d[h] * sm / D;
    }
    const int L = int(x.size());
    std::vector<float> P(size_t(L), 0), Q(size_t(L), 0);
    for (int j = 0; j < L; ++j) {
        const int k = j < 4 ? j : 4, i = L - 1 - j;
        for (int h = 0; h <= k; ++h)
            P[j] = float(P[j] + (double(x[j - h]) * n[h] - double(d[h]) * P[j - h]));
        for (int h = k + 1; h < 5; ++h)
            P[j] = float(P[j] + (double(n[h]) - e[h]) * x[0]);
        for (int h = 0; h <= k; ++h)
            Q[i] = float(Q[i] + (double(x[i + h]) * m[h] - double(d[h]) * Q[i + h]));
        for (int h = k + 1; h < 5; ++h)
            Q[i] = float(Q[i] + (double(m[h]) - f[h]) * x[L - 1]);
    }
    std::vector<int> out(static_cast<size_t>(L));
    for (int j = 0; j < L; ++j) {
        const int t = int(P[j] + Q[j]);
        out[j] = t > 255 ? 255 : t < 0 ? 0 : t;
    }
    return out;
}

// The engine's line filter on one byte, merged as a frame pass merges it.
std::vector<int> BlurLine(const std::vector<int>& x, int32_t radius)
{
    const DericheCoefficients k = ComputeDericheCoefficients(BlurSigma(radius));
    std::vector<uint32_t> line(x.begin(), x.end());
    std::vector<double> P(x.size() * 4), Q(x.size() * 4);
    blur_detail::FilterLineByte(k, line.data(), int32_t(x.size()), 0, P.data(), Q.data());
    std::vector<int> out(x.size());
    for (size_t j = 0; j < x.size(); ++j)
        out[j] = int(blur_detail::BlurredByte(P[4 * j] + Q[4 * j]));
    return out;
}

TEST(BlurCoefficients, SigmaAndTheRadius100Row)
{
    EXPECT_NEAR(BlurSigma(0), 0.6008, 1e-4);   // r raised to 2 pixels
    EXPECT_EQ(BlurSigma(1), BlurSigma(10));
    EXPECT_NEAR(BlurSigma(100), 3.3043, 1e-4);  // r = 11
    const DericheCoefficients k = ComputeDericheCoefficients(BlurSigma(100));
    const double n[] = {0.12074, -0.14079, 0.07440, -0.01327, 0};
    const double d[] = {0, -2.12170, 1.81067, -0.73547, 0.11978};
    for (int h = 0; h < 5; ++h) {
        EXPECT_NEAR(k.causalNum[h], n[h], 1e-5) << h;
        EXPECT_NEAR(k.den[h], d[h], 1e-5) << h;
        EXPECT_NEAR(k.anticausalNum[h], h == 0 ? 0 : n[h] - d[h] * n[0], 3e-5) << h;
    }
    EXPECT_NEAR(k.causalGain + k.anticausalGain, 1.0002, 1e-4);
}

// An impulse of 255 and an edge from 0 to 255 (both at pixel 7 of 15), worked out through the
// recursions: a radius of 0.1 to 1.0 pixel leaves 42, 169, 42 of the impulse; the blur widens
// with the radius and stays symmetric, and the single-precision form gives the same bytes.
TEST(BlurLine, ImpulseAndEdge)
{
    std::vector<int> impulse(15, 0), edge(15, 0);
    impulse[7] = 255;
    for (int j = 7; j < 15; ++j)
        edge[j] = 255;
    struct Case {
        int32_t radius;
        std::vector<int> impulse, edge;
    };
    const Case cases[] = {
        {1, {0, 0, 0, 0, 0, 0, 42, 169, 42, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 43, 212, 254, 255, 255, 255, 255, 255, 255}},
        {10, {0, 0, 0, 0, 0, 0, 42, 169, 42, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 43, 212, 254, 255, 255, 255, 255, 255, 255}},
        {20, {0, 0, 0, 0, 0, 9, 61, 112, 61, 9, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 10, 71, 183, 244, 254, 255, 255, 255, 255, 255}},
        {100, {3, 5, 9, 14, 20, 25, 29, 30, 29, 25, 20, 14, 9, 5, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        EXPECT_EQ(BlurLine(impulse, c.radius), c.impulse);
        EXPECT_EQ(SinglePrecisionLine(impulse, c.radius), c.impulse);
        if (!c.edge.empty()) {
            EXPECT_EQ(BlurLine(edge, c.radius), c.edge);
            EXPECT_EQ(SinglePrecisionLine(edge, c.radius), c.edge);
        }
    }
}

// Flat lines keep every value 0..255 at every radius the dialog can store, also where the
// single-precision accumulators drifted (200 became 197 at radius 1000) and where the
// approximation's gain dips below 1 (radius 13 to 16). A one-pixel line is a flat line.
TEST(BlurLine, FlatLinesStayFlat)
{
    const int32_t radii[] = {1, 13, 14, 16, 200, 1000, 2000, 5000, 10000};
    const int lengths[] = {1, 2, 5, 1080};
    for (int32_t radius : radii)
        for (int length : lengths)
            for (int v = 0; v < 256; ++v) {
                const std::vector<int> flat(size_t(length), v);
                ASSERT_EQ(BlurLine(flat, radius), flat) << "radius " << radius << " length " << length;
            }
}

TEST(BlurFrame, CopiesWhenThereIsNothingToDo)
{
    const TestPixelMap src = RandomFrame(9, 7, 1);
    struct Case {
        int32_t radius;
        bool horizontal, vertical;
    };
    for (const Case& c : {Case{0, true, true}, Case{-5, true, true}, Case{300, false, false}}) {
        TestPixelMap dst(9, 7, 0, {2});
        GaussianBlurFrame(src.View(), dst.View(), c.radius, 2, c.horizontal, c.vertical);
        EXPECT_TRUE(dst.SamePixels(src)) << c.radius;
        EXPECT_TRUE(dst.GuardIntact());
    }
}

// Which bytes each channel choice may change (blue 1, green 2, red 4, alpha 8); values outside
// 1..8 act as RGB.
TEST(BlurFrame, ChannelChoiceSelectsTheBytes)
{
    const TestPixelMap src = RandomFrame(12, 10, 2);
    const struct {
        int32_t channels;
        int mask;
    } cases[] = {{1, 7}, {2, 15}, {3, 4}, {4, 2}, {5, 1}, {6, 8}, {0, 7}, {9, 7}, {-3, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        TestPixelMap dst(12, 10);
        GaussianBlurFrame(src.View(), dst.View(), 30, c.channels, true, true);
        int changed = 0;
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 12; ++x)
                for (int b = 0; b < 4; ++b)
                    if (dst.Byte(x, y, b) != src.Byte(x, y, b)) {
                        changed |= 1 << b;
                        ASSERT_TRUE(c.mask >> b & 1) << "byte " << b << " changed";
                    }
        EXPECT_EQ(changed, c.mask) << "every selected byte is blurred somewhere";
    }
}

// Vertical stripes: the vertical pass alone leaves them as they are, the horizontal one blurs.
TEST(BlurFrame, DirectionsOnStripes)
{
    TestPixelMap src(10, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 10; ++x)
            src.At(x, y) = x % 2 ? 0xFFC8C8C8u : 0xFF141414u;
    TestPixelMap vertical(10, 6), horizontal(10, 6);
    GaussianBlurFrame(src.View(), vertical.View(), 50, 1, false, true);
    GaussianBlurFrame(src.View(), horizontal.View(), 50, 1, true, false);
    EXPECT_TRUE(vertical.SamePixels(src));
    EXPECT_FALSE(horizontal.SamePixels(src));
    EXPECT_EQ(horizontal.Byte(4, 2, 3), 0xFF);
    EXPECT_EQ(horizontal.At(4, 0), horizontal.At(4, 5)) << "columns stay uniform";
}

// A flat HD frame through both passes at the largest radii: lines of 1920 pixels, still flat.
TEST(BlurFrame, FlatHdFrameAtLargeRadii)
{
    const TestPixelMap src(1920, 1080, 0xFFC8C8C8u);
    for (int32_t radius : {2000, 10000}) {
        TestPixelMap dst(1920, 1080);
        GaussianBlurFrame(src.View(), dst.View(), radius, 1, true, true);
        EXPECT_TRUE(dst.SamePixels(src)) << radius;
    }
}

// The block passes are the plain line-at-a-time loop made faster: the same bytes on random and
// edge-case frames of awkward sizes and strides, for every channel choice and direction.
TEST(BlurFrame, BlockPassesMatchThePlainLoop)
{
    const struct {
        int32_t w, h, pad;
    } sizes[] = {{1, 1, 0}, {1, 9, 1}, {9, 1, 0}, {8, 8, 0}, {17, 13, 3}, {35, 4, 0}, {6, 23, 2}, {41, 19, 1},
                 // Lines of whole runs of 32 positions and one past them, along rows and columns
                 // (the i686 sweeps go a run at a time).
                 {32, 3, 0}, {64, 2, 1}, {33, 65, 0}, {3, 32, 2}};
    // Every vector width this processor runs (the two-double one always).
    std::vector<VectorCode> codes = {VectorCode::kSse2};
    if (VectorCodeAvailable(VectorCode::kAvx2))
        codes.push_back(VectorCode::kAvx2);
    uint32_t seed = 10;
    for (const auto& s : sizes)
        for (int contents = 0; contents < 2; ++contents) {
            const TestPixelMap src = contents ? EdgeFrame(s.w, s.h) : RandomFrame(s.w, s.h, seed++, {s.pad});
            for (int32_t channels = 1; channels <= 8; ++channels)
                for (int dirs = 1; dirs < 4; ++dirs)
                    for (int32_t radius : {1, 15, 120, 2000}) {
                        TestPixelMap plain(s.w, s.h, 0, {2});
                        GaussianBlurFrame(src.View(), plain.View(), radius, channels, dirs & 1, dirs & 2,
                                          VectorCode::kPlainLoop);
                        for (VectorCode code : codes) {
                            TestPixelMap fast(s.w, s.h, 0, {1});
                            GaussianBlurFrame(src.View(), fast.View(), radius, channels, dirs & 1, dirs & 2, code);
                            ASSERT_TRUE(fast.SamePixels(plain))
                                << s.w << "x" << s.h << " channels " << channels << " dirs " << dirs << " radius "
                                << radius << " code " << int(code);
                            ASSERT_TRUE(fast.GuardIntact());
                        }
                    }
        }
}

}  // namespace

namespace {

// Luma and Chroma pass every pixel through both conversions even where the blur changes
// nothing: a flat frame comes back as its round trip (grey 49 as 50, 50, 52), alpha kept.
TEST(BlurFrame, LumaAndChromaGoThroughYcc)
{
    const uint32_t colours[] = {0x80313131u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0x00000000u};
    for (uint32_t colour : colours)
        for (int32_t channels : {7, 8}) {
            SCOPED_TRACE(testing::Message() << std::hex << colour << " channels " << channels);
            const TestPixelMap src(6, 4, colour);
            TestPixelMap roundTrip = src;
            ConvertFrameToYcc(roundTrip.View().pixels, roundTrip.View().pixels, 6, 4, roundTrip.RowBytes());
            ConvertFrameFromYcc(roundTrip.View().pixels, 6, 4, roundTrip.RowBytes());
            TestPixelMap dst(6, 4, 0, {1});
            GaussianBlurFrame(src.View(), dst.View(), 100, channels, true, true);
            EXPECT_TRUE(dst.SamePixels(roundTrip));
            if (colour == 0x80313131u) {
                EXPECT_EQ(dst.At(2, 2), 0x80323234u);
            }
        }
}

// Rows and columns longer than a thousand pixels: the plain loop gives the block passes' bytes.
TEST(BlurFrame, PlainLoopOnLinesOverAThousandPixels)
{
    for (const auto& size : {std::pair<int32_t, int32_t>{1203, 3}, {3, 1203}}) {
        const TestPixelMap src = RandomFrame(size.first, size.second, 77, {1});
        TestPixelMap plain(size.first, size.second), fast(size.first, size.second, 0, {2});
        GaussianBlurFrame(src.View(), plain.View(), 45, 1, true, true, VectorCode::kPlainLoop);
        GaussianBlurFrame(src.View(), fast.View(), 45, 1, true, true);
        EXPECT_TRUE(fast.SamePixels(plain)) << size.first << "x" << size.second;
        EXPECT_FALSE(plain.SamePixels(src));
    }
}

// Maps of unequal shape and stride: the common area only, with the plain loop and the block passes,
// on the RGB bytes and through YCbCr.
TEST(BlurFrame, CommonAreaOfUnequalMaps)
{
    for (VectorCode code : {VectorCode::kPlainLoop, VectorCode::kFastest})
        for (int32_t channels : {1, 5})
            CheckCommonArea([&](const PixelMap& s, const PixelMap& d) {
                GaussianBlurFrame(s, d, 30, channels, true, true, code);
            });
    CheckCommonArea([](const PixelMap& s, const PixelMap& d) { GaussianBlurFrame(s, d, 0, 1, true, true); });
}

// The line buffers come from the engines' allocator: when any of them is refused, the plain loop
// and the block passes leave the source's pixels (also after the YCbCr step of Luma), and every
// block taken is given back.
TEST(BlurFrame, RefusedBuffersLeaveTheSource)
{
    const TestPixelMap src = RandomFrame(13, 9, 8);
    for (VectorCode code : {VectorCode::kPlainLoop, VectorCode::kFastest})
        for (int32_t channels : {1, 5})
            for (int32_t refused : {0, 1, 2}) {
                SCOPED_TRACE(testing::Message() << "code " << int(code) << ", channels " << channels << ", refused "
                                                << refused);
                TestAllocator allocator(std::numeric_limits<int32_t>::max(), refused);
                TestPixelMap dst(13, 9, 0, {1});
                GaussianBlurFrame(src.View(), dst.View(), 40, channels, true, true, code);
                if (refused < allocator.Requests())
                    EXPECT_TRUE(dst.SamePixels(src));
                EXPECT_EQ(allocator.Live(), 0);
            }
}

}  // namespace
