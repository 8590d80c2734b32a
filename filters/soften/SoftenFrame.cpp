#include "filters/soften/SoftenFrame.h"

#include <cstring>

#include "filters/compact/ChannelFrames.h"
#include "filters/sharpen/SharpenFrame.h"

namespace {

// The blur of each range and the identity of the same length (divisor first).
struct SoftenKernel {
    int32_t taps;
    int16_t blur[16];
    int16_t identity[16];
};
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
    for (int32_t y = 0; y < source.height; ++y) {
        const uint32_t* s = source.Row(y);
        uint32_t* d = destination.Row(y);
        for (int32_t x = x0; x < source.width; ++x) {
            const uint32_t sp = s[x], dp = d[x];
            uint32_t out = 0;
            for (int c = 0; c < 32; c += 8)
                out |= mix(int32_t(sp >> c & 0xFF), int32_t(dp >> c & 0xFF)) << c;
            d[x] = out;
        }
    }
}

void SoftenPixelsFrom(const PixelMap& source, const PixelMap& destination, int32_t x0, int32_t softness)
{
    if (softness >= -kMix32Limit && softness <= kMix32Limit)
        SoftenPixels(source, destination, x0, [softness](int32_t s, int32_t d) { return MixBytes32(s, d, softness); });
    else
        SoftenPixels(source, destination, x0, [softness](int32_t s, int32_t d) { return MixBytes64(s, d, softness); });
}

}  // namespace

void SoftenFrame(const PixelMap& source, const PixelMap& destination, int32_t softness, int32_t softnessRange,
                 int32_t channels, bool horizontal, bool vertical)
{
    if (source.Empty() || destination.Empty())
        return;
    if (softness <= 0 || (!horizontal && !vertical)) {
        CopyFrameRows(source, destination);
        return;
    }
    // Only a damaged record holds another range: it acts as Low.
    const SoftenKernel& k = kSoftenKernels[softnessRange >= 1 && softnessRange <= 4 ? softnessRange - 1 : 0];
    BlurChosenChannels(source, destination, k.taps, k.blur, k.identity, channels, horizontal, vertical);

    SoftenMixFast(source, destination, softness);
}

void SoftenMixPlain(const PixelMap& source, const PixelMap& destination, int32_t softness)
{
    SoftenPixelsFrom(source, destination, 0, softness);
}

void SoftenMixFast(const PixelMap& source, const PixelMap& destination, int32_t softness)
{
#if defined(__SSE2__)
    if (softness < -kMixVectorLimit || softness > kMixVectorLimit) {
        SoftenPixelsFrom(source, destination, 0, softness);
        return;
    }
    // Four pixels at a time; the last width % 4 pixels by the plain loop.
    const __m128i k = MixWeights16(softness);
    const int32_t wide = source.width & ~3;
    for (int32_t y = 0; y < source.height; ++y) {
        const uint32_t* s = source.Row(y);
        uint32_t* d = destination.Row(y);
        for (int32_t x = 0; x < wide; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), MixBytes16(sp, dp, k));
        }
    }
    SoftenPixelsFrom(source, destination, wide, softness);
#else
    SoftenPixelsFrom(source, destination, 0, softness);
#endif
}
