#include "filters/dropout/DropoutRepair.h"

#include <algorithm>

#include "filters/shared/EngineAllocator.h"
#include "filters/shared/LumaSse2.h"
#include "host/ColorTables.h"

namespace {

// sens * 255 / 100, truncated toward zero. The record's values are host-adjustable, so the product
// is formed in 64 bits and the limit held to -1..256, which compares with every luma (0..255)
// exactly as the unbounded value would.
int32_t PercentToLumaLimit(int32_t sens)
{
    const int64_t limit = int64_t(sens) * 255 / 100;
    return int32_t(std::clamp<int64_t>(limit, -1, 256));
}

inline int32_t AbsDiff(int32_t a, int32_t b) { return a > b ? a - b : b - a; }

// |dBlue| + |dGreen| + |dRed| of two pixels; alpha takes no part.
inline int32_t ColourDistance(uint32_t a, uint32_t b)
{
    return AbsDiff(int32_t(a & 0xFF), int32_t(b & 0xFF)) + AbsDiff(int32_t(a >> 8 & 0xFF), int32_t(b >> 8 & 0xFF)) +
           AbsDiff(int32_t(a >> 16 & 0xFF), int32_t(b >> 16 & 0xFF));
}

// FindVectorMedian of a 3-pixel window from its three pairwise distances: every sum is at most
// 1530, so the first pixel always replaces the start value, and "<=" again hands ties to the
// later pixel.
inline int32_t VectorMedianOfThree(uint32_t a, uint32_t b, uint32_t c)
{
    const int32_t ab = ColourDistance(a, b), ac = ColourDistance(a, c), bc = ColourDistance(b, c);
    int32_t best = 0, bestSum = ab + ac;
    if (ab + bc <= bestSum) {
        best = 1;
        bestSum = ab + bc;
    }
    if (ac + bc <= bestSum)
        best = 2;
    return best;
}

}  // namespace

int32_t FindVectorMedian(const uint32_t* window, int32_t count)
{
    int32_t best = 0;
    int32_t bestSum = 10000;
    for (int32_t i = 0; i < count; ++i) {
        int32_t sum = 0;
        for (int32_t j = 0; j < count; ++j)
            sum += ColourDistance(window[i], window[j]);
        // "<=": a later pixel with an equal sum replaces an earlier one.
        if (sum <= bestSum) {
            best = i;
            bestSum = sum;
        }
    }
    return best;
}

namespace {

struct DropoutLimits {
    int32_t white, black;
    const uint8_t* luma;
    bool Outside(uint32_t p) const
    {
        const int32_t y = luma[p >> 16 & 0xFF] + luma[256 + (p >> 8 & 0xFF)] + luma[512 + (p & 0xFF)];
        return y > white || y < black;
    }
};

// The top and bottom half rows have no full window: copied unchanged through the engines' copy
// (the host's CopyMemBlock in the plug-in). In a frame of fewer than
// 2 * half + 1 rows they cover every row (only rows that exist are copied).
void CopyBorderRows(const PixelMap& src, const PixelMap& dst, int32_t half)
{
    const size_t rowBytes = size_t(src.width) * 4;
    for (int32_t i = 0; i < half; ++i) {
        const int32_t top = std::min(i, src.height - 1);
        const int32_t bottom = std::max(src.height - 1 - i, int32_t(0));
        EngineCopy(src.Row(top), dst.Row(top), rowBytes);
        EngineCopy(src.Row(bottom), dst.Row(bottom), rowBytes);
    }
}

#if defined(__SSE2__)
// ColourDistance of four pixel pairs in 32-bit lanes: the bytes' absolute differences with alpha
// cleared, added as (blue + green) and (red + 0) in 16-bit halves, then the halves added.
inline __m128i ColourDistanceSse2(__m128i a, __m128i b)
{
    const __m128i diff = _mm_and_si128(_mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a)),
                                       _mm_set1_epi32(0x00FFFFFF));
    const __m128i evenOdd = _mm_set1_epi32(0x00FF00FF);
    const __m128i halves = _mm_add_epi16(_mm_and_si128(diff, evenOdd), _mm_and_si128(_mm_srli_epi32(diff, 8), evenOdd));
    return _mm_add_epi32(_mm_and_si128(halves, _mm_set1_epi32(0xFFFF)), _mm_srli_epi32(halves, 16));
}

inline __m128i Select(__m128i mask, __m128i ifSet, __m128i otherwise)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// VectorMedianOfThree of four windows (a, b, c in window order) at once: the later pixel wins
// where its sum is not greater.
inline __m128i MedianOfThreeSse2(__m128i a, __m128i b, __m128i c)
{
    const __m128i ab = ColourDistanceSse2(a, b), ac = ColourDistanceSse2(a, c), bc = ColourDistanceSse2(b, c);
    const __m128i sumA = _mm_add_epi32(ab, ac), sumB = _mm_add_epi32(ab, bc), sumC = _mm_add_epi32(ac, bc);
    const __m128i keepA = _mm_cmpgt_epi32(sumB, sumA);
    const __m128i best = Select(keepA, a, b);
    const __m128i bestSum = Select(keepA, sumA, sumB);
    return Select(_mm_cmpgt_epi32(sumC, bestSum), best, c);
}
#endif

}  // namespace

void RemoveDropoutsPlain(const PixelMap& source, const PixelMap& destination, int32_t windowLines,
                         int32_t whiteSens, int32_t blackSens)
{
    PixelMap src = source, dst = destination;
    CommonArea(src, dst);
    if (src.Empty())
        return;
    windowLines = std::clamp(windowLines, int32_t(1), kMaxDropoutWindowLines);
    const int32_t half = windowLines / 2;
    const DropoutLimits limits{PercentToLumaLimit(whiteSens), PercentToLumaLimit(blackSens), GetLumaWeightTable()};
    // The window in stored-row order: window[0] is the lowest picture row (half rows below the
    // pixel), window[half] the pixel itself, window[2 * half] the row half above it.
    uint32_t window[2 * (kMaxDropoutWindowLines / 2) + 1];
    for (int32_t y = half; y < src.height - half; ++y) {
        uint32_t* out = dst.Row(y);
        for (int32_t x = 0; x < src.width; ++x) {
            for (int32_t k = 0; k <= 2 * half; ++k)
                window[k] = src.Row(y + half - k)[x];
            out[x] = limits.Outside(window[half]) ? window[FindVectorMedian(window, windowLines)] : window[half];
        }
    }
    CopyBorderRows(src, dst, half);
}

void RemoveDropouts(const PixelMap& source, const PixelMap& destination, int32_t windowLines, int32_t whiteSens,
                    int32_t blackSens)
{
    if (windowLines != 3) {
        RemoveDropoutsPlain(source, destination, windowLines, whiteSens, blackSens);
        return;
    }
    PixelMap src = source, dst = destination;
    CommonArea(src, dst);
    if (src.Empty())
        return;
    // The 3-line window with its rows hoisted and the median from three distances.
    const DropoutLimits limits{PercentToLumaLimit(whiteSens), PercentToLumaLimit(blackSens), GetLumaWeightTable()};
    for (int32_t y = 1; y < src.height - 1; ++y) {
        const uint32_t* below = src.Row(y + 1);
        const uint32_t* row = src.Row(y);
        const uint32_t* above = src.Row(y - 1);
        uint32_t* out = dst.Row(y);
        auto repair = [&](int32_t x) {
            const uint32_t p = row[x];
            if (!limits.Outside(p)) {
                out[x] = p;
                return;
            }
            const uint32_t window[3] = {below[x], p, above[x]};
            out[x] = window[VectorMedianOfThree(window[0], window[1], window[2])];
        };
        int32_t x = 0;
#if defined(__SSE2__)
        // Eight pixels at a time: a group with none outside the limits (the common case) is
        // copied; in one with any, every pixel's median is computed and taken where it is outside.
        const __m128i white = _mm_set1_epi16(int16_t(limits.white)), black = _mm_set1_epi16(int16_t(limits.black));
        for (; x + 8 <= src.width; x += 8) {
            const __m128i p0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i p1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4));
            const __m128i luma = luma_sse2::Luma(luma_sse2::SplitChannels(p0, p1));
            const __m128i outside = _mm_or_si128(_mm_cmpgt_epi16(luma, white), _mm_cmplt_epi16(luma, black));
            if (_mm_movemask_epi8(outside) == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), p0);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), p1);
                continue;
            }
            const __m128i m0 = MedianOfThreeSse2(_mm_loadu_si128(reinterpret_cast<const __m128i*>(below + x)), p0,
                                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x)));
            const __m128i m1 = MedianOfThreeSse2(_mm_loadu_si128(reinterpret_cast<const __m128i*>(below + x + 4)), p1,
                                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x + 4)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), Select(_mm_unpacklo_epi16(outside, outside), m0, p0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4),
                             Select(_mm_unpackhi_epi16(outside, outside), m1, p1));
        }
#endif
        for (; x < src.width; ++x)
            repair(x);
    }
    CopyBorderRows(src, dst, 1);
}

void DropoutFrame(const PixelMap& src, const PixelMap& dst, int32_t whiteSens, int32_t blackSens)
{
    RemoveDropouts(src, dst, 3, whiteSens, blackSens);
}
