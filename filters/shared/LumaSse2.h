// Luma of eight pixels at once with SSE2, equal to the luma weight table's
// [R] + [256 + G] + [512 + B] for every colour.
//
// Each weight row round(w v) (halves up) is computed as mulhi((v << 7) + c, m) >> s in unsigned
// 16-bit lanes: (c, m, s) = (208, 1225, 3) for red, (112, 601, 1) for green, (558, 467, 3) for
// blue. The three constants were found by search over all 256 values of v; the test of the noise
// and dropout engines compares every row with the table, which proves the sum for every colour.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>

#include <cstdint>

namespace luma_sse2 {

// The 8-bit channels of eight pixels (lo = pixels 0-3, hi = 4-7) in 16-bit lanes.
struct Channels8 {
    __m128i red, green, blue;
};

inline Channels8 SplitChannels(__m128i lo, __m128i hi)
{
    const __m128i byte = _mm_set1_epi32(0xFF);
    Channels8 c;
    c.blue = _mm_packs_epi32(_mm_and_si128(lo, byte), _mm_and_si128(hi, byte));
    c.green = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, 8), byte), _mm_and_si128(_mm_srli_epi32(hi, 8), byte));
    c.red = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(lo, 16), byte), _mm_and_si128(_mm_srli_epi32(hi, 16), byte));
    return c;
}

// One weight row for channel values v (0..255): mulhi((v << 7) + C, M) >> S.
template <int16_t C, uint16_t M, int S>
inline __m128i WeightRow(__m128i v)
{
    const __m128i a = _mm_add_epi16(_mm_slli_epi16(v, 7), _mm_set1_epi16(C));
    return _mm_srli_epi16(_mm_mulhi_epu16(a, _mm_set1_epi16(int16_t(M))), S);
}

inline __m128i RedWeight(__m128i v) { return WeightRow<208, 1225, 3>(v); }
inline __m128i GreenWeight(__m128i v) { return WeightRow<112, 601, 1>(v); }
inline __m128i BlueWeight(__m128i v) { return WeightRow<558, 467, 3>(v); }

// Luma 0..255 of the eight pixels in 16-bit lanes.
inline __m128i Luma(const Channels8& c)
{
    return _mm_add_epi16(_mm_add_epi16(RedWeight(c.red), GreenWeight(c.green)), BlueWeight(c.blue));
}

}  // namespace luma_sse2
#endif
