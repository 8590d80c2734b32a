// The full-range YCbCr frame conversions: primaries and greys through both directions, alpha,
// in-place use and the rounding drift of a round trip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "filters/shared/YccFrame.h"
#include "standin/core/Frame.h"

namespace {

// Nothing is masked, so each argument must be 0 to 255; a larger one would spill into the byte
// above. Pixel(0x80, 0, 128, 128) gives 0x80008080.
uint32_t Pixel(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Converts the by-value copy in place as a 1 x 1 frame of 4 bytes a row, so the caller's pixel is
// unchanged and source and destination are the same address.
uint32_t ToYcc(uint32_t p)
{
    ConvertFrameToYcc(reinterpret_cast<const uint8_t*>(&p), reinterpret_cast<uint8_t*>(&p), 1, 1, 4);
    return p;
}

uint32_t FromYcc(uint32_t p)
{
    ConvertFrameFromYcc(reinterpret_cast<uint8_t*>(&p), 1, 1, 4);
    return p;
}

TEST(YccFrame, PrimariesAndGreysRoundTrip)
{
    // Pixels as (alpha, red, green, blue); the YCbCr form as (alpha, Y, Cb, Cr).
    struct Case {
        // The `back` column is not always `rgb`, because the stored YCbCr bytes are rounded.
        // White's Cr of 127 is one below neutral, so red returns as 255 - 1.402, rounded to 254.
        // Grey 49 has Cb 129, so blue returns as 50 + 1.772, rounded to 52.
        const char* what;
        uint32_t rgb, ycc, back;
    } cases[] = {
        {"black", Pixel(0x80, 0, 0, 0), Pixel(0x80, 0, 128, 128), Pixel(0x80, 0, 0, 0)},
        {"white", Pixel(0xFF, 255, 255, 255), Pixel(0xFF, 255, 128, 127), Pixel(0xFF, 254, 255, 255)},
        {"red", Pixel(0x01, 255, 0, 0), Pixel(0x01, 76, 85, 255), Pixel(0x01, 254, 0, 0)},
        {"green", Pixel(0x00, 0, 255, 0), Pixel(0x00, 150, 44, 21), Pixel(0x00, 0, 255, 1)},
        // Cb of pure blue is 255 through the capped 0.5 entry, never 256.
        {"blue", Pixel(0x7F, 0, 0, 255), Pixel(0x7F, 29, 255, 107), Pixel(0x7F, 0, 0, 254)},
        {"grey 49", Pixel(0xFF, 49, 49, 49), Pixel(0xFF, 50, 129, 128), Pixel(0xFF, 50, 50, 52)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToYcc(c.rgb), c.ycc) << c.what;
        // The input is the expected YCbCr value, not the result of ToYcc, so an error in one
        // direction does not show up as a failure of the other.
        EXPECT_EQ(FromYcc(c.ycc), c.back) << c.what;
    }
}

TEST(YccFrame, RoundTripDriftIsSmall)
{
    int worstGrey = 0, worstColour = 0;
    // The largest difference over the three colour bytes; the shift stops before 24, so alpha is
    // left out. The bytes become int before the subtraction, which would wrap if unsigned. For
    // grey 49 against (50, 50, 52) the result is 3.
    auto drift = [](uint32_t a, uint32_t b) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return worst;
    };
    for (uint32_t v = 0; v < 256; ++v) {
        const uint32_t grey = Pixel(0, v, v, v);
        worstGrey = std::max(worstGrey, drift(grey, FromYcc(ToYcc(grey))));
    }
    // A step of 3 gives 86 levels a channel, with both 0 and 255 among them since 255 = 85 * 3.
    for (uint32_t r = 0; r < 256; r += 3)
        for (uint32_t g = 0; g < 256; g += 3)
            for (uint32_t b = 0; b < 256; b += 3) {
                const uint32_t p = Pixel(0, r, g, b);
                worstColour = std::max(worstColour, drift(p, FromYcc(ToYcc(p))));
            }
    EXPECT_LE(worstGrey, 3);
    EXPECT_LE(worstColour, 4);
}

TEST(YccFrame, WholeFramesInPlaceAndAlpha)
{
    Frame src = MakeTestFrame(17, 9, 3);
    for (int y = 0; y < 9; ++y)
        src.At(5, y) = (src.At(5, y) & 0x00FFFFFFu) | uint32_t(y * 25) << 24;
    // The copy is taken after column 5 got its varying alpha (0 to 200 down the rows), so both
    // conversions start from equal pixels.
    Frame separate(17, 9, 0), inPlace = src;
    const PixelMap s = src.View(), d = separate.View(), i = inPlace.View();
    // One stride serves both source and destination, so the two frames must have the same row
    // length in bytes.
    ConvertFrameToYcc(s.pixels, d.pixels, 17, 9, s.rowBytes);
    ConvertFrameToYcc(i.pixels, i.pixels, 17, 9, i.rowBytes);
    EXPECT_TRUE(separate == inPlace);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x) {
            ASSERT_EQ(separate.At(x, y), ToYcc(src.At(x, y))) << x << "," << y;
            ASSERT_EQ(separate.At(x, y) >> 24, src.At(x, y) >> 24);
        }
    // Converts back in place; `src` was never written, so it still supplies the reference pixels
    // below.
    ConvertFrameFromYcc(d.pixels, 17, 9, d.rowBytes);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(separate.At(x, y), FromYcc(ToYcc(src.At(x, y)))) << x << "," << y;
}

// The vector codes this build and processor can run, with the plain loop first when asked.
std::vector<VectorCode> Codes(bool withPlainLoop)
{
    std::vector<VectorCode> codes;
    if (withPlainLoop)
        codes.push_back(VectorCode::kPlainLoop);
    // Codes the processor lacks are skipped, so without the plain loop the list can be empty.
    for (VectorCode code : {VectorCode::kSse2, VectorCode::kAvx2})
        if (VectorCodeAvailable(code))
            codes.push_back(code);
    return codes;
}

// Each code's frame loops against the per-pixel formulas for every colour and every YCbCr triple,
// with the alpha byte varying too.
TEST(YccFrame, FrameLoopsMatchTheFormulasEverywhere)
{
    std::vector<uint32_t> frame(256 * 256), converted(256 * 256);
    for (VectorCode code : Codes(false))
        for (uint32_t high = 0; high < 256; ++high) {
            // `high` fills bits 16 to 23 and `i` the low 16, so the 256 frames together hold every
            // 24-bit value once. Alpha follows the low byte of `i`: for i = 258 it is 9546 mod 256
            // = 74.
            for (uint32_t i = 0; i < 256 * 256; ++i)
                frame[i] = (i * 37u & 0xFF) << 24 | high << 16 | i;
            const uint8_t* in = reinterpret_cast<const uint8_t*>(frame.data());
            uint8_t* out = reinterpret_cast<uint8_t*>(converted.data());
            ConvertFrameToYccUsing(code, in, out, 256, 256, 1024);
            for (uint32_t i = 0; i < 256 * 256; ++i)
                ASSERT_EQ(converted[i], YccOfPixel(frame[i])) << "code " << int(code) << std::hex << " " << frame[i];
            // The way back works in place, so it needs a fresh copy. The sizes are equal, so the
            // vector keeps its storage and `out` stays valid. The same words are now read as
            // YCbCr, including triples that no RGB colour produces.
            converted = frame;
            ConvertFrameFromYccUsing(code, out, 256, 256, 1024);
            for (uint32_t i = 0; i < 256 * 256; ++i)
                ASSERT_EQ(converted[i], RgbOfYccPixel(frame[i])) << "code " << int(code) << std::hex << " " << frame[i];
        }
}

// Rows of every width up to 19 (the vector loops' ends) and a padded stride.
TEST(YccFrame, RowEndsOfEveryWidth)
{
    for (VectorCode code : Codes(true))
        for (int32_t width = 1; width <= 19; ++width) {
            // The stride counts pixels and is multiplied by 4 for the calls. At width 5 it is 8
            // pixels or 32 bytes, with x = 5 to 7 as padding.
            const int32_t stride = width + 3, height = 2;
            std::vector<uint32_t> frame(size_t(stride * height)), out(frame.size(), 0xDEADBEEFu);
            for (size_t i = 0; i < frame.size(); ++i)
                frame[i] = uint32_t(i) * 2654435761u;
            std::vector<uint32_t> back = frame;
            ConvertFrameToYccUsing(code, reinterpret_cast<const uint8_t*>(frame.data()),
                                   reinterpret_cast<uint8_t*>(out.data()), width, height, stride * 4);
            ConvertFrameFromYccUsing(code, reinterpret_cast<uint8_t*>(back.data()), width, height, stride * 4);
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < stride; ++x) {
                    const size_t i = size_t(y * stride + x);
                    // Padding must survive both calls: `out` keeps its fill value there, while
                    // `back`, converted in place, keeps the words copied from `frame`.
                    ASSERT_EQ(out[i], x < width ? YccOfPixel(frame[i]) : 0xDEADBEEFu) << width << " " << x;
                    ASSERT_EQ(back[i], x < width ? RgbOfYccPixel(frame[i]) : frame[i]) << width << " " << x;
                }
        }
}

TEST(YccFrame, ChannelMasksOfTheYccModesAndDamagedChoices)
{
    EXPECT_EQ(ChannelMaskFor(kChannelsLuma), 4);    // byte 2, Y
    EXPECT_EQ(ChannelMaskFor(kChannelsChroma), 3);  // bytes 1 and 0, Cb and Cr
    // Values below and above the valid choices must select no channel at all.
    const int32_t outside[] = {-1, 9, 0x7FFFFFFF};
    for (int32_t c : outside)
        EXPECT_EQ(ChannelMaskFor(c), 0) << c;
}

}  // namespace
