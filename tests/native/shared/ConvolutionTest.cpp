// The separable convolution passes: hand-checked lines, the line ends, in-place use, lines longer
// than the old 1000-pixel buffer, and the vector kernel against the plain loop on random frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "filters/shared/Convolution.h"
#include "tests/native/support/TestAllocator.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

// Fills the picture (not the padding) with random pixels.
void Randomise(TestPixelMap& map, std::mt19937& rng)
{
    for (int32_t y = 0; y < map.Height(); ++y)
        for (int32_t x = 0; x < map.Width(); ++x)
            map.At(x, y) = static_cast<uint32_t>(rng());
}

uint32_t Grey(uint32_t v) { return v * 0x01010101u; }

const int16_t kBox5[] = {5, 1, 1, 1, 1, 1};
const int16_t kIdentity5[] = {1, 0, 0, 1, 0, 0};
const int16_t kLow3[] = {8, 2, 4, 2};
const int16_t kHigh7[] = {44, 2, 4, 8, 16, 8, 4, 2};
const int16_t kIdentity7[] = {1, 0, 0, 0, 1, 0, 0, 0};
const int16_t kNext3[] = {3, 0, 0, 3};  // output i takes position i + 1

enum class Pass { kRows, kColumns };

// One pass with the given code (the one the filters use by default).
void RunPass(Pass pass, PixMapHandle src, PixMapHandle dst, int32_t n, const int16_t* a, const int16_t* r,
             const int16_t* g, const int16_t* b, int32_t offset = 0, VectorCode code = VectorCode::kFastest)
{
    (pass == Pass::kRows ? ConvolveRowsUsing : ConvolveColumnsUsing)(code, src, dst, n, a, r, g, b, offset);
}

// One line through a pass: a row of a len x 1 frame, or a column of a 1 x len frame given top to
// bottom.
std::vector<uint32_t> Line(Pass pass, const std::vector<uint32_t>& line, int32_t n, const int16_t* kernel,
                           int32_t offset = 0, VectorCode code = VectorCode::kFastest)
{
    const int32_t len = int32_t(line.size());
    TestPixelMap src(pass == Pass::kRows ? len : 1, pass == Pass::kRows ? 1 : len, 0, {3});
    TestPixelMap dst = src;
    for (int32_t i = 0; i < len; ++i)
        (pass == Pass::kRows ? src.At(i, 0) : src.At(0, i)) = line[size_t(i)];
    RunPass(pass, src.Handle(), dst.Handle(), n, kernel, kernel, kernel, kernel, offset, code);
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < len; ++i)
        out.push_back(pass == Pass::kRows ? dst.At(i, 0) : dst.At(0, i));
    return out;
}

std::vector<uint32_t> Greys(std::initializer_list<uint32_t> values)
{
    std::vector<uint32_t> out;
    for (uint32_t v : values)
        out.push_back(Grey(v));
    return out;
}

TEST(Convolution, HandCheckedLines)
{
    struct Case {
        const char* what;
        Pass pass;
        int32_t n;
        const int16_t* kernel;
        std::vector<uint32_t> in, expected;
        int32_t offset;
    } cases[] = {
        // 54 / 5 = 10 at the third position; the last pixel keeps its weight in the last h outputs.
        {"box row", Pass::kRows, 5, kBox5, Greys({10, 10, 10, 10, 14}), Greys({10, 10, 10, 11, 12}), 0},
        {"box column, last pixel differs", Pass::kColumns, 5, kBox5, Greys({0, 0, 0, 0, 50}),
         Greys({0, 0, 10, 20, 30}), 0},
        {"box column, first pixel differs", Pass::kColumns, 5, kBox5, Greys({50, 0, 0, 0, 0}),
         Greys({30, 20, 10, 0, 0}), 0},
        {"identity keeps the ends", Pass::kRows, 5, kIdentity5, {0x01020304u, 0xFFFEFDFCu, 0x80000001u},
         {0x01020304u, 0xFFFEFDFCu, 0x80000001u}, 0},
        {"low row", Pass::kRows, 3, kLow3, Greys({0, 80, 0}), Greys({20, 40, 20}), 0},
        {"one pixel, 7 taps", Pass::kRows, 7, kHigh7, {0x7F3A0CE1u}, {0x7F3A0CE1u}, 0},
        {"one pixel column", Pass::kColumns, 5, kBox5, {0x12345678u}, {0x12345678u}, 0},
        // The next position along the line: rows run left to right, columns from the first row in
        // memory (the bottom of the picture) upward.
        {"direction of a row", Pass::kRows, 3, kNext3, Greys({1, 2, 3}), Greys({2, 3, 3}), 0},
        {"direction of a column", Pass::kColumns, 3, kNext3, Greys({1, 2, 3}), Greys({1, 1, 2}), 0},
        // The offset is added to each byte's result and the bytes are ORed unmasked: 256 in every
        // byte gives 0x01010100 (the alpha byte's carry leaves the word).
        {"offset, unmasked join", Pass::kRows, 5, kIdentity5, Greys({255, 7}), {0x01010100u, Grey(8)}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.pass, c.in, c.n, c.kernel, c.offset), c.expected) << c.what;
}

TEST(Convolution, EachByteHasItsKernel)
{
    // The skin detail blur: box on the colours, identity on alpha.
    TestPixelMap src(5, 1), dst(5, 1);
    const uint32_t in[] = {0x10000000u, 0x20050505u, 0x30000000u, 0x40000000u, 0x50141414u};
    for (int x = 0; x < 5; ++x)
        src.At(x, 0) = in[x];
    ConvolveRows(src.Handle(), dst.Handle(), 5, kIdentity5, kBox5, kBox5, kBox5, 0);
    // Colour at x = 0: (0 + 0 + 0 + 5 + 0) / 5 = 1; x = 2: (0 + 5 + 0 + 0 + 20) / 5 = 5;
    // x = 4: (0 + 0 + 20 + 20 + 20) / 5 = 12.
    const uint32_t expected[] = {0x10010101u, 0x20010101u, 0x30050505u, 0x40090909u, 0x500C0C0Cu};
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(dst.At(x, 0), expected[x]) << x;
}

TEST(Convolution, InPlaceMatchesSeparateMapsAndPaddingIsUntouched)
{
    std::mt19937 rng(7);
    for (Pass pass : {Pass::kRows, Pass::kColumns}) {
        TestPixelMap src(13, 9, 0, {2});
        Randomise(src, rng);
        TestPixelMap dst(13, 9, 0, {2}), inPlace = src;
        RunPass(pass, src.Handle(), dst.Handle(), 7, kHigh7, kIdentity7, kHigh7, kHigh7);
        RunPass(pass, inPlace.Handle(), inPlace.Handle(), 7, kHigh7, kIdentity7, kHigh7, kHigh7);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(inPlace.At(x, y), dst.At(x, y)) << x << "," << y;
        // The pad pixels of every row are not written.
        for (int y = 0; y < 9; ++y) {
            EXPECT_EQ(dst.Words()[size_t(y * 15 + 13)], 0xDEADBEEFu);
            EXPECT_EQ(inPlace.Words()[size_t(y * 15 + 14)], src.Words()[size_t(y * 15 + 14)]);
        }
    }
}

TEST(Convolution, EmptyFramesWriteNothing)
{
    const Rect32 bounds[] = {{0, 0, 0, 4}, {0, 0, 4, 0}, {5, 0, 1, 4}, {0, 5, 4, 1}};
    for (const Rect32& b : bounds)
        for (Pass pass : {Pass::kRows, Pass::kColumns}) {
            TestPixelMap src(4, 4, 0xDEADBEEFu), dst(4, 4, 0xDEADBEEFu);
            HostPixMap pm = **src.Handle();
            pm.bounds = b;
            HostPixMap* cell = &pm;
            RunPass(pass, &cell, dst.Handle(), 5, kBox5, kBox5, kBox5, kBox5);
            EXPECT_EQ(dst.Words(), std::vector<uint32_t>(16, 0xDEADBEEFu));
        }
    ConvolveRows(nullptr, nullptr, 5, kBox5, kBox5, kBox5, kBox5, 0);
    ConvolveColumns(nullptr, nullptr, 5, kBox5, kBox5, kBox5, kBox5, 0);
}

// A ramp along lines longer than the old 1000-pixel line buffer, against the sum written out, by
// the plain loop and by every vector code.
TEST(Convolution, LinesLongerThanAThousandPixels)
{
    const int16_t kMax15[] = {15, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    struct Case {
        int32_t length, n;
        const int16_t* kernel;
    } cases[] = {{996, 5, kBox5}, {986, 15, kMax15}, {1920, 5, kBox5}, {1920, 15, kMax15}, {1081, 7, kHigh7}};
    for (const Case& c : cases)
        for (Pass pass : {Pass::kRows, Pass::kColumns})
        for (VectorCode code : {VectorCode::kPlainLoop, VectorCode::kSse2, VectorCode::kAvx2}) {
            if (!VectorCodeAvailable(code))
                continue;
            std::vector<uint32_t> line;
            for (int32_t i = 0; i < c.length; ++i)
                line.push_back(Grey(uint32_t(i * 7 % 256)));
            const std::vector<uint32_t> out = Line(pass, line, c.n, c.kernel, 0, code);
            const int32_t h = c.n / 2;
            for (int32_t i = 0; i < c.length; ++i) {
                // Columns run from the bottom of the picture: position i from the top is line
                // position length - 1 - i along the column.
                uint32_t sum = 0;
                for (int32_t k = 0; k < c.n; ++k) {
                    int32_t at = pass == Pass::kRows ? i - h + k : (c.length - 1 - i) - h + k;
                    at = std::clamp(at, 0, c.length - 1);
                    at = pass == Pass::kRows ? at : c.length - 1 - at;
                    sum += (line[size_t(at)] & 0xFF) * uint32_t(c.kernel[k + 1]);
                }
                ASSERT_EQ(out[size_t(i)], Grey(sum / uint32_t(c.kernel[0])))
                    << c.length << " taps " << c.n << " at " << i << ", code " << int(code);
            }
        }
}

// A random kernel of n taps whose divisor is at least the sum of its taps.
std::vector<int16_t> RandomKernel(std::mt19937& rng, int32_t n)
{
    std::vector<int16_t> k(size_t(n) + 1);
    int32_t sum = 0;
    for (int32_t i = 1; i <= n; ++i) {
        k[size_t(i)] = int16_t(rng() % (n > 7 ? 4 : 17));
        sum += k[size_t(i)];
    }
    k[0] = int16_t(std::max(1, sum + int32_t(rng() % 3)));
    return k;
}

TEST(Convolution, VectorCodesMatchThePlainLoop)
{
    std::mt19937 rng(2024);
    const int16_t kWild[] = {3, 70, -2, 200, 9, 1};  // outside the vector codes' range
    const int16_t kWide[] = {128, 0, 128, 0};         // a tap above 127: SSE2 only
    std::vector<VectorCode> codes;
    for (VectorCode code : {VectorCode::kSse2, VectorCode::kAvx2, VectorCode::kFastest})
        if (VectorCodeAvailable(code))
            codes.push_back(code);
    ASSERT_FALSE(codes.empty());
    for (int round = 0; round < 120; ++round) {
        const int32_t width = 1 + int32_t(rng() % 45), height = 1 + int32_t(rng() % 23);
        const int32_t n = std::vector<int32_t>{1, 3, 5, 7, 9, 15}[rng() % 6];
        std::vector<int16_t> k[4];
        for (auto& kernel : k)
            kernel = RandomKernel(rng, n);
        const int16_t* q[4] = {k[0].data(), k[1].data(), k[2].data(), k[3].data()};
        if (round % 10 == 9 && n == 5)
            q[round % 4] = kWild;
        if (round % 10 == 4 && n == 3)
            q[round % 4] = kWide;
        for (Pass pass : {Pass::kRows, Pass::kColumns}) {
            TestPixelMap src(width, height, 0, {int32_t(rng() % 3)});
            Randomise(src, rng);
            TestPixelMap plain = src, plainInPlace = src;
            RunPass(pass, src.Handle(), plain.Handle(), n, q[0], q[1], q[2], q[3], 0, VectorCode::kPlainLoop);
            RunPass(pass, plainInPlace.Handle(), plainInPlace.Handle(), n, q[0], q[1], q[2], q[3], 0,
                    VectorCode::kPlainLoop);
            for (VectorCode code : codes) {
                TestPixelMap fast = src, inPlace = src;
                RunPass(pass, src.Handle(), fast.Handle(), n, q[0], q[1], q[2], q[3], 0, code);
                RunPass(pass, inPlace.Handle(), inPlace.Handle(), n, q[0], q[1], q[2], q[3], 0, code);
                ASSERT_EQ(fast.Words(), plain.Words())
                    << "code " << int(code) << ", round " << round << ", " << width << "x" << height << ", taps " << n;
                ASSERT_EQ(inPlace.Words(), plainInPlace.Words()) << "in place, code " << int(code) << ", round " << round;
            }
        }
    }
}

// The line buffers come from the engines' allocator. A vector code whose buffer is refused leaves
// the pass to the plain loop (the same bytes); when the plain loop's is refused too, nothing is
// written. Every block taken is given back.
TEST(Convolution, RefusedBuffers)
{
    std::mt19937 rng(5);
    for (Pass pass : {Pass::kRows, Pass::kColumns})
        for (VectorCode code : {VectorCode::kPlainLoop, VectorCode::kSse2, VectorCode::kAvx2}) {
            if (!VectorCodeAvailable(code))
                continue;
            SCOPED_TRACE(testing::Message() << (pass == Pass::kRows ? "rows" : "columns") << ", code " << int(code));
            TestPixelMap src(11, 6, 0, {1});
            Randomise(src, rng);
            TestPixelMap expected(11, 6, 0, {1});
            RunPass(pass, src.Handle(), expected.Handle(), 5, kBox5, kBox5, kIdentity5, kBox5, 0, VectorCode::kPlainLoop);
            {
                TestAllocator firstRefused(std::numeric_limits<int32_t>::max(), 0);
                TestPixelMap dst(11, 6, 0, {1});
                RunPass(pass, src.Handle(), dst.Handle(), 5, kBox5, kBox5, kIdentity5, kBox5, 0, code);
                EXPECT_EQ(dst.Words(), code == VectorCode::kPlainLoop ? TestPixelMap(11, 6, 0, {1}).Words() : expected.Words());
                EXPECT_EQ(firstRefused.Live(), 0);
            }
            TestAllocator allRefused(0);
            TestPixelMap dst(11, 6, 0x33333333u, {1});
            RunPass(pass, src.Handle(), dst.Handle(), 5, kBox5, kBox5, kIdentity5, kBox5, 0, code);
            EXPECT_EQ(dst.Words(), TestPixelMap(11, 6, 0x33333333u, {1}).Words());
            EXPECT_GE(allRefused.Requests(), 1);
        }
}

}  // namespace
