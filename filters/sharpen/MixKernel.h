// The mixes of the sharpen and soften engines, out = (a 100 + (b - a) k) / 100 per byte with a
// weight k in hundredths, truncated toward zero and held to 0..255: the plain per-byte forms and
// an SSE2 form for sixteen bytes at a time that gives the same bytes.
//
// Why the SSE2 form is exact: for |k| <= kMixVectorLimit every term is an integer below 2^24, so
// single precision holds it exactly; the quotient by 100 is rounded once (a true division), is
// below 2^17 in magnitude (rounding error under 0.004), and an integer quotient stays exact
// while any other lies at least 0.01 from the nearest integer, so truncating it gives the integer
// quotient. Packing to 16 then 8 bits with saturation is the hold to 0..255.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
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
// Four bytes' mixes (a and b as 32-bit lanes) as four 32-bit quotients.
inline __m128i MixQuarter(__m128i a32, __m128i b32, __m128 k, __m128 hundred)
{
    const __m128 a = _mm_cvtepi32_ps(a32), b = _mm_cvtepi32_ps(b32);
    const __m128 v = _mm_add_ps(_mm_mul_ps(a, hundred), _mm_mul_ps(_mm_sub_ps(b, a), k));
    return _mm_cvttps_epi32(_mm_div_ps(v, hundred));
}

// MixBytes32 of the sixteen byte pairs of a and b, for |k| <= kMixVectorLimit; k as a float.
inline __m128i MixBytes16(__m128i a, __m128i b, __m128 k)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 hundred = _mm_set1_ps(100.0f);
    const __m128i al = _mm_unpacklo_epi8(a, zero), ah = _mm_unpackhi_epi8(a, zero);
    const __m128i bl = _mm_unpacklo_epi8(b, zero), bh = _mm_unpackhi_epi8(b, zero);
    const __m128i q0 = MixQuarter(_mm_unpacklo_epi16(al, zero), _mm_unpacklo_epi16(bl, zero), k, hundred);
    const __m128i q1 = MixQuarter(_mm_unpackhi_epi16(al, zero), _mm_unpackhi_epi16(bl, zero), k, hundred);
    const __m128i q2 = MixQuarter(_mm_unpacklo_epi16(ah, zero), _mm_unpacklo_epi16(bh, zero), k, hundred);
    const __m128i q3 = MixQuarter(_mm_unpackhi_epi16(ah, zero), _mm_unpackhi_epi16(bh, zero), k, hundred);
    return _mm_packus_epi16(_mm_packs_epi32(q0, q1), _mm_packs_epi32(q2, q3));
}
#endif
