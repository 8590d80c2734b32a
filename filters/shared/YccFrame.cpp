#include "filters/shared/YccFrame.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "filters/shared/YccTables.h"
#include "host/PixelMap.h"

const int16_t kChannelMaskTable[kChannelChoices] = {0, 7, 15, 4, 2, 1, 8, 4, 3};

int16_t ChannelMaskFor(int32_t channels)
{
    return channels >= 0 && channels < kChannelChoices ? kChannelMaskTable[channels] : 0;
}

uint32_t YccOfPixel(uint32_t p)
{
    const uint8_t* lw = GetLumaWeightTable();
    const uint8_t* ct = GetYccChromaTable();
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    const int32_t luma = lw[r] + lw[256 + g] + lw[512 + b];
    const int32_t cb = ct[512 + b] - ct[r] - ct[256 + g] + 128;
    const int32_t cr = ct[768 + r] - ct[1024 + g] - ct[1280 + b] + 128;
    // Each value is stored as its low byte (with these tables Y is 0..255, Cb 1..255, Cr 0..255).
    return (p & 0xFF000000u) | (uint32_t(luma) & 0xFF) << 16 | (uint32_t(cb) & 0xFF) << 8 | (uint32_t(cr) & 0xFF);
}

uint32_t RgbOfYccPixel(uint32_t p)
{
    const int16_t* it = GetYccInverseTable();
    const int32_t luma = (p >> 16) & 0xFF, cb = (p >> 8) & 0xFF, cr = p & 0xFF;
    auto clamp = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
    return (p & 0xFF000000u) | clamp(luma + it[cr]) << 16 | clamp(luma - it[256 + cb] - it[512 + cr]) << 8 |
           clamp(luma + it[768 + cb]);
}

namespace {

#if defined(__SSE2__)
// The vector loops, four pixels at a time in 32-bit lanes: each table read becomes its exact
// fixed-point form (YccFixedTerm) computed with one multiply-add of the 16-bit pair (x, 1) and an
// arithmetic shift, so the bytes are those of the per-pixel formulas (a test checks every input).
struct FixedTerms {
    __m128i factors[kYccFixedTermCount];  // (multiplier, addend) in every lane
    __m128i shifts[kYccFixedTermCount];
};

const FixedTerms& Terms()
{
    static const FixedTerms terms = [] {
        FixedTerms t;
        for (int i = 0; i < kYccFixedTermCount; ++i) {
            const YccFixedTerm& f = kYccFixedTerms[i];
            t.factors[i] = _mm_set1_epi32(int32_t(uint16_t(f.multiplier)) | int32_t(uint32_t(uint16_t(f.addend)) << 16));
            t.shifts[i] = _mm_cvtsi32_si128(f.shift);
        }
        return t;
    }();
    return terms;
}

// Term i of the lanes' values x (each -32768..32767, here -128..255), given as the pairs (x, 1).
inline __m128i Term(const FixedTerms& t, int i, __m128i pairs)
{
    return _mm_sra_epi32(_mm_madd_epi16(pairs, t.factors[i]), t.shifts[i]);
}

// The lanes' low 16 bits with 1 above them: the (x, 1) pairs of Term.
inline __m128i Pairs(__m128i x)
{
    return _mm_or_si128(_mm_and_si128(x, _mm_set1_epi32(0xFFFF)), _mm_set1_epi32(0x10000));
}
#endif

#if defined(__SSE2__)
// Rows from x = 0 in steps of four pixels; each returns where it stopped (the rest of the row is
// the plain loop's).
int32_t ToYccRowSse2(const uint32_t* in, uint32_t* out, int32_t width)
{
    const FixedTerms& t = Terms();
    const __m128i byte = _mm_set1_epi32(0xFF), bias = _mm_set1_epi32(128), alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i r = Pairs(_mm_and_si128(_mm_srli_epi32(p, 16), byte));
        const __m128i g = Pairs(_mm_and_si128(_mm_srli_epi32(p, 8), byte));
        const __m128i b = Pairs(_mm_and_si128(p, byte));
        const __m128i luma = _mm_add_epi32(_mm_add_epi32(Term(t, 0, r), Term(t, 1, g)), Term(t, 2, b));
        const __m128i cb = _mm_add_epi32(_mm_sub_epi32(_mm_sub_epi32(Term(t, 5, b), Term(t, 3, r)), Term(t, 4, g)), bias);
        const __m128i cr = _mm_add_epi32(_mm_sub_epi32(_mm_sub_epi32(Term(t, 6, r), Term(t, 7, g)), Term(t, 8, b)), bias);
        // Y, Cb and Cr are 0..255 here, so the low bytes are the values themselves.
        const __m128i q = _mm_or_si128(_mm_or_si128(_mm_and_si128(p, alpha), _mm_slli_epi32(luma, 16)),
                                       _mm_or_si128(_mm_slli_epi32(cb, 8), cr));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), q);
    }
    return x;
}

int32_t FromYccRowSse2(uint32_t* row, int32_t width)
{
    const FixedTerms& t = Terms();
    const __m128i byte = _mm_set1_epi32(0xFF), bias = _mm_set1_epi32(128);
    int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128i luma = _mm_and_si128(_mm_srli_epi32(p, 16), byte);
        const __m128i cb = Pairs(_mm_sub_epi32(_mm_and_si128(_mm_srli_epi32(p, 8), byte), bias));
        const __m128i cr = Pairs(_mm_sub_epi32(_mm_and_si128(p, byte), bias));
        const __m128i r = _mm_add_epi32(luma, Term(t, 9, cr));
        const __m128i g = _mm_sub_epi32(_mm_sub_epi32(luma, Term(t, 10, cb)), Term(t, 11, cr));
        const __m128i b = _mm_add_epi32(luma, Term(t, 12, cb));
        // Packing saturates each colour to 0..255 (they lie in -227..480) and gives the bytes as
        // blue x 4, red x 4, green x 4, alpha x 4; two unpacks put them back in pixel order.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(b, r), _mm_packs_epi32(g, _mm_srli_epi32(p, 24)));
        const __m128i pairs = _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 8));  // b g, ..., r a, ...
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_unpacklo_epi16(pairs, _mm_srli_si128(pairs, 8)));
    }
    return x;
}
#endif

#if TW_VECTOR_AVX2
// The same steps eight pixels at a time where the processor has AVX2: every operation works
// within 128-bit halves, each half doing what the SSE2 loop does for four pixels.
#pragma GCC push_options
#pragma GCC target("avx2")
inline __m256i Term256(const FixedTerms& t, int i, __m256i pairs)
{
    return _mm256_sra_epi32(_mm256_madd_epi16(pairs, _mm256_broadcastsi128_si256(t.factors[i])), t.shifts[i]);
}

inline __m256i Pairs256(__m256i x)
{
    return _mm256_or_si256(_mm256_and_si256(x, _mm256_set1_epi32(0xFFFF)), _mm256_set1_epi32(0x10000));
}

int32_t ToYccRowAvx2(const uint32_t* in, uint32_t* out, int32_t width)
{
    const FixedTerms& t = Terms();
    const __m256i byte = _mm256_set1_epi32(0xFF), bias = _mm256_set1_epi32(128);
    const __m256i alpha = _mm256_set1_epi32(int32_t(0xFF000000u));
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i r = Pairs256(_mm256_and_si256(_mm256_srli_epi32(p, 16), byte));
        const __m256i g = Pairs256(_mm256_and_si256(_mm256_srli_epi32(p, 8), byte));
        const __m256i b = Pairs256(_mm256_and_si256(p, byte));
        const __m256i luma = _mm256_add_epi32(_mm256_add_epi32(Term256(t, 0, r), Term256(t, 1, g)), Term256(t, 2, b));
        const __m256i cb = _mm256_add_epi32(
            _mm256_sub_epi32(_mm256_sub_epi32(Term256(t, 5, b), Term256(t, 3, r)), Term256(t, 4, g)), bias);
        const __m256i cr = _mm256_add_epi32(
            _mm256_sub_epi32(_mm256_sub_epi32(Term256(t, 6, r), Term256(t, 7, g)), Term256(t, 8, b)), bias);
        const __m256i q = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(p, alpha), _mm256_slli_epi32(luma, 16)),
                                          _mm256_or_si256(_mm256_slli_epi32(cb, 8), cr));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), q);
    }
    return x;
}

int32_t FromYccRowAvx2(uint32_t* row, int32_t width)
{
    const FixedTerms& t = Terms();
    const __m256i byte = _mm256_set1_epi32(0xFF), bias = _mm256_set1_epi32(128);
    int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        const __m256i luma = _mm256_and_si256(_mm256_srli_epi32(p, 16), byte);
        const __m256i cb = Pairs256(_mm256_sub_epi32(_mm256_and_si256(_mm256_srli_epi32(p, 8), byte), bias));
        const __m256i cr = Pairs256(_mm256_sub_epi32(_mm256_and_si256(p, byte), bias));
        const __m256i r = _mm256_add_epi32(luma, Term256(t, 9, cr));
        const __m256i g = _mm256_sub_epi32(_mm256_sub_epi32(luma, Term256(t, 10, cb)), Term256(t, 11, cr));
        const __m256i b = _mm256_add_epi32(luma, Term256(t, 12, cb));
        const __m256i bytes =
            _mm256_packus_epi16(_mm256_packs_epi32(b, r), _mm256_packs_epi32(g, _mm256_srli_epi32(p, 24)));
        const __m256i pairs = _mm256_unpacklo_epi8(bytes, _mm256_srli_si256(bytes, 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_unpacklo_epi16(pairs, _mm256_srli_si256(pairs, 8)));
    }
    return x;
}
#pragma GCC pop_options
#endif

PixelMap MapOf(const uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes)
{
    PixelMap m;
    m.width = width;
    m.height = height;
    m.rowBytes = rowBytes;
    m.pixels = const_cast<uint8_t*>(pixels);
    return m;
}

}  // namespace

void ConvertFrameToYccUsing(VectorCode code, const uint8_t* srcPixels, uint8_t* dstPixels, int32_t width,
                            int32_t height, int32_t rowBytes)
{
    const PixelMap src = MapOf(srcPixels, width, height, rowBytes), dst = MapOf(dstPixels, width, height, rowBytes);
    if (src.Empty() || dst.Empty())
        return;
    code = ResolveVectorCode(code);
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* in = src.Row(y);
        uint32_t* out = dst.Row(y);
        int32_t x = 0;
#if TW_VECTOR_AVX2
        if (code == VectorCode::kAvx2)
            x = ToYccRowAvx2(in, out, width);
#endif
#if defined(__SSE2__)
        if (code != VectorCode::kPlainLoop)
            x += ToYccRowSse2(in + x, out + x, width - x);
#endif
        for (; x < width; ++x)
            out[x] = YccOfPixel(in[x]);
    }
}

void ConvertFrameFromYccUsing(VectorCode code, uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes)
{
    const PixelMap frame = MapOf(pixels, width, height, rowBytes);
    if (frame.Empty())
        return;
    code = ResolveVectorCode(code);
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = frame.Row(y);
        int32_t x = 0;
#if TW_VECTOR_AVX2
        if (code == VectorCode::kAvx2)
            x = FromYccRowAvx2(row, width);
#endif
#if defined(__SSE2__)
        if (code != VectorCode::kPlainLoop)
            x += FromYccRowSse2(row + x, width - x);
#endif
        for (; x < width; ++x)
            row[x] = RgbOfYccPixel(row[x]);
    }
}

void ConvertFrameToYcc(const uint8_t* srcPixels, uint8_t* dstPixels, int32_t width, int32_t height, int32_t rowBytes)
{
    ConvertFrameToYccUsing(VectorCode::kFastest, srcPixels, dstPixels, width, height, rowBytes);
}

void ConvertFrameFromYcc(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes)
{
    ConvertFrameFromYccUsing(VectorCode::kFastest, pixels, width, height, rowBytes);
}
