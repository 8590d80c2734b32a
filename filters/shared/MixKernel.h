// The mixes of the sharpen and soften engines, out = (a 100 + (b - a) k) / 100 per byte with a
// weight k in hundredths, truncated toward zero and held to 0..255: the plain per-byte forms and
// an SSE2 form for sixteen bytes at a time that gives the same bytes.
//
// Why the SSE2 form is exact: for |k| <= kMixVectorLimit, a and b - a fit 16 bits and one
// multiply-add of the pair (a, b - a) with (100, k) gives a 100 + (b - a) k exactly in 32 bits
// (below 2^23 in magnitude). The hold to 0..255 of the truncated quotient equals the quotient of
// the sum held to 0..25599 (a negative sum gives a quotient of at most 0, a sum of 25600 or more
// one of at least 256), and for 0..25599 the quotient by 100 is (x 5243) >> 19, exact over the
// whole range (found by a search over every x). Packing to 16 bits with saturation keeps every
// sum's side of the range.
#pragma once

#include <cstdint>

#include "filters/shared/VectorCode.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// The exact mix for any weight (64-bit products).
inline uint32_t MixBytes64(int32_t a, int32_t b, int64_t k)
{
    const int64_t v = (int64_t(a) * (100 - k) + int64_t(b) * k) / 100;
    return v > 255 ? 255u : v < 0 ? 0u : uint32_t(v);
}

// The same for |k| <= kMix32Limit, where every product fits 32 bits.
constexpr int32_t kMix32Limit = 1000000;
inline uint32_t MixBytes32(int32_t a, int32_t b, int32_t k)
{
    const int32_t v = (a * 100 + (b - a) * k) / 100;
    return v > 255 ? 255u : v < 0 ? 0u : uint32_t(v);
}

constexpr int32_t kMixVectorLimit = 30000;

#if defined(__SSE2__)
// The multiply-add weights (100, k) of MixBytes16 in every 32-bit lane, for |k| <= kMixVectorLimit.
inline __m128i MixWeights16(int32_t k)
{
    return _mm_set1_epi32(int32_t(100u | uint32_t(uint16_t(int16_t(k))) << 16));
}

// Eight bytes' mixes (a and b as 16-bit lanes) as eight 16-bit values 0..255.
inline __m128i MixEight(__m128i a16, __m128i b16, __m128i weights)
{
    const __m128i d16 = _mm_sub_epi16(b16, a16);
    const __m128i v0 = _mm_madd_epi16(_mm_unpacklo_epi16(a16, d16), weights);
    const __m128i v1 = _mm_madd_epi16(_mm_unpackhi_epi16(a16, d16), weights);
    const __m128i held = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(v0, v1), _mm_setzero_si128()), _mm_set1_epi16(25599));
    return _mm_srli_epi16(_mm_mulhi_epu16(held, _mm_set1_epi16(5243)), 3);
}

// MixBytes32 of the sixteen byte pairs of a and b; weights from MixWeights16(k).
inline __m128i MixBytes16(__m128i a, __m128i b, __m128i weights)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = MixEight(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), weights);
    const __m128i hi = MixEight(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), weights);
    return _mm_packus_epi16(lo, hi);
}
#endif

#if TW_VECTOR_AVX2
// The same in 256-bit registers for functions compiled for AVX2: thirty-two byte pairs, each
// 128-bit half mixed as MixBytes16 mixes its sixteen (the unpacks and packs stay within halves).
#pragma GCC push_options
#pragma GCC target("avx2")
inline __m256i MixWeights32(int32_t k)
{
    return _mm256_set1_epi32(int32_t(100u | uint32_t(uint16_t(int16_t(k))) << 16));
}

inline __m256i MixSixteen(__m256i a16, __m256i b16, __m256i weights)
{
    const __m256i d16 = _mm256_sub_epi16(b16, a16);
    const __m256i v0 = _mm256_madd_epi16(_mm256_unpacklo_epi16(a16, d16), weights);
    const __m256i v1 = _mm256_madd_epi16(_mm256_unpackhi_epi16(a16, d16), weights);
    const __m256i held =
        _mm256_min_epi16(_mm256_max_epi16(_mm256_packs_epi32(v0, v1), _mm256_setzero_si256()), _mm256_set1_epi16(25599));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(held, _mm256_set1_epi16(5243)), 3);
}

inline __m256i MixBytes32Avx2(__m256i a, __m256i b, __m256i weights)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = MixSixteen(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), weights);
    const __m256i hi = MixSixteen(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), weights);
    return _mm256_packus_epi16(lo, hi);
}
#pragma GCC pop_options
#endif
