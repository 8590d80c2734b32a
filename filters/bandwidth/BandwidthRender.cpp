#include "filters/bandwidth/BandwidthRender.h"

#include <cstring>

#include "filters/shared/EngineAllocator.h"
#include "filters/shared/VectorCode.h"
#include "filters/shared/YccFrame.h"
#include "filters/shared/YccTables.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// One output sample of the plain loop: the terms of the kernel that fall inside the plane.
inline uint8_t FirSample(const uint8_t* in, int32_t count, int32_t i, const FirKernel& kernel)
{
    const int32_t taps = kernel.taps;
    const int32_t m = (taps - 1) / 2;
    int32_t sum = 0;
    for (int32_t k = 0; k < taps; ++k) {
        const int32_t j = i + m - k;
        if (j >= 0 && j < count)
            sum += int32_t(kernel.coef[k]) * in[j];
    }
    // Sums stay below 2^29 in magnitude (49 taps x 32768 x 255), so int32 holds them.
    const int32_t q = sum / kernel.divisor;
    return uint8_t(q > 255 ? 255 : (q < 0 ? 0 : q));
}

#if defined(__SSE2__)
// The pointer as the compiler cannot follow it. The loads of one tap pair overlap those of the
// pairs two, four and six further on; left to itself the compiler keeps them across passes, and
// with the eight vector registers of the 32-bit build that spills the sums to the stack.
inline const int16_t* Opaque(const int16_t* p)
{
#if defined(__GNUC__)
    asm("" : "+r"(p));
#endif
    return p;
}
#endif

#if TW_VECTOR_AVX2
// The interior loop of FirFilterRangeFast in 256-bit registers where the processor has AVX2:
// one load gives the neighbour pairs of eight consecutive outputs, and each group of four sums is
// divided with the same double operations as the SSE2 loop, so the bytes are the same. Outputs
// i .. last in steps of 8 kSums; returns the first output it did not compute.
#pragma GCC push_options
#pragma GCC target("avx2")
inline __m128i FirQuotient4(__m128i sums, __m256d half, __m256d recip)
{
    return _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_add_pd(_mm256_cvtepi32_pd(sums), half), recip));
}

// The sixteen output bytes of two groups of eight sums.
inline __m128i FirBytes16(__m256i a, __m256i b, __m256d half, __m256d recip)
{
    const __m128i lo = _mm_packs_epi32(FirQuotient4(_mm256_castsi256_si128(a), half, recip),
                                       FirQuotient4(_mm256_extracti128_si256(a, 1), half, recip));
    const __m128i hi = _mm_packs_epi32(FirQuotient4(_mm256_castsi256_si128(b), half, recip),
                                       FirQuotient4(_mm256_extracti128_si256(b, 1), half, recip));
    return _mm_packus_epi16(lo, hi);
}

template <int kSums>
int32_t FirInteriorAvx2(const int16_t* pairs, const __m128i* coefPair, int32_t pairCount, int32_t m, int32_t i,
                        int32_t last, double reciprocal, uint8_t* out)
{
    __m256i coef[25];
    for (int32_t p = 0; p < pairCount; ++p)
        coef[p] = _mm256_broadcastsi128_si256(coefPair[p]);
    const __m256d recip = _mm256_set1_pd(reciprocal), half = _mm256_set1_pd(0.5);
    for (; i + 8 * kSums - 1 <= last; i += 8 * kSums) {
        const int16_t* base = pairs + 2 * (i - m);
        __m256i a[kSums];
        for (int n = 0; n < kSums; ++n)
            a[n] = _mm256_setzero_si256();
        for (int32_t p = 0; p < pairCount; ++p) {
            const int16_t* q = Opaque(base + 4 * p);
            for (int n = 0; n < kSums; ++n)
                a[n] = _mm256_add_epi32(
                    a[n], _mm256_madd_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 16 * n)), coef[p]));
        }
        for (int n = 0; n < kSums; n += 2)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8 * n), FirBytes16(a[n], a[n + 1], half, recip));
    }
    return i;
}
#pragma GCC pop_options
#endif

}  // namespace

void FirFilterPlane(const uint8_t* in, uint8_t* out, int32_t count, const FirKernel& kernel)
{
    if (!FirKernelUsable(kernel)) {
        std::memmove(out, in, size_t(count > 0 ? count : 0));
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        out[i] = FirSample(in, count, i, kernel);
}

int32_t FirScratchSamples(int32_t count) { return 2 * (count + 1) + 16; }

void FirFilterPlaneFast(const uint8_t* in, uint8_t* out, int32_t count, const FirKernel& kernel, int16_t* scratch,
                        VectorCode code)
{
    FirFilterRangeFast(in, out, count, kernel, 0, count, scratch, code);
}

void FirFilterRangeFast(const uint8_t* in, uint8_t* out, int32_t count, const FirKernel& kernel, int32_t from,
                        int32_t to, int16_t* scratch, VectorCode code)
{
    if (from < 0)
        from = 0;
    if (to > count)
        to = count;
    if (!FirKernelUsable(kernel)) {
        if (to > from)
            std::memmove(out + from, in + from, size_t(to - from));
        return;
    }
#if defined(__SSE2__)
    // The vector path needs a positive divisor (the reciprocal below); designed kernels have one.
    if (kernel.divisor < 0) {
        for (int32_t i = from; i < to; ++i)
            out[i] = FirSample(in, count, i, kernel);
        return;
    }
    const int32_t taps = kernel.taps;
    const int32_t m = (taps - 1) / 2;
    // Interior outputs m .. count-1-m see the whole kernel; the ends take the plain loop.
    const int32_t first = m > from ? m : from;
    const int32_t last = count - 1 - m < to - 1 ? count - 1 - m : to - 1;
    int32_t i = from;
    for (; i < first && i < to; ++i)
        out[i] = FirSample(in, count, i, kernel);
    if (last - first + 1 >= 8) {
        // out[i] = sum over t of r[t] x in[i - m + t], with r the reversed coefficients padded
        // with a zero to an even count. The plane is widened into neighbour pairs,
        // pairs[2j] = in[j], pairs[2j + 1] = in[j + 1], so that one load gives pmaddwd the pairs
        // of four consecutive outputs for two taps at once.
        int16_t* pairs = scratch;
        const __m128i zero = _mm_setzero_si128();
        int32_t j = 0;
        for (; j + 16 < count; j += 8) {
            const __m128i here = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + j)), zero);
            const __m128i next = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + j + 1)), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 2 * j), _mm_unpacklo_epi16(here, next));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pairs + 2 * j + 8), _mm_unpackhi_epi16(here, next));
        }
        for (; j + 1 < count; ++j) {
            pairs[2 * j] = in[j];
            pairs[2 * j + 1] = in[j + 1];
        }
        pairs[2 * (count - 1)] = in[count - 1];
        pairs[2 * (count - 1) + 1] = 0;
        const int32_t pairCount = (taps + 1) / 2;
        __m128i coefPair[25];
        for (int32_t p = 0; p < pairCount; ++p) {
            const int32_t t = 2 * p;
            const int16_t c0 = kernel.coef[taps - 1 - t];
            const int16_t c1 = t + 1 < taps ? kernel.coef[taps - 2 - t] : int16_t(0);
            coefPair[p] = _mm_set1_epi32(int32_t(uint32_t(uint16_t(c0)) | (uint32_t(uint16_t(c1)) << 16)));
        }
        // Truncating division by a positive divisor: trunc((s + 0.5) / d) equals trunc(s / d) for
        // s >= 0, because (s + 0.5) / d lies at least 0.5 / d from every integer while the product
        // with the rounded reciprocal is off by far less (|s| < 2^29). Negative sums give a
        // quotient <= 0, which the clamp turns into 0 exactly as the plain loop does.
        const __m128d recip = _mm_set1_pd(1.0 / double(kernel.divisor));
        const __m128d half = _mm_set1_pd(0.5);
        auto quotient = [&](__m128i sums) {
            const __m128d q0 = _mm_mul_pd(_mm_add_pd(_mm_cvtepi32_pd(sums), half), recip);
            const __m128d q1 = _mm_mul_pd(_mm_add_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(sums, 0xEE)), half), recip);
            return _mm_unpacklo_epi64(_mm_cvttpd_epi32(q0), _mm_cvttpd_epi32(q1));
        };
        auto load = [](const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
#if TW_VECTOR_AVX2
        code = ResolveVectorCode(code);
        if (code == VectorCode::kAvx2 && VectorCodeAvailable(code)) {
#if defined(__x86_64__)
            i = FirInteriorAvx2<4>(pairs, coefPair, pairCount, m, i, last, 1.0 / double(kernel.divisor), out);
#else
            i = FirInteriorAvx2<2>(pairs, coefPair, pairCount, m, i, last, 1.0 / double(kernel.divisor), out);
#endif
        }
#endif
#if defined(__x86_64__)
        // Sixteen outputs at a time where there are sixteen vector registers; the 32-bit build has
        // eight, too few for four sums, the coefficients and the loads without a spill.
        for (; i + 15 <= last; i += 16) {
            const int16_t* base = pairs + 2 * (i - m);
            __m128i a0 = _mm_setzero_si128(), a1 = a0, a2 = a0, a3 = a0;
            for (int32_t p = 0; p < pairCount; ++p) {
                const int16_t* q = Opaque(base + 4 * p);
                a0 = _mm_add_epi32(a0, _mm_madd_epi16(load(q), coefPair[p]));
                a1 = _mm_add_epi32(a1, _mm_madd_epi16(load(q + 8), coefPair[p]));
                a2 = _mm_add_epi32(a2, _mm_madd_epi16(load(q + 16), coefPair[p]));
                a3 = _mm_add_epi32(a3, _mm_madd_epi16(load(q + 24), coefPair[p]));
            }
            const __m128i lo = _mm_packs_epi32(quotient(a0), quotient(a1));
            const __m128i hi = _mm_packs_epi32(quotient(a2), quotient(a3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i + 7 <= last; i += 8) {
            const int16_t* base = pairs + 2 * (i - m);
            __m128i a0 = _mm_setzero_si128(), a1 = a0;
            for (int32_t p = 0; p < pairCount; ++p) {
                const int16_t* q = Opaque(base + 4 * p);
                a0 = _mm_add_epi32(a0, _mm_madd_epi16(load(q), coefPair[p]));
                a1 = _mm_add_epi32(a1, _mm_madd_epi16(load(q + 8), coefPair[p]));
            }
            const __m128i q16 = _mm_packs_epi32(quotient(a0), quotient(a1));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(q16, q16));
        }
    }
    for (; i < to; ++i)
        out[i] = FirSample(in, count, i, kernel);
#else
    (void)scratch;
    (void)code;
    for (int32_t i = from; i < to; ++i)
        out[i] = FirSample(in, count, i, kernel);
#endif
}

void CopyFrame(const PixelMap& src, const PixelMap& dst)
{
    const int32_t width = src.width < dst.width ? src.width : dst.width;
    const int32_t height = src.height < dst.height ? src.height : dst.height;
    if (width <= 0 || height <= 0 || src.pixels == nullptr || dst.pixels == nullptr)
        return;
    for (int32_t y = 0; y < height; ++y)
        std::memmove(dst.Row(y), src.Row(y), size_t(width) * 4);
}

namespace {

// The row planes of one render, sized from the width: Y, Cb, Cr before and after filtering, and
// the alpha bytes, each with room for the kernel's extension on both sides.
class RowPlanes {
public:
    RowPlanes(int32_t width, int32_t padLuma, int32_t padChroma)
    {
        const int32_t pad = padLuma > padChroma ? padLuma : padChroma;
        planeSize_ = width + 2 * pad;
        const size_t bytes = size_t(planeSize_) * 6 + size_t(width);
        block_ = static_cast<uint8_t*>(EngineAllocate(int64_t(bytes), 1));
        scratch_ = static_cast<int16_t*>(EngineAllocate(FirScratchSamples(planeSize_), sizeof(int16_t)));
    }
    ~RowPlanes()
    {
        EngineRelease(block_);
        EngineRelease(scratch_);
    }
    RowPlanes(const RowPlanes&) = delete;
    RowPlanes& operator=(const RowPlanes&) = delete;

    bool Ready() const { return block_ != nullptr && scratch_ != nullptr; }
    uint8_t* Plane(int32_t n) const { return block_ + size_t(planeSize_) * size_t(n); }
    uint8_t* Alpha() const { return block_ + size_t(planeSize_) * 6; }
    int16_t* Scratch() const { return scratch_; }

private:
    int32_t planeSize_ = 0;
    uint8_t* block_ = nullptr;
    int16_t* scratch_ = nullptr;
};

// Fills plane[0..pad-1] with the first sample and plane[pad+width..] with the last.
void ExtendPlane(uint8_t* plane, int32_t width, int32_t pad)
{
    std::memset(plane, plane[pad], size_t(pad));
    std::memset(plane + pad + width, plane[pad + width - 1], size_t(pad));
}

// A row in YCbCr form (Y in byte 2, Cb in byte 1, Cr in byte 0) split into its three planes.
void SplitPlanes(const uint32_t* row, int32_t width, uint8_t* y, uint8_t* cb, uint8_t* cr)
{
    int32_t x = 0;
#if defined(__SSE2__)
    const __m128i byte = _mm_set1_epi32(0xFF);
    auto plane = [&](const __m128i* p, int shift) {
        const __m128i sh = _mm_cvtsi32_si128(shift);
        auto take = [&](int i) { return _mm_and_si128(_mm_srl_epi32(p[i], sh), byte); };
        // Each lane is 0..255, so the saturating packs keep it as it is.
        return _mm_packus_epi16(_mm_packs_epi32(take(0), take(1)), _mm_packs_epi32(take(2), take(3)));
    };
    for (; x + 16 <= width; x += 16) {
        __m128i p[4];
        for (int i = 0; i < 4; ++i)
            p[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(y + x), plane(p, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cb + x), plane(p, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cr + x), plane(p, 0));
    }
#endif
    for (; x < width; ++x) {
        y[x] = uint8_t(row[x] >> 16);
        cb[x] = uint8_t(row[x] >> 8);
        cr[x] = uint8_t(row[x]);
    }
}

// The three planes put back into a row in YCbCr form; each pixel's byte 3 (alpha) is kept.
void MergePlanes(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, uint32_t* row, int32_t width)
{
    int32_t x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int32_t(0xFF000000u));
    for (; x + 16 <= width; x += 16) {
        const __m128i yv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
        const __m128i cbv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cb + x));
        const __m128i crv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cr + x));
        const __m128i chroma[2] = {_mm_unpacklo_epi8(crv, cbv), _mm_unpackhi_epi8(crv, cbv)};
        const __m128i luma[2] = {_mm_unpacklo_epi8(yv, zero), _mm_unpackhi_epi8(yv, zero)};
        for (int i = 0; i < 4; ++i) {
            const __m128i c = chroma[i / 2], l = luma[i / 2];
            const __m128i ycc = i % 2 ? _mm_unpackhi_epi16(c, l) : _mm_unpacklo_epi16(c, l);
            __m128i* at = reinterpret_cast<__m128i*>(row + x + 4 * i);
            _mm_storeu_si128(at, _mm_or_si128(ycc, _mm_and_si128(_mm_loadu_si128(at), alpha)));
        }
    }
#endif
    for (; x < width; ++x)
        row[x] = (row[x] & 0xFF000000u) | uint32_t(y[x]) << 16 | uint32_t(cb[x]) << 8 | cr[x];
}

inline uint8_t Clamp255(int32_t v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

void RenderBandwidthLimit(const PixelMap& src, const PixelMap& dst, const FirKernel& luma, const FirKernel& chroma,
                          bool lumaOn, bool chromaOn, FirPath path)
{
    const int32_t width = src.width < dst.width ? src.width : dst.width;
    const int32_t height = src.height < dst.height ? src.height : dst.height;
    if (width <= 0 || height <= 0 || src.pixels == nullptr || dst.pixels == nullptr)
        return;

    // A kernel that was never designed passes its planes through.
    const bool filterLuma = lumaOn && FirKernelUsable(luma);
    const bool filterChroma = chromaOn && FirKernelUsable(chroma);
    // Extension of each plane: taps / 2 + 1 samples on either side of the row.
    const int32_t padL = filterLuma ? luma.taps / 2 + 1 : 0;
    const int32_t padC = filterChroma ? chroma.taps / 2 + 1 : 0;

    RowPlanes planes(width, padL, padC);
    if (!planes.Ready()) {
        CopyFrame(src, dst);
        return;
    }
    uint8_t* y0 = planes.Plane(0);
    uint8_t* cb0 = planes.Plane(1);
    uint8_t* cr0 = planes.Plane(2);
    uint8_t* y1 = planes.Plane(3);
    uint8_t* cb1 = planes.Plane(4);
    uint8_t* cr1 = planes.Plane(5);
    uint8_t* alpha = planes.Alpha();

    // The fast path computes only the samples the row takes back (the extension's own outputs
    // are cut sums that nothing reads).
    auto filter = [&](const uint8_t* in, uint8_t* out, int32_t count, const FirKernel& k, int32_t pad) {
        if (path == FirPath::Fast)
            FirFilterRangeFast(in, out, count, k, pad, pad + width, planes.Scratch());
        else
            FirFilterPlane(in, out, count, k);
    };
    // Filters the row's planes y0, cb0, cr0 (filled from their pads on) and points yOut, cbOut,
    // crOut at the row's filtered samples, or at the unfiltered ones of a plane left alone.
    const uint8_t *yOut = y0 + padL, *cbOut = cb0 + padC, *crOut = cr0 + padC;
    auto filterRow = [&]() {
        if (filterLuma) {
            ExtendPlane(y0, width, padL);
            filter(y0, y1, width + 2 * padL, luma, padL);
            yOut = y1 + padL;
        }
        if (filterChroma) {
            ExtendPlane(cb0, width, padC);
            ExtendPlane(cr0, width, padC);
            filter(cb0, cb1, width + 2 * padC, chroma, padC);
            filter(cr0, cr1, width + 2 * padC, chroma, padC);
            cbOut = cb1 + padC;
            crOut = cr1 + padC;
        }
    };

    if (path == FirPath::Fast) {
        // The row is converted into the destination row, split into planes, filtered, put back
        // and converted back in place; the shared frame conversions give the bytes of the
        // per-pixel formulas of the plain loop below. A source that is the destination works
        // too: each row is read before it is written.
        for (int32_t row = 0; row < height; ++row) {
            uint32_t* d = dst.Row(row);
            ConvertFrameToYcc(src.RowBytes(row), reinterpret_cast<uint8_t*>(d), width, 1, dst.rowBytes);
            SplitPlanes(d, width, y0 + padL, cb0 + padC, cr0 + padC);
            filterRow();
            MergePlanes(yOut, cbOut, crOut, d, width);
            ConvertFrameFromYcc(reinterpret_cast<uint8_t*>(d), width, 1, dst.rowBytes);
        }
        return;
    }

    const uint8_t* lw = GetLumaWeightTable();
    const uint8_t* ct = GetYccChromaTable();
    const int16_t* it = GetYccInverseTable();
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* s = src.RowBytes(row);
        uint8_t* d = dst.RowBytes(row);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t b = s[4 * x], g = s[4 * x + 1], r = s[4 * x + 2];
            alpha[x] = s[4 * x + 3];
            y0[padL + x] = uint8_t(lw[r] + lw[256 + g] + lw[512 + b]);
            cb0[padC + x] = uint8_t(ct[512 + b] - ct[r] - ct[256 + g] + 128);
            cr0[padC + x] = uint8_t(ct[768 + r] - ct[1024 + g] - ct[1280 + b] + 128);
        }
        filterRow();
        for (int32_t x = 0; x < width; ++x) {
            const int32_t yv = yOut[x], cb = cbOut[x], cr = crOut[x];
            d[4 * x] = Clamp255(yv + it[768 + cb]);
            d[4 * x + 1] = Clamp255(yv - it[256 + cb] - it[512 + cr]);
            d[4 * x + 2] = Clamp255(yv + it[cr]);
            d[4 * x + 3] = alpha[x];
        }
    }
}
