/*
 * Sharpens a frame in two passes over one destination: the blur is written there first, then the
 * mix reads each blurred pixel back and overwrites it. The destination is therefore also input, so
 * the blur must come first, each pixel may be mixed only once, and the source must stay a
 * separate, untouched frame. SharpenPixelsFrom is the scalar loop for whole frames, and for the
 * columns right of the last full group of eight when a vector loop did the others.
 */
#include "filters/sharpen/SharpenFrame.h"

#include <cstring>

#include "filters/shared/ChannelFrames.h"
#include "filters/shared/LumaSse2.h"
#include "filters/shared/YccFrame.h"
#include "host/ColorTables.h"

namespace {

// The colours of pixels whose luma exceeds t mixed, the rest and every alpha byte the source's.
template <class Mix>
void SharpenPixels(const PixelMap& source, const PixelMap& destination, int32_t x0, int64_t t, Mix mix)
{
    const uint8_t* lw = GetLumaWeightTable();
    for (int32_t y = 0; y < source.height; ++y) {
        const uint32_t* s = source.Row(y);
        uint32_t* d = destination.Row(y);
        for (int32_t x = x0; x < source.width; ++x) {
            const uint32_t sp = s[x];
            const int32_t r = int32_t(sp >> 16 & 0xFF), g = int32_t(sp >> 8 & 0xFF), b = int32_t(sp & 0xFF);
            if (lw[r] + lw[256 + g] + lw[512 + b] > t) {
                const uint32_t dp = d[x];
                d[x] = (sp & 0xFF000000u) | mix(r, int32_t(dp >> 16 & 0xFF)) << 16 |
                       mix(g, int32_t(dp >> 8 & 0xFF)) << 8 | mix(b, int32_t(dp & 0xFF));
            } else {
                d[x] = sp;
            }
        }
    }
}

// Truncates toward zero, so 50 gives 127 (from 127.5): luma 128 is mixed and 127 is copied. At 0 a
// pixel of luma 0 is still copied, and at 100 the limit of 255 leaves no pixel to mix.
int64_t LumaLimit(int32_t threshold) { return int64_t(threshold) * 255 / 100; }

void SharpenPixelsFrom(const PixelMap& source, const PixelMap& destination, int32_t x0, int32_t sharpness,
                       int64_t t)
{
    // The lambdas swap the arguments, making the blurred byte the base: source 120, blurred 100
    // and sharpness 150 give (10000 + 20 x 150) / 100 = 130. The width of the arithmetic is chosen
    // once per call, outside the pixel loops.
    if (sharpness >= -kMix32Limit && sharpness <= kMix32Limit)
        SharpenPixels(source, destination, x0, t, [sharpness](int32_t s, int32_t d) { return MixBytes32(d, s, sharpness); });
    else
        SharpenPixels(source, destination, x0, t, [sharpness](int32_t s, int32_t d) { return MixBytes64(d, s, sharpness); });
}

#if TW_VECTOR_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")
// The first `wide` pixels of a row (a multiple of eight) as the SSE2 loop of SharpenMixFast
// computes them, eight at a time in 256-bit registers.
void SharpenRowAvx2(const uint32_t* s, uint32_t* d, int32_t wide, int32_t sharpness, __m128i limit)
{
    const __m256i k = MixWeights32(sharpness);
    const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    for (int32_t x = 0; x < wide; x += 8) {
        const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m128i above = _mm_cmpgt_epi16(
            luma_sse2::Luma(luma_sse2::SplitChannels(_mm256_castsi256_si128(sp), _mm256_extracti128_si256(sp, 1))),
            limit);
        // Sign extension turns a 16-bit mask into a full 32-bit one; clearing its top byte makes
        // the blend take alpha from the source.
        const __m256i take = _mm256_andnot_si256(alpha, _mm256_cvtepi16_epi32(above));
        __m256i* at = reinterpret_cast<__m256i*>(d + x);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(sp, MixBytes32Avx2(_mm256_loadu_si256(at), sp, k), take));
    }
}
#pragma GCC pop_options
#endif

}  // namespace

void SharpenMixPlain(const PixelMap& wholeSource, const PixelMap& wholeDestination, int32_t sharpness,
                     int32_t threshold)
{
    PixelMap source = wholeSource, destination = wholeDestination;
    CommonArea(source, destination);
    SharpenPixelsFrom(source, destination, 0, sharpness, LumaLimit(threshold));
}

void SharpenMixFast(const PixelMap& wholeSource, const PixelMap& wholeDestination, int32_t sharpness,
                    int32_t threshold, VectorCode code)
{
    PixelMap source = wholeSource, destination = wholeDestination;
    CommonArea(source, destination);
    const int64_t t = LumaLimit(threshold);
#if defined(__SSE2__)
    // The single-precision mix is shown to be exact only up to this limit, so beyond it the scalar
    // integer loop takes the whole frame.
    if (sharpness < -kMixVectorLimit || sharpness > kMixVectorLimit) {
        SharpenPixelsFrom(source, destination, 0, sharpness, t);
        return;
    }
    // Eight pixels at a time: every colour mixed, then the pixels at or below the luma limit and
    // every alpha byte taken from the source; the last width % 8 pixels by the plain loop. Luma is
    // 0..255, so a limit held to -1..255 keeps every pixel's side of it.
    const __m128i k = MixWeights16(sharpness);
    // Without the clamp the cast could wrap: threshold 20000 gives 51000, which as int16_t is
    // -14536 and would mix every pixel instead of none.
    const __m128i limit = _mm_set1_epi16(int16_t(t < -1 ? -1 : t > 255 ? 255 : t));
    const __m128i alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    // Width 1923 gives 1920 and leaves three pixels per row to the scalar loop; a width below
    // eight gives 0.
    const int32_t wide = source.width & ~7;
    code = ResolveVectorCode(code);
#if TW_VECTOR_AVX2
    if (code == VectorCode::kAvx2 && VectorCodeAvailable(code)) {
        for (int32_t y = 0; y < source.height; ++y)
            SharpenRowAvx2(source.Row(y), destination.Row(y), wide, sharpness, limit);
        SharpenPixelsFrom(source, destination, wide, sharpness, t);
        return;
    }
#endif
    for (int32_t y = 0; y < source.height; ++y) {
        const uint32_t* s = source.Row(y);
        uint32_t* d = destination.Row(y);
        // Four pixels of the destination at `at`: their source pixels and 32-bit masks of the mixed.
        auto four = [&](uint32_t* at, __m128i sp, __m128i above) {
            __m128i* p = reinterpret_cast<__m128i*>(at);
            const __m128i take = _mm_andnot_si128(alpha, above);
            const __m128i mixed = MixBytes16(_mm_loadu_si128(p), sp, k);
            _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(take, mixed), _mm_andnot_si128(take, sp)));
        };
        for (int32_t x = 0; x < wide; x += 8) {
            const __m128i sp0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i sp1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x + 4));
            const __m128i above = _mm_cmpgt_epi16(luma_sse2::Luma(luma_sse2::SplitChannels(sp0, sp1)), limit);
            // Pairing each 16-bit mask with itself widens it to 32 bits, the low four pixels for
            // sp0 and the high four for sp1.
            four(d + x, sp0, _mm_unpacklo_epi16(above, above));
            four(d + x + 4, sp1, _mm_unpackhi_epi16(above, above));
        }
    }
    SharpenPixelsFrom(source, destination, wide, sharpness, t);
#else
    (void)code;
    SharpenPixelsFrom(source, destination, 0, sharpness, t);
#endif
}

void SharpenFrame(const PixelMap& wholeSource, const PixelMap& wholeDestination, int32_t sharpness,
                  int32_t threshold, int32_t channels, bool horizontal, bool vertical)
{
    PixelMap source = wholeSource, destination = wholeDestination;
    CommonArea(source, destination);
    if (source.Empty())
        return;
    // At 100 the mix returns the source byte whatever the blur holds, and with no direction there
    // is no blur to push away from, so both cases reduce to a copy.
    if (sharpness == 100 || (!horizontal && !vertical)) {
        CopyFrameRows(source, destination);
        return;
    }
    // The first entry equals the sum of the three taps after it: 3 for 1, 1, 1 and 1 for 0, 1, 0,
    // which keeps just the centre.
    static const int16_t kBox[] = {3, 1, 1, 1};
    static const int16_t kIdentity[] = {1, 0, 1, 0};
    BlurChosenChannels(source, destination, 3, kBox, kIdentity, channels, horizontal, vertical);

    SharpenMixFast(source, destination, sharpness, threshold);
}
