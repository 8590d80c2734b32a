#include "filters/gamut/GamutLimiter.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include <initializer_list>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if TW_VECTOR_AVX2
#include <immintrin.h>
#endif

#include "filters/gamut/YiqTables.h"
#include "host/ColorTables.h"
#include "host/FixedTerm.h"
#include "host/VideoLevels.h"

namespace gamut {
namespace {

// Limits are kept within +-2^20 codes so that every 16.16 product below fits in 64 bits and
// every pixel comparison in 32; no sensible level setting comes near.
constexpr int64_t kLimitRange = int64_t(1) << 20;

inline int32_t Clamp255(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

inline int32_t LumaOf(const uint8_t* lt, int32_t r, int32_t g, int32_t b) { return lt[r] + lt[256 + g] + lt[512 + b]; }

// A chroma component scaled by a 16.16 factor in 0..65536 (arithmetic shift, as the rounding of
// the scaled components has always been), kept inside the inverse rows.
inline int32_t ScaleChroma(int32_t v, int32_t s) { return std::clamp((v * s) >> 16, -256, 255); }

// A 16.16 factor num / den clamped to 0..65536; 0 when there is nothing to divide by.
inline int32_t ScaleFactor(int64_t num, int64_t den)
{
    if (den == 0)
        return 0;
    // The usual operands fit a 32-bit division (the same quotient, much cheaper than 64 bits).
    if (num > -32768 && num < 32768 && den > INT32_MIN)
        return std::clamp(int32_t(num) * 65536 / int32_t(den), 0, 65536);
    return int32_t(std::clamp<int64_t>(num * 65536 / den, 0, 65536));
}

// A channel scaled by a 16.16 factor in 0..65536, rounded: stays in 0..255.
inline int32_t ScaleChannel(int32_t v, int32_t k) { return (v * k + 0x8000) >> 16; }

// NTSC: I/Q from the forward YIQ rows, rebuilt with the inverse rows.
struct NtscChroma {
    const uint8_t* f;
    const int16_t* j;
    const uint8_t* magnitude = GetChromaMagnitudeTable();
    // Term of channel ch (0 R, 1 G, 2 B) with value v in chroma component c (0 I, 1 Q), signed
    // as Split adds it.
    int32_t Term(int c, int ch, int32_t v) const
    {
        const int32_t t = f[(c * 3 + ch) * 256 + v];
        return (ch == 0 || (c == 1 && ch == 2)) ? t : -t;
    }
    void Split(int32_t r, int32_t g, int32_t b, int32_t& i, int32_t& q) const
    {
        i = f[r] - f[256 + g] - f[512 + b];
        q = f[768 + r] - f[1024 + g] + f[1280 + b];
    }
    void Join(int32_t y, int32_t i, int32_t q, int32_t& r, int32_t& g, int32_t& b) const
    {
        r = Clamp255(y + j[i + 256] + j[512 + q + 256]);
        g = Clamp255(y + j[1024 + i + 256] + j[1536 + q + 256]);
        b = Clamp255(y + j[2048 + i + 256] + j[2560 + q + 256]);
    }
};

// PAL: U/V from the chroma terms T0-T5, rebuilt with the YUV-to-RGB terms I0-I3.
struct PalChroma {
    const uint8_t* t;
    const int16_t* inv;
    const uint8_t* magnitude = GetChromaMagnitudeTable();
    // Term of channel ch (0 R, 1 G, 2 B) with value x in chroma component c (0 U, 1 V), signed
    // as Split adds it.
    int32_t Term(int c, int ch, int32_t x) const
    {
        const int32_t t = this->t[(c * 3 + ch) * 256 + x];
        return ((c == 0 && ch == 2) || (c == 1 && ch == 0)) ? t : -t;
    }
    void Split(int32_t r, int32_t g, int32_t b, int32_t& u, int32_t& v) const
    {
        u = t[512 + b] - t[r] - t[256 + g];
        v = t[768 + r] - t[1024 + g] - t[1280 + b];
    }
    void Join(int32_t y, int32_t u, int32_t v, int32_t& r, int32_t& g, int32_t& b) const
    {
        r = Clamp255(y + inv[v + 256]);
        g = Clamp255(y + inv[512 + u + 256] + inv[1024 + v + 256]);
        b = Clamp255(y + inv[1536 + u + 256]);
    }
};

// The limiter of one pixel, for one chroma form and with or without the pedestal allowance
// (made a constant so that the frame loops carry no test for it).
template <class Chroma, bool kPedestal>
[[gnu::always_inline]] inline uint8_t LimitPixel(const Chroma& chroma, int16_t& R, int16_t& G, int16_t& B,
                                                 int16_t& Y, const uint8_t* lt, int32_t upper, int32_t lower,
                                                 int32_t limitMethod)
{
    const uint8_t* const magnitude = chroma.magnitude;
    // The pedestal allowance: chroma is measured on the colour without its 7.5 IRE set-up.
    const int32_t p = kPedestal ? 19 : 0;
    const int32_t r0 = kPedestal ? Clamp255(R - p) : R;
    const int32_t g0 = kPedestal ? Clamp255(G - p) : G;
    const int32_t b0 = kPedestal ? Clamp255(B - p) : B;
    int32_t a, c;
    chroma.Split(r0, g0, b0, a, c);
    const int32_t m = magnitude[std::min(a < 0 ? -a : a, 159) * 160 + std::min(c < 0 ? -c : c, 159)];
    const int32_t y = Y;
    // Upper limit: luma + pedestal + chroma amplitude; lower limit: luma + pedestal - chroma
    // amplitude, both from these measurements. A pixel exactly at a limit stays; most pixels
    // are inside both, tested with one branch.
    const int32_t high = m + p + y;
    const int32_t low = p + y - m;
    if (((high > upper) | (low < lower)) == 0)
        return 0;
    const bool reduceLuma = limitMethod == 0;  // any other value reduces saturation
    int32_t r = R, g = G, b = B;
    uint8_t changed = 0;

    if (high > upper) {
        if (reduceLuma) {
            const int32_t k = ScaleFactor(upper, high);
            r = ScaleChannel(r0, k), g = ScaleChannel(g0, k), b = ScaleChannel(b0, k);
        } else {
            // Chroma left to reach the limit; none when the luma alone is past it (and a pixel
            // without chroma, m = 0, becomes the grey of its own luma).
            const int32_t s = ScaleFactor(std::max(m - (high - upper), 0), m);
            a = ScaleChroma(a, s), c = ScaleChroma(c, s);
            chroma.Join(y, a, c, r, g, b);
        }
        changed = 1;
    }

    if (low < lower) {
        if (reduceLuma) {
            // Scaling toward black raises luma - chroma only toward a negative limit; at a limit
            // of 0 or more it cannot apply.
            if (lower < 0) {
                const int32_t k = ScaleFactor(lower, low);
                r = ScaleChannel(r0, k), g = ScaleChannel(g0, k), b = ScaleChannel(b0, k);
                changed = 1;
            }
        } else if (m > 0) {
            const int32_t s = ScaleFactor(y - lower, m);
            a = ScaleChroma(a, s), c = ScaleChroma(c, s);
            chroma.Join(y, a, c, r, g, b);
            changed = 1;
        }
    }

    if (changed) {
        R = int16_t(r), G = int16_t(g), B = int16_t(b);
        Y = int16_t(LumaOf(lt, r, g, b));
    }
    return changed;
}

// A mask's rows, marked only inside its own width and height.
struct MaskRows {
    uint8_t* bits = nullptr;
    int32_t rowBytes = 0, width = 0, height = 0;

    explicit MaskRows(BitmapBuffer* mask)
    {
        if (mask == nullptr)
            return;
        width = std::max(mask->header.width, 0);
        height = std::max(mask->header.height, 0);
        rowBytes = BitmapRowBytes(1, width);
        bits = BitmapRows(mask);
    }
    void Clear() const
    {
        if (bits != nullptr)
            std::memset(bits, 0, size_t(rowBytes) * size_t(height));
    }
    void Set(int32_t x, int32_t y) const
    {
        if (bits != nullptr && x < width && y < height)
            bits[size_t(y) * size_t(rowBytes) + size_t(x / 8)] |= MaskBit(x);
    }
};

// What a row kernel needs of a form: the fixed-point forms of its tables and the two limits.
// `forward` holds the six chroma rows of the form (NTSC F0-F5, PAL T0-T5), `inverse` the rows
// that rebuild the colour (NTSC J0-J5, PAL I0-I3) as odd rows over |c| = 0..255.
struct RowLimits {
    const FixedTerm* luma;
    const FixedTerm* forward;
    const FixedTerm* inverse;
    int32_t upper, lower;
};

// A row kernel (GamutRows.inl): limits the row's pixels a vector at a time, returns how many.
using RowKernel = int32_t (*)(const RowLimits&, const uint32_t*, uint32_t*, int32_t, uint8_t*);

// Fixed-point forms of the colour tables, fitted once and checked against every entry: luma
// weights and chroma rows over 0..255; the inverse rows over 0..255 once each is shown odd
// (J[-c] = -J[c]) and the chroma they are indexed with shown to stay within -255..255 (the
// chroma of any pixel, and scaling only ever takes it toward 0). `usable` false when any of
// this fails: the frame passes then run the plain loop.
struct TableFits {
    FixedTerm luma[3], ntscForward[6], ntscInverse[6], palForward[6], palInverse[4];
    bool usable = true;
};

const TableFits& Fits()
{
    static const TableFits fits = [] {
        TableFits f;
        int32_t row[256];
        auto fitBytes = [&](const uint8_t* table, FixedTerm& term) {
            for (int32_t v = 0; v < 256; ++v)
                row[v] = table[v];
            term = FindFixedTerm(row, 0, 256);
            f.usable = f.usable && term.shift != 0;
        };
        // An inverse row of 512 entries, entry c + 256 for c = -256..255.
        auto fitOdd = [&](const int16_t* table, FixedTerm& term) {
            for (int32_t c = 0; c < 256; ++c) {
                row[c] = table[256 + c];
                f.usable = f.usable && table[256 - c] == -table[256 + c];
            }
            term = FindFixedTerm(row, 0, 256);
            f.usable = f.usable && term.shift != 0;
        };
        for (int32_t k = 0; k < 3; ++k)
            fitBytes(GetLumaWeightTable() + k * 256, f.luma[k]);
        for (int32_t k = 0; k < 6; ++k) {
            fitBytes(GetYiqForwardTable() + k * 256, f.ntscForward[k]);
            fitBytes(GetChromaTermTable() + k * 256, f.palForward[k]);
            fitOdd(GetYiqInverseTable() + k * 512, f.ntscInverse[k]);
        }
        for (int32_t k = 0; k < 4; ++k)
            fitOdd(GetYuvToRgbTable() + k * 512, f.palInverse[k]);
        // The largest chroma of each component: the sum of the largest entries of the rows it
        // adds and, apart, of the rows it takes away (NTSC I = F0 - F1 - F2, Q = F3 - F4 + F5;
        // PAL U = T2 - T0 - T1, V = T3 - T4 - T5).
        auto largest = [](const uint8_t* t, std::initializer_list<int32_t> plus, std::initializer_list<int32_t> minus) {
            int32_t up = 0, down = 0;
            for (int32_t k : plus)
                up += *std::max_element(t + k * 256, t + k * 256 + 256);
            for (int32_t k : minus)
                down += *std::max_element(t + k * 256, t + k * 256 + 256);
            return std::max(up, down);
        };
        const uint8_t* const yiq = GetYiqForwardTable();
        const uint8_t* const yuv = GetChromaTermTable();
        f.usable = f.usable && largest(yiq, {0}, {1, 2}) < 256 && largest(yiq, {3, 5}, {4}) < 256 &&
                   largest(yuv, {2}, {0, 1}) < 256 && largest(yuv, {3}, {4, 5}) < 256;
        return f;
    }();
    return fits;
}

#if defined(__SSE2__)
// SSE2: four pixels at a time in int32 lanes.
namespace sse2 {
struct V {
    using I = __m128i;
    static constexpr int32_t kLanes = 4;
    static I Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint32_t* p, I v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static I Set(int32_t v) { return _mm_set1_epi32(v); }
    static I Add(I a, I b) { return _mm_add_epi32(a, b); }
    static I Sub(I a, I b) { return _mm_sub_epi32(a, b); }
    static I And(I a, I b) { return _mm_and_si128(a, b); }
    static I Or(I a, I b) { return _mm_or_si128(a, b); }
    static I Xor(I a, I b) { return _mm_xor_si128(a, b); }
    static I Gt(I a, I b) { return _mm_cmpgt_epi32(a, b); }
    static I Select(I mask, I a, I b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }
    static I Max(I a, I b) { return Select(Gt(a, b), a, b); }
    static I Min(I a, I b) { return Select(Gt(a, b), b, a); }
    static I Srl(I v, int n) { return _mm_srli_epi32(v, n); }
    static I Shl(I v, int n) { return _mm_slli_epi32(v, n); }
    static I Sra(I v, __m128i n) { return _mm_sra_epi32(v, n); }
    static I SignOf(I v) { return _mm_srai_epi32(v, 31); }
    static I Madd(I a, I b) { return _mm_madd_epi16(a, b); }
    static bool None(I mask) { return _mm_movemask_epi8(mask) == 0; }
    static bool Same(I a, I b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
    static I BroadcastLast(I v) { return _mm_shuffle_epi32(v, 0xFF); }
    static int32_t LaneBits(I mask) { return _mm_movemask_ps(_mm_castsi128_ps(mask)); }

    // The chroma magnitude table's entry for chroma a, c: sqrt(a^2 + c^2) rounded half up, with
    // |a| and |c| held to 159 as the table is indexed. The sum of squares (below 2^16) is exact in
    // a float and its root (at most 225) is at least 1/1800 from any half, far more than the
    // float's error of about 2^-16 there.
    static I Magnitude(I a, I c)
    {
        const I most = Set(159);
        const I sa = SignOf(a), sc = SignOf(c);
        const I ua = Min(Sub(Xor(a, sa), sa), most), uc = Min(Sub(Xor(c, sc), sc), most);
        const I pair = Or(ua, Shl(uc, 16));
        const __m128 sum = _mm_cvtepi32_ps(_mm_madd_epi16(pair, pair));
        return _mm_cvttps_epi32(_mm_add_ps(_mm_sqrt_ps(sum), _mm_set1_ps(0.5f)));
    }
    // ScaleFactor of each lane: num x 65536 / den rounded toward zero, held to 0..65536, 0 where
    // den is 0. The double quotient of these integers is within 2^-36 of the true one below
    // 2^17, and a true quotient that is not whole lies at least 1/|den| (2^-31) from a whole
    // number, so truncating the double gives the integer quotient.
    static __m128i Quotients(__m128d num, __m128d den)
    {
        const __m128d q = _mm_div_pd(_mm_mul_pd(num, _mm_set1_pd(65536.0)), den);
        return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(q, _mm_setzero_pd()), _mm_set1_pd(65536.0)));
    }
    static I Factor(I num, I den)
    {
        const I none = _mm_cmpeq_epi32(den, Set(0));
        const I safe = Or(den, And(none, Set(1)));
        const __m128i low = Quotients(_mm_cvtepi32_pd(num), _mm_cvtepi32_pd(safe));
        const __m128i high = Quotients(_mm_cvtepi32_pd(_mm_srli_si128(num, 8)), _mm_cvtepi32_pd(_mm_srli_si128(safe, 8)));
        return _mm_andnot_si128(none, _mm_unpacklo_epi64(low, high));
    }
    // ScaleChannel: (v k + 2^15) >> 16 for v in 0..255 and k in 0..65536. Below 65536 the
    // product's two 16-bit halves come from one multiply each, the rounding is the low half's top
    // bit; at 65536 the channel stays.
    static I ScaleChannel(I v, I k)
    {
        const I part = And(k, Set(0xFFFF));
        const I rounded = _mm_add_epi16(_mm_mulhi_epu16(v, part), _mm_srli_epi16(_mm_mullo_epi16(v, part), 15));
        return Select(_mm_cmpeq_epi32(k, Set(65536)), v, rounded);
    }
    // ScaleChroma: (v s) >> 16 held to -256..255 for v in -256..255 and s in 0..65536. Below
    // 65536 the signed multiply takes s as s - 65536 where its top bit is set, so its high half
    // is v short; at 65536 the value stays. The 16-bit result is then widened with its sign.
    static I ScaleChroma(I v, I s)
    {
        const I part = And(s, Set(0xFFFF));
        I high = _mm_add_epi16(_mm_mulhi_epi16(v, part), _mm_and_si128(v, _mm_srai_epi16(part, 15)));
        high = _mm_max_epi16(_mm_min_epi16(high, _mm_set1_epi16(255)), _mm_set1_epi16(-256));
        high = _mm_srai_epi32(_mm_slli_epi32(high, 16), 16);
        return Select(_mm_cmpeq_epi32(s, Set(65536)), v, high);
    }
};
#include "filters/gamut/GamutRows.inl"
}  // namespace sse2
#endif

#if TW_VECTOR_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")
// AVX2: eight pixels at a time in int32 lanes, the same steps as SSE2's.
namespace avx2 {
struct V {
    using I = __m256i;
    static constexpr int32_t kLanes = 8;
    static I Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint32_t* p, I v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static I Set(int32_t v) { return _mm256_set1_epi32(v); }
    static I Add(I a, I b) { return _mm256_add_epi32(a, b); }
    static I Sub(I a, I b) { return _mm256_sub_epi32(a, b); }
    static I And(I a, I b) { return _mm256_and_si256(a, b); }
    static I Or(I a, I b) { return _mm256_or_si256(a, b); }
    static I Xor(I a, I b) { return _mm256_xor_si256(a, b); }
    static I Gt(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
    static I Select(I mask, I a, I b) { return _mm256_blendv_epi8(b, a, mask); }
    static I Max(I a, I b) { return _mm256_max_epi32(a, b); }
    static I Min(I a, I b) { return _mm256_min_epi32(a, b); }
    static I Srl(I v, int n) { return _mm256_srli_epi32(v, n); }
    static I Shl(I v, int n) { return _mm256_slli_epi32(v, n); }
    static I Sra(I v, __m128i n) { return _mm256_sra_epi32(v, n); }
    static I SignOf(I v) { return _mm256_srai_epi32(v, 31); }
    static I Madd(I a, I b) { return _mm256_madd_epi16(a, b); }
    static bool None(I mask) { return _mm256_testz_si256(mask, mask) != 0; }
    static bool Same(I a, I b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
    static I BroadcastLast(I v) { return _mm256_permutevar8x32_epi32(v, Set(7)); }
    static int32_t LaneBits(I mask) { return _mm256_movemask_ps(_mm256_castsi256_ps(mask)); }

    // As SSE2's (see there for why the float root and the double quotient are exact).
    static I Magnitude(I a, I c)
    {
        const I most = Set(159);
        const I pair = Or(Min(_mm256_abs_epi32(a), most), Shl(Min(_mm256_abs_epi32(c), most), 16));
        const __m256 sum = _mm256_cvtepi32_ps(_mm256_madd_epi16(pair, pair));
        return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_sqrt_ps(sum), _mm256_set1_ps(0.5f)));
    }
    static __m128i Quotients(__m128i num, __m128i den)
    {
        const __m256d q = _mm256_div_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(num), _mm256_set1_pd(65536.0)),
                                        _mm256_cvtepi32_pd(den));
        return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(q, _mm256_setzero_pd()), _mm256_set1_pd(65536.0)));
    }
    static I Factor(I num, I den)
    {
        const I none = _mm256_cmpeq_epi32(den, Set(0));
        const I safe = Or(den, And(none, Set(1)));
        const __m128i low = Quotients(_mm256_castsi256_si128(num), _mm256_castsi256_si128(safe));
        const __m128i high = Quotients(_mm256_extracti128_si256(num, 1), _mm256_extracti128_si256(safe, 1));
        return _mm256_andnot_si256(none, _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1));
    }
    static I ScaleChannel(I v, I k) { return _mm256_srli_epi32(Add(_mm256_mullo_epi32(v, k), Set(0x8000)), 16); }
    static I ScaleChroma(I v, I s)
    {
        return Max(Min(_mm256_srai_epi32(_mm256_mullo_epi32(v, s), 16), Set(255)), Set(-256));
    }
};
#include "filters/gamut/GamutRows.inl"
}  // namespace avx2
#pragma GCC pop_options
#endif

struct LimiterSetup {
    GamutLimits limits;
    int32_t method;
    uint8_t pedestal;
    bool pal;
    NtscChroma ntsc;
    PalChroma palChroma;
    const uint8_t* luma;

    LimiterSetup(const GamutParams& p, int32_t white, int32_t black, int32_t blackSetting)
        : limits(ComputeLimits(p.maxChromaLevel, p.videoSystem, white, black, blackSetting)),
          method(p.limitMethod),
          pedestal(p.allowPedestal),
          pal(p.videoSystem != 0),
          ntsc{GetYiqForwardTable(), GetYiqInverseTable()},
          palChroma{GetChromaTermTable(), GetYuvToRgbTable()},
          luma(GetLumaWeightTable())
    {
    }
    // Runs body(limit) with the limiter of this setup's system and pedestal as a callable
    // limit(r, g, b, y) -> changed, so that the pixel loop is built once per form.
    template <class Body>
    void With(Body body) const
    {
        const int32_t up = limits.upper, lo = limits.lower, m = method;
        const uint8_t* lt = luma;
        if (!limits.valid) {
            body([](int16_t&, int16_t&, int16_t&, int16_t&) { return uint8_t(0); });
        } else if (pal && pedestal) {
            body([&](int16_t& r, int16_t& g, int16_t& b, int16_t& y) {
                return LimitPixel<PalChroma, true>(palChroma, r, g, b, y, lt, up, lo, m);
            });
        } else if (pal) {
            body([&](int16_t& r, int16_t& g, int16_t& b, int16_t& y) {
                return LimitPixel<PalChroma, false>(palChroma, r, g, b, y, lt, up, lo, m);
            });
        } else if (pedestal) {
            body([&](int16_t& r, int16_t& g, int16_t& b, int16_t& y) {
                return LimitPixel<NtscChroma, true>(ntsc, r, g, b, y, lt, up, lo, m);
            });
        } else {
            body([&](int16_t& r, int16_t& g, int16_t& b, int16_t& y) {
                return LimitPixel<NtscChroma, false>(ntsc, r, g, b, y, lt, up, lo, m);
            });
        }
    }
};

// One packed pixel through the limiter: the pixel with its limited R, G, B and its own alpha.
template <class Limit>
inline uint32_t LimitPacked(const Limit& limit, const uint8_t* lt, uint32_t px)
{
    int16_t r = int16_t((px >> 16) & 0xFF), g = int16_t((px >> 8) & 0xFF), b = int16_t(px & 0xFF);
    int16_t luma = int16_t(LumaOf(lt, r, g, b));
    limit(r, g, b, luma);
    return (px & 0xFF000000u) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// The row kernel of the code for the setup's form, with `rows` set for it; null when the rows
// go through the plain loop (kPlainLoop, no vector code here, tables without their fixed forms,
// or no limits: then every pixel is left as it is and the plain loop just copies).
RowKernel PickRowKernel(VectorCode code, const LimiterSetup& l, bool flags, RowLimits& rows)
{
    code = ResolveVectorCode(code);
    const TableFits& f = Fits();
    if (code == VectorCode::kPlainLoop || !VectorCodeAvailable(code) || !f.usable || !l.limits.valid)
        return nullptr;
    rows = {f.luma, l.pal ? f.palForward : f.ntscForward, l.pal ? f.palInverse : f.ntscInverse, l.limits.upper,
            l.limits.lower};
    const int32_t form = (l.pal ? 8 : 0) | (l.pedestal ? 4 : 0) | (l.method == 0 ? 2 : 0) | (flags ? 1 : 0);
#if TW_VECTOR_AVX2
    if (code == VectorCode::kAvx2) {
        static const bool matches = avx2::MagnitudeMatches(GetChromaMagnitudeTable());
        if (matches)
            return avx2::kRowKernels[form];
    }
#endif
#if defined(__SSE2__)
    static const bool matches = sse2::MagnitudeMatches(GetChromaMagnitudeTable());
    if (matches)
        return sse2::kRowKernels[form];
#endif
    return nullptr;
}

}  // namespace

GamutLimits ComputeLimits(int32_t maxChromaLevel, int32_t videoSystem, int32_t white, int32_t black,
                          int32_t blackSetting)
{
    GamutLimits out;
    const int64_t b10 = BlackLevelTenths(blackSetting);
    if (b10 == 1000)
        return out;  // black at 100 IRE: no IRE scale
    // The lower limit lies 20 IRE below black in NTSC, 25 in PAL. A stored level far out of
    // range is held to +-2^20 IRE, as the limits themselves are.
    const int64_t lowerIre = videoSystem == 0 ? -20 : -25;
    const int64_t level = std::clamp<int64_t>(maxChromaLevel, -kLimitRange, kLimitRange);
    const int64_t upper = IreToCode(level, white, black, b10);
    const int64_t lower = IreToCode(lowerIre, white, black, b10);
    out.upper = int32_t(std::clamp(upper, -kLimitRange, kLimitRange));
    out.lower = int32_t(std::clamp(lower, -kLimitRange, kLimitRange));
    out.valid = true;
    return out;
}

uint8_t LimitPixelNtsc(int16_t& r, int16_t& g, int16_t& b, int16_t& y, const uint8_t* forward, const int16_t* inverse,
                       const uint8_t* luma, int32_t upperLimit, int32_t lowerLimit, int32_t limitMethod,
                       uint8_t allowPedestal)
{
    const NtscChroma c{forward, inverse};
    return allowPedestal ? LimitPixel<NtscChroma, true>(c, r, g, b, y, luma, upperLimit, lowerLimit, limitMethod)
                         : LimitPixel<NtscChroma, false>(c, r, g, b, y, luma, upperLimit, lowerLimit, limitMethod);
}

uint8_t LimitPixelPal(int16_t& r, int16_t& g, int16_t& b, int16_t& y, const uint8_t* forward, const int16_t* inverse,
                      const uint8_t* luma, int32_t upperLimit, int32_t lowerLimit, int32_t limitMethod,
                      uint8_t allowPedestal)
{
    const PalChroma c{forward, inverse};
    return allowPedestal ? LimitPixel<PalChroma, true>(c, r, g, b, y, luma, upperLimit, lowerLimit, limitMethod)
                         : LimitPixel<PalChroma, false>(c, r, g, b, y, luma, upperLimit, lowerLimit, limitMethod);
}

void LimitGamutFramePlain(const PixelMap& src, const PixelMap& dst, const GamutParams& p, int32_t white, int32_t black,
                          int32_t blackSetting)
{
    const LimiterSetup limiter(p, white, black, blackSetting);
    const int32_t width = std::min(src.width, dst.width);
    const int32_t height = std::min(src.height, dst.height);
    if (src.Empty() || dst.Empty())
        return;
    limiter.With([&](auto limit) {
        for (int32_t y = 0; y < height; ++y) {
            const uint32_t* s = src.Row(y);
            uint32_t* d = dst.Row(y);
            for (int32_t x = 0; x < width; ++x)
                d[x] = LimitPacked(limit, limiter.luma, s[x]);
        }
    });
}

void LimitGamutFrame(const PixelMap& src, const PixelMap& dst, const GamutParams& p, const GamutAnalysis* analysis,
                     SampleStatistics* stats, int32_t white, int32_t black, int32_t blackSetting)
{
    LimitGamutFrameUsing(VectorCode::kFastest, src, dst, p, analysis, stats, white, black, blackSetting);
}

void LimitGamutFrameUsing(VectorCode code, const PixelMap& src, const PixelMap& dst, const GamutParams& p,
                          const GamutAnalysis* analysis, SampleStatistics* stats, int32_t white, int32_t black,
                          int32_t blackSetting)
{
    const LimiterSetup limiter(p, white, black, blackSetting);
    const int32_t width = std::min(src.width, dst.width);
    const int32_t height = std::min(src.height, dst.height);
    const bool frame = !src.Empty() && !dst.Empty();
    RowLimits rows{};
    const RowKernel kernel = PickRowKernel(code, limiter, stats != nullptr, rows);

    if (stats == nullptr) {
        if (!frame)
            return;
        if (kernel == nullptr) {
            LimitGamutFramePlain(src, dst, p, white, black, blackSetting);
            return;
        }
        // Whole rows through the kernel, the last few pixels of each through the limiter.
        limiter.With([&](auto limit) {
            for (int32_t y = 0; y < height; ++y) {
                const uint32_t* s = src.Row(y);
                uint32_t* d = dst.Row(y);
                for (int32_t x = kernel(rows, s, d, width, nullptr); x < width; ++x)
                    d[x] = LimitPacked(limit, limiter.luma, s[x]);
            }
        });
        return;
    }

    // Analysis pass: a mask pair takes part only when enabled and both of its masks are given.
    GamutAnalysis none;
    const GamutAnalysis& a = analysis != nullptr ? *analysis : none;
    const bool zebra = analysis != nullptr && p.zebraEnable && a.zebraMaskDst && a.zebraMaskSrc;
    const bool gamutMarks = analysis != nullptr && p.gamutWarnEnable && a.gamutMaskDst && a.gamutMaskSrc;
    const MaskRows zebraDst(zebra ? a.zebraMaskDst : nullptr), zebraSrc(zebra ? a.zebraMaskSrc : nullptr);
    const MaskRows gamutDst(gamutMarks ? a.gamutMaskDst : nullptr), gamutSrc(gamutMarks ? a.gamutMaskSrc : nullptr);
    zebraDst.Clear(), zebraSrc.Clear(), gamutDst.Clear(), gamutSrc.Clear();
    if (a.zebraMaskValid != nullptr)
        *a.zebraMaskValid = 0;
    if (a.gamutMaskValid != nullptr)
        *a.gamutMaskValid = 0;
    const int32_t threshold = int32_t(int64_t(a.zebraLevel) * 255 / 100);
    auto zebraHit = [&](int32_t r, int32_t g, int32_t b, int32_t y) {
        if (a.zebraType == 1)
            return y >= threshold;
        if (a.zebraType == 0)
            return r >= threshold || g >= threshold || b >= threshold;
        return false;
    };

    // Each row is limited into `limited` with its changed flags (by the kernel, or pixel by pixel
    // through the limiter), then measured and marked beside its source, which the destination
    // may share.
    FrameFigures figures;
    std::vector<uint32_t> limited(frame ? size_t(width) : 0);
    std::vector<uint8_t> changed(limited.size());
    limiter.With([&](auto limit) {
        for (int32_t y = 0; frame && y < height; ++y) {
            const uint32_t* s = src.Row(y);
            uint32_t* d = dst.Row(y);
            for (int32_t x = kernel != nullptr ? kernel(rows, s, limited.data(), width, changed.data()) : 0; x < width;
                 ++x) {
                const uint32_t px = s[x];
                int16_t r = int16_t((px >> 16) & 0xFF), g = int16_t((px >> 8) & 0xFF), b = int16_t(px & 0xFF);
                int16_t luma = int16_t(LumaOf(limiter.luma, r, g, b));
                changed[size_t(x)] = limit(r, g, b, luma);
                limited[size_t(x)] = (px & 0xFF000000u) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
            }
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t px = s[x], out = limited[size_t(x)];
                const int32_t r = int32_t((out >> 16) & 0xFF), g = int32_t((out >> 8) & 0xFF), b = int32_t(out & 0xFF);
                const int32_t luma = LumaOf(limiter.luma, r, g, b);
                figures.Add(r, g, b, luma);
                if (gamutMarks && changed[size_t(x)]) {
                    gamutDst.Set(x, y), gamutSrc.Set(x, y);
                    if (a.gamutMaskValid != nullptr)
                        *a.gamutMaskValid = 1;
                }
                if (zebra) {
                    const int32_t r0 = int32_t((px >> 16) & 0xFF), g0 = int32_t((px >> 8) & 0xFF), b0 = int32_t(px & 0xFF);
                    bool marked = false;
                    if (zebraHit(r, g, b, luma))
                        zebraDst.Set(x, y), marked = true;
                    if (zebraHit(r0, g0, b0, LumaOf(limiter.luma, r0, g0, b0)))
                        zebraSrc.Set(x, y), marked = true;
                    if (marked && a.zebraMaskValid != nullptr)
                        *a.zebraMaskValid = 1;
                }
                d[x] = out;
            }
        }
    });
    StoreFrameFigures(figures, *stats, white, black, blackSetting);
    ProcessSample(*stats, p, white, black, blackSetting);
}

void ProcessSample(SampleStatistics& stats, const GamutParams& p, int32_t white, int32_t black, int32_t blackSetting)
{
    const LimiterSetup limiter(p, white, black, blackSetting);
    int16_t r = stats.sampleColor[1], g = stats.sampleColor[2], b = stats.sampleColor[3];
    int16_t y = int16_t(LumaOf(limiter.luma, r, g, b));
    limiter.With([&](auto limit) { stats.sampleOutOfGamut = limit(r, g, b, y); });
    stats.sampleResult[1] = uint8_t(r);
    stats.sampleResult[2] = uint8_t(g);
    stats.sampleResult[3] = uint8_t(b);
    stats.sampleIre = int8_t(CodeToIre(y, white, black, blackSetting));
}

}  // namespace gamut
