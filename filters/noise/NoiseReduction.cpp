/*
 * Averages dark pixels with matching pixels of the neighbouring frames. Both frame functions crop
 * the four maps to their common area, turn the sensitivities into luma limits once, then work row
 * by row. With SSE2, ReduceRowSse2 handles whole groups of eight pixels and ReduceRowPlain
 * finishes the row from the index it returns. Both routes must give identical bytes, so a change
 * to the arithmetic in one has to be made in the other.
 */
#include "filters/noise/NoiseReduction.h"

#include <algorithm>

#include "filters/shared/LumaSse2.h"
#include "host/ColorTables.h"

namespace {

// The four maps cut to the area they all have.
void CommonArea(PixelMap& src, PixelMap& prev, PixelMap& next, PixelMap& dst)
{
    // Taking the smallest width and height means that no row loop reads or writes outside the
    // smallest map.
    const int32_t w = std::min({src.width, prev.width, next.width, dst.width});
    const int32_t h = std::min({src.height, prev.height, next.height, dst.height});
    src = src.TopLeft(w, h), prev = prev.TopLeft(w, h), next = next.TopLeft(w, h), dst = dst.TopLeft(w, h);
}

// sens * 255 / 100 truncated toward zero, in 64 bits because the record's values are
// host-adjustable; held to -1..256, which compares with every luma (0..255) and every luma
// difference's magnitude (0..255) exactly as the unbounded value would.
int32_t PercentToLumaLimit(int64_t sens)
{
    // The default level of 30 gives 7650 / 100 = 76, so luma 75 is averaged and 76 is copied.
    return int32_t(std::clamp<int64_t>(sens * 255 / 100, -1, 256));
}

struct NoiseLimits {
    int32_t level;  // luma below it is averaged
    int32_t edge;   // a neighbour within it of the pixel's luma takes part
    const uint8_t* weights;

    // edgeSens is widened before the subtraction, as 100 minus a very negative int32 would
    // overflow. The default of 90 leaves 10 percent, which gives an edge limit of 25.
    NoiseLimits(int32_t levelSens, int32_t edgeSens)
        : level(PercentToLumaLimit(levelSens)), edge(PercentToLumaLimit(100 - int64_t(edgeSens))),
          weights(GetLumaWeightTable())
    {
    }
    int32_t Luma(uint32_t p) const
    {
        // The table holds three runs of 256 weights, for red, green and blue in that order; the
        // alpha byte plays no part.
        return weights[p >> 16 & 0xFF] + weights[256 + (p >> 8 & 0xFF)] + weights[512 + (p & 0xFF)];
    }
};

// One destination pixel from the source pixel s and the neighbours' pixels at its position.
uint32_t ReducePixel(const NoiseLimits& limits, uint32_t s, uint32_t previous, uint32_t next)
{
    const int32_t luma = limits.Luma(s);
    // A level limit of 0 or -1 thus copies every pixel, while 256 lets every pixel through to the
    // averaging.
    if (luma >= limits.level)
        return s;
    int32_t red = int32_t(s >> 16 & 0xFF), green = int32_t(s >> 8 & 0xFF), blue = int32_t(s & 0xFF);
    // Counting starts at 1 for the source pixel itself, so the division below never meets zero.
    int32_t count = 1;
    for (const uint32_t q : {previous, next}) {
        // Neighbours are compared with the source pixel's luma, not with the running mean, so
        // their order doesn't matter. A negative edge limit shuts both out.
        if (AbsInt(limits.Luma(q) - luma) <= limits.edge) {
            red += int32_t(q >> 16 & 0xFF);
            green += int32_t(q >> 8 & 0xFF);
            blue += int32_t(q & 0xFF);
            ++count;
        }
    }
    // Sums of up to three bytes (at most 765), divided once: every channel stays in 0..255.
    return (s & 0xFF000000u) | uint32_t(red / count) << 16 | uint32_t(green / count) << 8 | uint32_t(blue / count);
}

void ReduceRowPlain(const NoiseLimits& limits, const uint32_t* s, const uint32_t* p, const uint32_t* n, uint32_t* d,
                    int32_t from, int32_t to)
{
    for (int32_t x = from; x < to; ++x)
        d[x] = ReducePixel(limits, s[x], p[x], n[x]);
}

#if defined(__SSE2__)
// Eight pixels at a time. Lumas, sums (at most 765) and counts sit in 16-bit lanes; the division
// by the count is sum for 1, sum >> 1 for 2 and mulhi(sum, 43691) >> 1 for 3, which equals
// sum / 3 for every sum up to 765.
int32_t ReduceRowSse2(const NoiseLimits& limits, const uint32_t* s, const uint32_t* p, const uint32_t* n, uint32_t* d,
                      int32_t width)
{
    using namespace luma_sse2;
    // The limits were held to -1..256, so the narrowing to 16 bits loses nothing.
    const __m128i level = _mm_set1_epi16(int16_t(limits.level));
    // SSE2 has a signed less-than for 16-bit lanes but no less-or-equal, so "at most 25" is tested
    // as "below 26".
    const __m128i edgePlusOne = _mm_set1_epi16(int16_t(limits.edge + 1));
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), two = _mm_set1_epi16(2),
                  three = _mm_set1_epi16(3), third = _mm_set1_epi16(int16_t(43691)),
                  alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        // Unaligned loads and stores are used because a row or a cropped map need not start on a
        // 16-byte boundary.
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x + 4));
        const Channels8 cs = SplitChannels(s0, s1);
        const __m128i luma = Luma(cs);
        const __m128i dark = _mm_cmplt_epi16(luma, level);
        // When none of the eight pixels is below the level, they are copied as they are and the
        // neighbours aren't even loaded.
        if (_mm_movemask_epi8(dark) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), s0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), s1);
            continue;
        }
        const Channels8 cp = SplitChannels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 4)));
        const Channels8 cn = SplitChannels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(n + x)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(n + x + 4)));
        // All ones where |luma of the neighbour - luma| <= edge.
        auto within = [&](__m128i neighbourLuma) {
            const __m128i diff = _mm_sub_epi16(neighbourLuma, luma);
            // SSE2 has no 16-bit absolute value, so the larger of diff and -diff stands in for it.
            return _mm_cmplt_epi16(_mm_max_epi16(diff, _mm_sub_epi16(zero, diff)), edgePlusOne);
        };
        const __m128i mp = within(Luma(cp)), mn = within(Luma(cn));
        // A true mask lane is -1, so subtracting it adds one: with both neighbours taking part, 1
        // + 1 + 1 = 3.
        const __m128i count = _mm_sub_epi16(_mm_sub_epi16(one, mp), mn);
        const __m128i is3 = _mm_cmpeq_epi16(count, three), is2 = _mm_cmpeq_epi16(count, two);
        const __m128i is1 = _mm_andnot_si128(_mm_or_si128(is3, is2), _mm_cmpeq_epi16(zero, zero));
        auto mean = [&](__m128i a, __m128i b, __m128i c) {
            // ANDing with the masks turns a neighbour that is left out into zero, so it adds
            // nothing to the sum.
            const __m128i sum = _mm_add_epi16(a, _mm_add_epi16(_mm_and_si128(b, mp), _mm_and_si128(c, mn)));
            // For the largest sum, 765 * 43691 has a high half of 510, and shifting that right
            // once gives 255.
            const __m128i byThree = _mm_srli_epi16(_mm_mulhi_epu16(sum, third), 1);
            return _mm_or_si128(_mm_or_si128(_mm_and_si128(is3, byThree), _mm_and_si128(is2, _mm_srli_epi16(sum, 1))),
                                _mm_and_si128(is1, sum));
        };
        const __m128i red = mean(cs.red, cp.red, cn.red);
        // Blue takes the low byte and green the high byte of each lane, so interleaving with red
        // below yields pixels in the source's channel order with an empty alpha byte.
        const __m128i blueGreen = _mm_or_si128(mean(cs.blue, cp.blue, cn.blue),
                                               _mm_slli_epi16(mean(cs.green, cp.green, cn.green), 8));
        const __m128i avg0 = _mm_or_si128(_mm_unpacklo_epi16(blueGreen, red), _mm_and_si128(s0, alpha));
        const __m128i avg1 = _mm_or_si128(_mm_unpackhi_epi16(blueGreen, red), _mm_and_si128(s1, alpha));
        // Pairing each 16-bit mask lane with itself widens it to cover a whole 32-bit pixel.
        const __m128i dark0 = _mm_unpacklo_epi16(dark, dark), dark1 = _mm_unpackhi_epi16(dark, dark);
        // Dark pixels take the average and the others keep the source, since a group can hold both
        // kinds.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                         _mm_or_si128(_mm_and_si128(dark0, avg0), _mm_andnot_si128(dark0, s0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4),
                         _mm_or_si128(_mm_and_si128(dark1, avg1), _mm_andnot_si128(dark1, s1)));
    }
    // The number of pixels done is a multiple of eight: a width of 21 returns 16 and leaves 16 to
    // 20 to the plain loop.
    return x;
}
#endif

}  // namespace

// The most negative int32 has no positive counterpart, so it must not be passed; luma differences
// stay far from it.
int32_t AbsInt(int32_t value) { return value < 0 ? -value : value; }

void ReduceNoiseFramePlain(const PixelMap& source, const PixelMap& previous, const PixelMap& following,
                           const PixelMap& destination, int32_t levelSens, int32_t edgeSens)
{
    // The crop works on local copies of the map descriptions, so the caller's maps keep their
    // sizes.
    PixelMap src = source, prev = previous, next = following, dst = destination;
    CommonArea(src, prev, next, dst);
    const NoiseLimits limits(levelSens, edgeSens);
    for (int32_t y = 0; y < src.height; ++y)
        ReduceRowPlain(limits, src.Row(y), prev.Row(y), next.Row(y), dst.Row(y), 0, src.width);
}

void ReduceNoiseFrame(const PixelMap& source, const PixelMap& previous, const PixelMap& following,
                      const PixelMap& destination, int32_t levelSens, int32_t edgeSens)
{
#if defined(__SSE2__)
    PixelMap src = source, prev = previous, next = following, dst = destination;
    CommonArea(src, prev, next, dst);
    const NoiseLimits limits(levelSens, edgeSens);
    for (int32_t y = 0; y < src.height; ++y) {
        const uint32_t *s = src.Row(y), *p = prev.Row(y), *n = next.Row(y);
        uint32_t* d = dst.Row(y);
        const int32_t done = ReduceRowSse2(limits, s, p, n, d, src.width);
        // Covers the up to seven pixels left over, or the whole row when it is narrower than
        // eight.
        ReduceRowPlain(limits, s, p, n, d, done, src.width);
    }
#else
    ReduceNoiseFramePlain(source, previous, following, destination, levelSens, edgeSens);
#endif
}
