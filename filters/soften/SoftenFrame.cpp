/*
 * Blurs the source into the destination and then mixes the source back in, so the destination is
 * first the blurred input and then the result. SoftenFrame runs the two steps in that order. The
 * mix uses vector code while the softness lies within kMixVectorLimit and a plain loop otherwise;
 * both overwrite the destination in place.
 */
#include "filters/soften/SoftenFrame.h"

#include <cstring>

#include "filters/shared/ChannelFrames.h"
#include "filters/shared/MixKernel.h"

namespace {

// The blur of each range and the identity of the same length (divisor first).
struct SoftenKernel {
    // The divisor stands before the weights, so taps + 1 entries of each array are in use; 15 taps
    // fill all 16.
    int32_t taps;
    int16_t blur[16];
    int16_t identity[16];
};
// Each divisor is the sum of its weights, so an even area keeps its level: 2 + 4 + 2 = 8 and 2 + 4
// + 8 + 4 + 2 = 20. The identity has its 1 on the middle tap and so returns the pixel unshifted.
const SoftenKernel kSoftenKernels[4] = {
    {3, {8, 2, 4, 2}, {1, 0, 1, 0}},
    {5, {20, 2, 4, 8, 4, 2}, {1, 0, 0, 1, 0, 0}},
    {7, {44, 2, 4, 8, 16, 8, 4, 2}, {1, 0, 0, 0, 1, 0, 0, 0}},
    {15, {15, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
};

// Every pixel from x0 on, all four bytes, is mixed; no level test.
template <class Mix>
void SoftenPixels(const PixelMap& source, const PixelMap& destination, int32_t x0, Mix mix)
{
    // The bounds come from the source alone, so the caller must have cut both maps to one size.
    for (int32_t y = 0; y < source.height; ++y) {
        const uint32_t* s = source.Row(y);
        uint32_t* d = destination.Row(y);
        for (int32_t x = x0; x < source.width; ++x) {
            const uint32_t sp = s[x], dp = d[x];
            // The mixed bytes are shifted into place without a mask, so mix has to return 0..255;
            // anything larger would spill into the next byte.
            uint32_t out = 0;
            for (int c = 0; c < 32; c += 8)
                out |= mix(int32_t(sp >> c & 0xFF), int32_t(dp >> c & 0xFF)) << c;
            d[x] = out;
        }
    }
}

// The arithmetic is chosen once per call, not once per byte.
void SoftenPixelsFrom(const PixelMap& source, const PixelMap& destination, int32_t x0, int32_t softness)
{
    if (softness >= -kMix32Limit && softness <= kMix32Limit)
        SoftenPixels(source, destination, x0, [softness](int32_t s, int32_t d) { return MixBytes32(s, d, softness); });
    else
        SoftenPixels(source, destination, x0, [softness](int32_t s, int32_t d) { return MixBytes64(s, d, softness); });
}

#if TW_VECTOR_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")
// A row's pixels from 0 in steps of eight, up to `wide`; returns where it stopped.
int32_t SoftenRowAvx2(const uint32_t* s, uint32_t* d, int32_t wide, int32_t softness)
{
    const __m256i k = MixWeights32(softness);
    int32_t x = 0;
    // Stops before a block would pass `wide`: with wide = 12 it returns 8, and the caller's loop
    // of four does the rest. The unaligned loads and stores let a row start at any address.
    for (; x + 8 <= wide; x += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(d + x);
        _mm256_storeu_si256(at, MixBytes32Avx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x)),
                                               _mm256_loadu_si256(at), k));
    }
    return x;
}
#pragma GCC pop_options
#endif

}  // namespace

void SoftenFrame(const PixelMap& wholeSource, const PixelMap& wholeDestination, int32_t softness,
                 int32_t softnessRange, int32_t channels, bool horizontal, bool vertical)
{
    // CommonArea changes the maps it is given, so it works on copies.
    PixelMap source = wholeSource, destination = wholeDestination;
    CommonArea(source, destination);
    if (source.Empty())
        return;
    if (softness <= 0 || (!horizontal && !vertical)) {
        CopyFrameRows(source, destination);
        return;
    }
    // Only a damaged record holds another range: it acts as Low.
    const SoftenKernel& k = kSoftenKernels[softnessRange >= 1 && softnessRange <= 4 ? softnessRange - 1 : 0];
    BlurChosenChannels(source, destination, k.taps, k.blur, k.identity, channels, horizontal, vertical);

    // Has to follow the blur, whose bytes it reads and replaces. With softness 25, a source byte
    // of 200 and a blurred one of 100 give 25 + 150 = 175.
    SoftenMixFast(source, destination, softness);
}

void SoftenMixPlain(const PixelMap& wholeSource, const PixelMap& wholeDestination, int32_t softness)
{
    PixelMap source = wholeSource, destination = wholeDestination;
    CommonArea(source, destination);
    SoftenPixelsFrom(source, destination, 0, softness);
}

void SoftenMixFast(const PixelMap& wholeSource, const PixelMap& wholeDestination, int32_t softness, VectorCode code)
{
    PixelMap source = wholeSource, destination = wholeDestination;
    CommonArea(source, destination);
#if defined(__SSE2__)
    if (softness < -kMixVectorLimit || softness > kMixVectorLimit) {
        SoftenPixelsFrom(source, destination, 0, softness);
        return;
    }
    // Eight pixels at a time with AVX2 where the processor has it and the code asks for it, then
    // four at a time; the last width % 4 pixels by the plain loop.
    const __m128i k = MixWeights16(softness);
    // Rounds down to a multiple of four: a width of 1923 gives 1920 and leaves three pixels.
    const int32_t wide = source.width & ~3;
    code = ResolveVectorCode(code);
#if TW_VECTOR_AVX2
    const bool avx2 = code == VectorCode::kAvx2 && VectorCodeAvailable(code);
#endif
    for (int32_t y = 0; y < source.height; ++y) {
        const uint32_t* s = source.Row(y);
        uint32_t* d = destination.Row(y);
        int32_t x = 0;
#if TW_VECTOR_AVX2
        if (avx2)
            x = SoftenRowAvx2(s, d, wide, softness);
#endif
        for (; x < wide; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), MixBytes16(sp, dp, k));
        }
    }
    // Starts at `wide` so that no pixel is mixed twice; a second pass would take the first result
    // for the blurred value.
    SoftenPixelsFrom(source, destination, wide, softness);
#else
    (void)code;
    SoftenPixelsFrom(source, destination, 0, softness);
#endif
}
