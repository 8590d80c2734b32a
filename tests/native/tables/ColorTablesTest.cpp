// The constant colour tables against their generator and against hand-checked rows, the 16-bit
// colour reads and the mask buffers' layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "filters/shared/YccTables.h"
#include "host/ColorTables.h"
#include "standin/core/Frame.h"
#include "tools/gen/ColorTableGen.h"

namespace {

// Binary mode keeps line endings as stored, so the comparison with the generated text is byte for
// byte. A file that can't be opened yields an empty string, which then shows up as a mismatch in
// the caller's EXPECT_EQ.
std::string ReadSource(const std::string& relative)
{
    std::ifstream in(std::string(TW_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The size test must come first: it stops memcmp from reading past a generated vector shorter than
// the table. The count is in elements, hence the sizeof(T) factor for the int16_t tables.
template <typename T>
bool SameBytes(const std::vector<T>& generated, const T* table, size_t count)
{
    return generated.size() == count && std::memcmp(generated.data(), table, count * sizeof(T)) == 0;
}

TEST(ColorTables, CheckedInDataIsWhatTheGeneratorWrites)
{
    EXPECT_TRUE(SameBytes(tablegen::LumaWeights(), GetLumaWeightTable(), kLumaWeightCount));
    EXPECT_TRUE(SameBytes(tablegen::ChromaTerms(), GetChromaTermTable(), kChromaTermCount));
    EXPECT_TRUE(SameBytes(tablegen::YuvToRgbTerms(), GetYuvToRgbTable(), kYuvToRgbCount));
    EXPECT_TRUE(SameBytes(tablegen::ChromaMagnitudes(), GetChromaMagnitudeTable(), kChromaMagnitudeCount));
    EXPECT_TRUE(SameBytes(tablegen::YccChromaTerms(), GetYccChromaTable(), kYccChromaCount));
    EXPECT_TRUE(SameBytes(tablegen::YccInverseTerms(), GetYccInverseTable(), kYccInverseCount));
    // The files themselves, so that a hand edit or a stale regeneration shows up as text.
    EXPECT_EQ(ReadSource("host/ColorTablesData.cpp"), tablegen::ColorTablesSource());
    EXPECT_EQ(ReadSource("filters/shared/YccTablesData.cpp"), tablegen::YccTablesSource());
}

TEST(ColorTables, DecimalRoundingIsExact)
{
    // The weight is the fraction weight / scale in whole numbers, so a half is met exactly: 125 x
    // 1772000 / 1000000 is 221.5 and gives 222. The 1.495 row must give 1; rounding in two steps,
    // first to 1.5, would give 2.
    struct Case {
        int64_t v, weight, scale;
        int32_t expected;
    } cases[] = {
        {25, 1140, 1000, 29},     // 28.5: binary 1.14 x 25 falls just below the half
        {-25, 1140, 1000, -29},   // halves away from zero
        {-3, 500, 1000, -2},      // -1.5
        {5, 299, 1000, 1},        // 1.495
        {125, 1772000, 1000000, 222},
        {-125, 1772000, 1000000, -222},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tablegen::RoundScaled(c.v, c.weight, c.scale), c.expected) << c.v << " x " << c.weight;

    // Around r^2 + r, where sqrt crosses r + 0.5.
    const int64_t squares[][2] = {{0, 0}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {12, 3}, {13, 4}, {50562, 225}};
    // (r + 0.5)^2 is r^2 + r + 0.25, so the whole number r^2 + r still rounds down to r and the
    // next one rounds up: 6 gives 2, 7 gives 3. The last pair is 2 x 159^2, whose root is about
    // 224.86.
    for (const auto& s : squares)
        EXPECT_EQ(tablegen::RoundedSqrt(s[0]), s[1]) << s[0];
}

TEST(ColorTables, HandCheckedRows)
{
    // Each table is a run of equal blocks, one per term: 256 entries for the luma and chroma
    // terms, 512 for the signed inverse terms. An inverse entry for value v sits at block start +
    // v + 256, so I0 of 25 is it[281]. The magnitude table has rows of 160 entries.
    const uint8_t* lw = GetLumaWeightTable();
    const uint8_t* ct = GetChromaTermTable();
    const int16_t* it = GetYuvToRgbTable();
    const uint8_t* mag = GetChromaMagnitudeTable();
    struct Row {
        const char* what;
        int value, expected;
    } rows[] = {
        {"luma R 1", lw[1], 0}, {"luma G 1", lw[256 + 1], 1}, {"luma B 1", lw[512 + 1], 0},
        {"luma R 100", lw[100], 30}, {"luma G 100", lw[356], 59}, {"luma B 100", lw[612], 11},
        {"luma R 255", lw[255], 76}, {"luma G 255", lw[511], 150}, {"luma B 255", lw[767], 29},
        {"T0 128", ct[128], 19}, {"T1 128", ct[256 + 128], 37}, {"T2 128", ct[512 + 128], 56},
        {"T3 128", ct[768 + 128], 79}, {"T4 128", ct[1024 + 128], 66}, {"T5 128", ct[1280 + 128], 13},
        {"T0 255", ct[255], 37}, {"T1 255", ct[256 + 255], 74}, {"T2 255", ct[512 + 255], 111},
        {"T3 255", ct[768 + 255], 157}, {"T4 255", ct[1024 + 255], 131}, {"T5 255", ct[1280 + 255], 26},
        {"I0 -256", it[0], -292}, {"I0 0", it[256], 0}, {"I0 255", it[511], 291},
        {"I1 -256", it[512], 101}, {"I1 0", it[512 + 256], 0}, {"I1 255", it[1023], -100},
        {"I2 -256", it[1024], 149}, {"I2 0", it[1024 + 256], 0}, {"I2 255", it[1535], -148},
        {"I3 -256", it[1536], -519}, {"I3 0", it[1536 + 256], 0}, {"I3 255", it[2047], 517},
        {"I0 25", it[256 + 25], 29},
        {"magnitude 159,159", mag[159 * 160 + 159], 225}, {"magnitude 1,1", mag[1 * 160 + 1], 1},
        {"magnitude 0,0", mag[0], 0}, {"magnitude 3,4", mag[3 * 160 + 4], 5},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.value, r.expected) << r.what;
    // The rows above sample only four magnitudes; this pass covers the whole table and shows that
    // nothing exceeds the entry for 159,159.
    int largest = 0;
    for (int i = 0; i < kChromaMagnitudeCount; ++i)
        largest = std::max(largest, int(mag[i]));
    EXPECT_EQ(largest, 225);
}

struct Yuv {
    int y, u, v;
};

// The chroma table stores unsigned terms, and the signs are applied here; the bytes promote to
// int, so negative sums survive. White gives U = 111 - 37 - 74 = 0 and V = 157 - 131 - 26 = 0.
// Channels must be 0 to 255, or an index runs into the next block.
Yuv YuvOf(int r, int g, int b)
{
    const uint8_t* lw = GetLumaWeightTable();
    const uint8_t* ct = GetChromaTermTable();
    return {lw[r] + lw[256 + g] + lw[512 + b], ct[512 + b] - ct[r] - ct[256 + g],
            ct[768 + r] - ct[1024 + g] - ct[1280 + b]};
}

TEST(ColorTables, GreysAndPrimaries)
{
    struct Case {
        int r, g, b;
        Yuv expected;
    } cases[] = {
        {255, 255, 255, {255, 0, 0}},
        {0, 0, 0, {0, 0, 0}},
        {5, 5, 5, {5, 0, -1}},
        {4, 4, 4, {3, 0, 0}},
        {0, 0, 255, {29, 111, -26}},
        {255, 0, 0, {76, -37, 157}},
    };
    for (const Case& c : cases) {
        const Yuv got = YuvOf(c.r, c.g, c.b);
        EXPECT_EQ(got.y, c.expected.y) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(got.u, c.expected.u) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(got.v, c.expected.v) << c.r << "," << c.g << "," << c.b;
    }
    // Three separately rounded terms are off by at most 0.5 each, 1.5 together, and the sums are
    // whole numbers, so a grey may miss by 1 but not by 2. Grey 4 does: its luma terms are 1 + 2 +
    // 0 = 3.
    for (int grey = 0; grey < 256; ++grey) {
        const Yuv got = YuvOf(grey, grey, grey);
        EXPECT_LE(std::abs(got.y - grey), 1) << grey;
        EXPECT_LE(std::abs(got.u), 1) << grey;
        EXPECT_LE(std::abs(got.v), 1) << grey;
    }
    // U and V are sums of per-channel terms, so their extremes lie at the corners of the cube.
    int uMin = 0, uMax = 0, vMin = 0, vMax = 0;
    // Bits 0, 1 and 2 of the corner number switch red, green and blue to 255. Corner 3 (red and
    // green) gives the lowest U, -37 - 74 = -111; corner 1 (red) gives the highest V, 157.
    for (int corner = 0; corner < 8; ++corner) {
        const Yuv got = YuvOf(corner & 1 ? 255 : 0, corner & 2 ? 255 : 0, corner & 4 ? 255 : 0);
        uMin = std::min(uMin, got.u), uMax = std::max(uMax, got.u);
        vMin = std::min(vMin, got.v), vMax = std::max(vMax, got.v);
    }
    EXPECT_EQ(uMin, -111);
    EXPECT_EQ(uMax, 111);
    EXPECT_EQ(vMin, -157);
    EXPECT_EQ(vMax, 157);
}

TEST(ColorTables, YccRows)
{
    // Halves round up, 126.5 to 127 at 253, except at the top: 0.5 x 255 is 127.5, yet the entry
    // is 127, not 128.
    const uint8_t* ct = GetYccChromaTable();
    // Inverse entries are indexed by the stored chroma byte, with 128 as zero: at 3 the term is
    // -125 x 1.772 = -221.5, rounded away from zero to -222.
    const int16_t* it = GetYccInverseTable();
    struct Row {
        const char* what;
        int value, expected;
    } rows[] = {
        {"0.168736 at 255", ct[255], 43}, {"0.331264 at 255", ct[256 + 255], 84},
        {"0.5 at 1", ct[512 + 1], 1}, {"0.5 at 253", ct[512 + 253], 127}, {"0.5 at 255", ct[512 + 255], 127},
        {"second 0.5 at 255", ct[768 + 255], 127},
        {"0.418688 at 255", ct[1024 + 255], 107}, {"0.081312 at 255", ct[1280 + 255], 21},
        {"1.402 at 0", it[0], -179}, {"1.402 at 128", it[128], 0}, {"1.402 at 255", it[255], 178},
        {"1.772 at 0", it[768], -227}, {"1.772 at 3", it[768 + 3], -222}, {"1.772 at 253", it[768 + 253], 222},
        {"1.772 at 255", it[768 + 255], 225},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.value, r.expected) << r.what;
}

TEST(Color16, ReadsPictureRowsAndStoresHighBytes)
{
    Frame f(3, 2);
    f.At(2, 0) = 0x11A0B0C0u;  // top row, last column
    f.At(2, 1) = 0x22010203u;
    Color16 c{};
    // Each 8-bit channel lands in the high byte with a zero low byte: red 0xA0 reads as 0xA000,
    // not 0xA0A0.
    ReadPixelRgb16(2, 0, &c, f.Handle());
    EXPECT_EQ(c.red, 0xA000);
    EXPECT_EQ(c.green, 0xB000);
    EXPECT_EQ(c.blue, 0xC000);
    ReadPixelRgb16(2, 1, &c, f.Handle());
    EXPECT_EQ(c.red, 0x0100);
    EXPECT_EQ(c.blue, 0x0300);

    uint8_t slot[4] = {0x5A, 0, 0, 0};
    // Only the high byte of each channel is kept, without rounding: 0x12FF gives 0x12, not 0x13.
    Color16ToBytes(Color16{0x12FF, 0x3400, 0x56AB}, slot);
    EXPECT_EQ(slot[0], 0x5A) << "byte 0 is left as it was";
    EXPECT_EQ(slot[1], 0x12);
    EXPECT_EQ(slot[2], 0x34);
    EXPECT_EQ(slot[3], 0x56);
}

// An allocator that records the size asked for and hands out a pattern-filled block.
std::vector<uint8_t> gBlock;
int32_t gAsked = -1;
bool gFail = false;
// The size is recorded before the failure check, so a failed allocation still counts as a call.
// gBlock owns the memory: a block is valid only until the next successful request refills it.
void* RecordingAllocator(int32_t bytes)
{
    gAsked = bytes;
    if (gFail)
        return nullptr;
    gBlock.assign(size_t(bytes), 0xCD);
    return gBlock.data();
}

TEST(BitmapBuffer, HeaderAndRowPadding)
{
    struct Case {
        Rect32 rect;
        int32_t bitCount, rowBytes;
    } cases[] = {
        {{0, 0, 1, 1}, 1, 2},
        {{0, 0, 16, 3}, 1, 2},
        {{2, 3, 19, 8}, 1, 4},   // 17 x 5
        {{0, 0, 3, 2}, 8, 4},
        {{0, 0, 720, 486}, 1, 90},
        {{0, 0, 5, 1}, 32, 20},
        {{4, 4, 4, 4}, 1, 0},    // empty: the header alone
    };
    // Rows are padded to an even number of bytes: 17 one-bit pixels need 3 bytes and take 4, so
    // the 17 x 5 case asks for 44 + 4 x 5 = 64 bytes.
    for (const Case& c : cases) {
        const int32_t width = c.rect.right - c.rect.left, height = c.rect.bottom - c.rect.top;
        gFail = false;
        BitmapBuffer* b = nullptr;
        // The block comes back both as the result and through the pointer argument, and the two
        // must agree. These are ASSERTs because the lines below dereference b.
        ASSERT_EQ(NewBitmapBuffer(&b, c.bitCount, c.rect, RecordingAllocator), b);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(BitmapRowBytes(c.bitCount, width), c.rowBytes);
        EXPECT_EQ(gAsked, 44 + c.rowBytes * height) << width << "x" << height;
        EXPECT_EQ(b->header.size, 40u);
        EXPECT_EQ(b->header.width, width);
        EXPECT_EQ(b->header.height, height);
        EXPECT_EQ(b->header.planes, 1);
        EXPECT_EQ(b->header.bitCount, c.bitCount);
        // The rest of the 40-byte header must be zeroed explicitly, since the allocator hands out
        // memory filled with 0xCD.
        EXPECT_EQ(std::vector<uint8_t>(gBlock.begin() + 16, gBlock.begin() + 40), std::vector<uint8_t>(24, 0));
        EXPECT_EQ(BitmapRows(b) - gBlock.data(), 44);
        // An empty rectangle's block ends where the rows would start, so reading a row byte there
        // would run past it.
        if (height > 0) {
            EXPECT_EQ(BitmapRows(b)[0], 0xCD) << "rows are left as allocated";
        }
    }
    // The leftmost pixel is the highest bit of its byte; pixel 9 is the second pixel of the second
    // byte, hence 0x40.
    EXPECT_EQ(MaskBit(0), 0x80);
    EXPECT_EQ(MaskBit(9), 0x40);
}

TEST(BitmapBuffer, RefusedAndFailedBlocks)
{
    struct Case {
        const char* what;
        Rect32 rect;
        bool allocatorFails, allocatorCalled;
    } cases[] = {
        {"allocation fails", {0, 0, 8, 8}, true, true},
        {"negative width", {10, 0, 2, 8}, false, false},
        {"negative height", {0, 8, 8, 0}, false, false},
        // 2^31 - 1 pixels wide and 8 rows: the size must not wrap to a small block.
        {"too large", {-1, 0, INT32_MAX, 8}, false, false},
    };
    for (const Case& c : cases) {
        gFail = c.allocatorFails;
        // -1 marks "not called": it tells a rectangle refused before any allocation from an
        // allocation that was tried and failed.
        gAsked = -1;
        // Starting from a non-null pointer proves that the function itself clears it on every
        // failing path. The pointer is only compared, never dereferenced here.
        BitmapBuffer* b = reinterpret_cast<BitmapBuffer*>(&gAsked);  // anything but null
        EXPECT_EQ(NewBitmapBuffer(&b, 1, c.rect, RecordingAllocator), nullptr) << c.what;
        EXPECT_EQ(b, nullptr) << c.what;
        EXPECT_EQ(gAsked != -1, c.allocatorCalled) << c.what;
    }
    // The flag is shared with the other buffer test, so it is left off whichever case runs last.
    gFail = false;
}

}  // namespace
