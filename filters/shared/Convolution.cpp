#include "filters/shared/Convolution.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "filters/shared/EngineAllocator.h"

namespace {

// The four kernels of a call by pixel byte: 0 blue, 1 green, 2 red, 3 alpha.
struct Kernels {
    ConvolutionKernel byByte[4];
};

// Lines of a pass in memory order: row r of the view is memory row r (the bottom picture row
// first). Both views carry the source's size; `rowBytes` is the step between lines of a column
// pass and between the rows of a row pass.
struct PassMaps {
    PixelMap src, dst;
};

uint32_t* MemoryRow(const PixelMap& m, int32_t r) { return m.Row(m.height - 1 - r); }

bool MakePassMaps(PixMapHandle src, PixMapHandle dst, bool columns, PassMaps& maps)
{
    maps.src = ViewOf(src);
    if (maps.src.Empty() || dst == nullptr || *dst == nullptr || (*dst)->pixels == nullptr)
        return false;
    // A column steps from pixel to pixel by the stride rounded toward zero to whole pixels.
    if (columns)
        maps.src.rowBytes = maps.src.rowBytes / 4 * 4;
    maps.dst = maps.src;
    maps.dst.pixels = (*dst)->pixels;
    return true;
}

// A block of `count` pixels from the engines' allocator, or null when it cannot be had (or would
// not fit in 31 bits).
uint32_t* AllocatePixels(int64_t count) { return static_cast<uint32_t*>(EngineAllocate(count, 4)); }

// One output pixel from the n pixels of its window, window(k) for k = 0..n-1: per byte, the sum
// of byte x tap in 32 bits (wrapping as the unsigned arithmetic does), divided by the kernel's
// divisor (unsigned, truncating), plus the offset; the four results ORed into place unmasked.
template <typename Window>
inline uint32_t ConvolvePixel(const Window& window, int32_t n, const Kernels& kernels, uint32_t offset)
{
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const int16_t* kernel = kernels.byByte[c];
        uint32_t sum = 0;
        for (int32_t k = 0; k < n; ++k)
            sum += ((window(k) >> (8 * c)) & 0xFFu) * static_cast<uint32_t>(int32_t(kernel[k + 1]));
        out |= (sum / static_cast<uint32_t>(int32_t(kernel[0])) + offset) << (8 * c);
    }
    return out;
}

// h copies of the line's first pixel, its `length` pixels (`step` bytes apart), h copies of the
// last pixel.
void FillLine(uint32_t* buffer, const uint8_t* first, ptrdiff_t step, int32_t length, int32_t h)
{
    const uint32_t head = *reinterpret_cast<const uint32_t*>(first);
    const uint32_t tail = *reinterpret_cast<const uint32_t*>(first + (length - 1) * step);
    std::fill(buffer, buffer + h, head);
    if (step == 4)
        std::memcpy(buffer + h, first, size_t(length) * 4);
    else
        for (int32_t i = 0; i < length; ++i)
            buffer[h + i] = *reinterpret_cast<const uint32_t*>(first + i * step);
    std::fill(buffer + h + length, buffer + h + length + h, tail);
}

int32_t HalfWidth(int32_t taps) { return taps > 0 ? taps / 2 : 0; }

bool ReferencePass(const PassMaps& maps, bool columns, int32_t n, const Kernels& kernels, uint32_t offset)
{
    const int32_t h = HalfWidth(n);
    const int32_t length = columns ? maps.src.height : maps.src.width;
    const int32_t lines = columns ? maps.src.width : maps.src.height;
    uint32_t* buffer = AllocatePixels(int64_t(length) + 2 * h);
    if (buffer == nullptr)
        return false;
    // A row's pixels are 4 bytes apart; a column's pixels one (rounded) stride apart, starting in
    // the first row in memory.
    const ptrdiff_t step = columns ? maps.src.rowBytes : 4;
    for (int32_t line = 0; line < lines; ++line) {
        const uint8_t* in = reinterpret_cast<const uint8_t*>(columns ? MemoryRow(maps.src, 0) + line
                                                                      : MemoryRow(maps.src, line));
        uint8_t* out = reinterpret_cast<uint8_t*>(columns ? MemoryRow(maps.dst, 0) + line : MemoryRow(maps.dst, line));
        FillLine(buffer, in, step, length, h);
        for (int32_t i = 0; i < length; ++i)
            *reinterpret_cast<uint32_t*>(out + i * step) =
                ConvolvePixel([&](int32_t k) { return buffer[i + k]; }, n, kernels, offset);
    }
    EngineRelease(buffer);
    return true;
}

#if defined(__SSE2__)
// The vector kernel: four pixels at a time, each byte widened to a 16-bit lane, multiplied by its
// tap and summed, then divided exactly in 16 bits.
//
// It serves only kernels for which this gives the plain loop's bytes:
//  - taps >= 0 and S = 255 x (sum of taps) <= 32767, so no 16-bit product or sum wraps;
//  - divisor d >= 1, and 0 <= offset with S / d + offset <= 255, so every result is a byte and
//    packing the four bytes is the same as ORing them into place.
// Other kernels run through the plain loop.
//
// Division of a sum s (0..S) by d: t = mulhi(2 s, M) = floor(s M / 2^15), then q = floor(t / 2^k)
// as mulhi(t, 2^(16 - k)), so q = floor(s M / 2^(15 + k)). For d >= 2, k >= 1 is the largest with
// M = ceil(2^(15 + k) / d) <= 65535; then 2^(16 + k) / d > 65534, so 2^(15 + k) > 32767 d, and the
// error s (M d - 2^(15 + k)) / (d 2^(15 + k)) < s (d - 1) / (d 2^(15 + k)) < 1 / d never crosses an
// integer: q = floor(s / d). For d = 1, M = 2^15 gives t = s, the shift lane is 0 and t is kept.
//
// One multiply is enough when, for every byte, d = 1 or M1 = ceil(2^16 / d) (<= 32768 for d >= 2)
// has e = M1 d - 2^16 with S e < 2^16: then q = mulhi(s, M1) = floor(s / d + s e / (d 2^16)) and
// s e / (d 2^16) < 1 / d (d = 1 lanes take M1 = 0 and keep s). This holds for all of the system's
// kernels but the 44 divisor.
constexpr int32_t kMaxVectorTaps = 31;

struct VectorKernels {
    __m128i taps[kMaxVectorTaps];  // per tap: blue, green, red, alpha taps, for two pixels
    __m128i magic;                 // M per byte
    __m128i shift;                 // 2^(16 - k) per byte, 0 for divisor 1
    __m128i keep;                  // 0xFFFF for divisor 1, else 0
    __m128i offset;
    bool oneMultiply;              // divide with magic1 alone (no shift step)
    __m128i magic1;                // M1 per byte, 0 for divisor 1
    // For the AVX2 loop, which multiplies bytes by byte taps two taps at a time: per pair of taps
    // (2 p, 2 p + 1; the last pair of an odd count has a zero second tap) the taps interleaved as
    // the pixels' bytes are, blue of 2 p, blue of 2 p + 1, green of 2 p, ... Usable when every tap
    // is at most 127.
    __m128i pairTaps[(kMaxVectorTaps + 1) / 2];
    bool byteTaps;
};

bool PrepareVectorKernels(int32_t n, const Kernels& kernels, int32_t offset, VectorKernels& v)
{
    if (n < 1 || n > kMaxVectorTaps || offset < 0 || offset > 255)
        return false;
    int16_t taps[kMaxVectorTaps][4];
    uint16_t magic[4], shift[4], keep[4], magic1[4];
    v.oneMultiply = true;
    for (int c = 0; c < 4; ++c) {
        const int16_t* kernel = kernels.byByte[c];
        const int64_t d = kernel[0];
        if (d < 1)
            return false;
        int32_t sum = 0;
        for (int32_t k = 0; k < n; ++k) {
            if (kernel[k + 1] < 0)
                return false;
            sum += kernel[k + 1];
            taps[k][c] = kernel[k + 1];
        }
        if (255 * sum > 32767 || 255 * sum / d + offset > 255)
            return false;
        if (d == 1) {
            magic[c] = 0x8000, shift[c] = 0, keep[c] = 0xFFFF, magic1[c] = 0;
            continue;
        }
        auto ceilQuotient = [d](int32_t k) { return ((int64_t(1) << (15 + k)) + d - 1) / d; };
        int32_t k = 1;
        while (ceilQuotient(k + 1) <= 65535)
            ++k;
        magic[c] = uint16_t(ceilQuotient(k)), shift[c] = uint16_t(1u << (16 - k)), keep[c] = 0;
        const int64_t m1 = (65536 + d - 1) / d;
        magic1[c] = uint16_t(m1);
        v.oneMultiply = v.oneMultiply && 255 * sum * (m1 * d - 65536) < 65536;
    }
    auto twice = [](const auto& x) {
        return _mm_setr_epi16(int16_t(x[0]), int16_t(x[1]), int16_t(x[2]), int16_t(x[3]), int16_t(x[0]),
                              int16_t(x[1]), int16_t(x[2]), int16_t(x[3]));
    };
    v.byteTaps = true;
    for (int32_t k = 0; k < n; ++k) {
        v.taps[k] = twice(taps[k]);
        for (int c = 0; c < 4; ++c)
            v.byteTaps = v.byteTaps && taps[k][c] <= 127;
    }
    for (int32_t p = 0; 2 * p < n; ++p) {
        int8_t pair[16];
        for (int b = 0; b < 16; ++b) {
            const int32_t k = 2 * p + (b & 1);
            pair[b] = k < n ? int8_t(taps[k][(b >> 1) & 3]) : 0;
        }
        v.pairTaps[p] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair));
    }
    v.magic = twice(magic);
    v.shift = twice(shift);
    v.keep = twice(keep);
    v.magic1 = twice(magic1);
    v.offset = _mm_set1_epi16(int16_t(offset));
    return true;
}

// The eight 16-bit sums of two pixels divided by their bytes' divisors, plus the offset.
inline __m128i DivideSums(__m128i sums, const VectorKernels& v)
{
    __m128i q;
    if (v.oneMultiply) {
        q = _mm_add_epi16(_mm_mulhi_epu16(sums, v.magic1), _mm_and_si128(sums, v.keep));
    } else {
        const __m128i t = _mm_mulhi_epu16(_mm_slli_epi16(sums, 1), v.magic);
        q = _mm_add_epi16(_mm_mulhi_epu16(t, v.shift), _mm_and_si128(t, v.keep));
    }
    return _mm_add_epi16(q, v.offset);
}

// out[i] = the kernels over in[0][i] .. in[n - 1][i], for i = first..count-1. N is the tap count
// when it is fixed at compile time (the loops unroll), 0 when it is n.
template <int32_t N>
void CombineLines(const uint32_t* const* in, int32_t n, int32_t first, int32_t count, uint32_t* out,
                  const VectorKernels& v, const Kernels& kernels, uint32_t offset)
{
    const int32_t taps = N > 0 ? N : n;
    const __m128i zero = _mm_setzero_si128();
    int32_t i = first;
    for (; i + 4 <= count; i += 4) {
        __m128i low = zero, high = zero;  // pixels i, i + 1 and i + 2, i + 3
#pragma GCC unroll 16
        for (int32_t k = 0; k < taps; ++k) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in[k] + i));
            low = _mm_add_epi16(low, _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), v.taps[k]));
            high = _mm_add_epi16(high, _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), v.taps[k]));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(DivideSums(low, v), DivideSums(high, v)));
    }
    for (; i < count; ++i)
        out[i] = ConvolvePixel([&](int32_t k) { return in[k][i]; }, taps, kernels, offset);
}

#if TW_VECTOR_AVX2
// Eight pixels at a time in 256-bit registers, on processors that have AVX2, for kernels whose
// taps are at most 127: the bytes of two lines are interleaved and multiplied by two taps at once
// (maddubs; a pair's sum is at most 255 x (sum of taps) <= 32767, so it never saturates), then
// divided as the SSE2 loop does. Each 128-bit half works on four pixels (the unpacks and the pack
// stay within the halves), so the bytes are the same; the last count mod 8 pixels go through the
// SSE2 loop.
#pragma GCC push_options
#pragma GCC target("avx2")
// DivideSums for four pixels; magic is M1 when oneMultiply is set, else M.
struct Divisors256 {
    bool oneMultiply;
    __m256i magic, shift, keep, offset;
};

inline __m256i DivideSums256(__m256i sums, const Divisors256& v)
{
    __m256i q;
    if (v.oneMultiply) {
        q = _mm256_add_epi16(_mm256_mulhi_epu16(sums, v.magic), _mm256_and_si256(sums, v.keep));
    } else {
        const __m256i t = _mm256_mulhi_epu16(_mm256_slli_epi16(sums, 1), v.magic);
        q = _mm256_add_epi16(_mm256_mulhi_epu16(t, v.shift), _mm256_and_si256(t, v.keep));
    }
    return _mm256_add_epi16(q, v.offset);
}

template <int32_t N>
void CombineLinesAvx2(const uint32_t* const* in, int32_t n, int32_t first, int32_t count, uint32_t* out,
                      const VectorKernels& v, const Kernels& kernels, uint32_t offset)
{
    const int32_t taps = N > 0 ? N : n;
    const int32_t pairs = (taps + 1) / 2;
    __m256i tap[(kMaxVectorTaps + 1) / 2];
    for (int32_t p = 0; p < pairs; ++p)
        tap[p] = _mm256_broadcastsi128_si256(v.pairTaps[p]);
    const Divisors256 divisors = {v.oneMultiply,
                                  _mm256_broadcastsi128_si256(v.oneMultiply ? v.magic1 : v.magic),
                                  _mm256_broadcastsi128_si256(v.shift), _mm256_broadcastsi128_si256(v.keep),
                                  _mm256_broadcastsi128_si256(v.offset)};
    int32_t i = first;
    for (; i + 8 <= count; i += 8) {
        __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
#pragma GCC unroll 8
        for (int32_t p = 0; p < pairs; ++p) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in[2 * p] + i));
            // An odd count's last pair reads its line twice; the second tap is 0.
            const int32_t second = 2 * p + 1 < taps ? 2 * p + 1 : 2 * p;
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in[second] + i));
            low = _mm256_add_epi16(low, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), tap[p]));
            high = _mm256_add_epi16(high, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), tap[p]));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_packus_epi16(DivideSums256(low, divisors), DivideSums256(high, divisors)));
    }
    CombineLines<N>(in, n, i, count, out, v, kernels, offset);
}
#pragma GCC pop_options
#endif

typedef void (*CombineLinesProc)(const uint32_t* const*, int32_t, int32_t, int32_t, uint32_t*, const VectorKernels&,
                                 const Kernels&, uint32_t);

// The unrolled forms for the system's tap counts.
template <template <int32_t> class Form>
CombineLinesProc ForTaps(int32_t n)
{
    switch (n) {
    case 3: return Form<3>::kProc;
    case 5: return Form<5>::kProc;
    case 7: return Form<7>::kProc;
    case 15: return Form<15>::kProc;
    default: return Form<0>::kProc;
    }
}
template <int32_t N>
struct Sse2Form {
    static constexpr CombineLinesProc kProc = CombineLines<N>;
};
#if TW_VECTOR_AVX2
template <int32_t N>
struct Avx2Form {
    static constexpr CombineLinesProc kProc = CombineLinesAvx2<N>;
};
#endif

CombineLinesProc CombineLinesFor(VectorCode code, int32_t n, const VectorKernels& v)
{
#if TW_VECTOR_AVX2
    if (code == VectorCode::kAvx2 && v.byteTaps)
        return ForTaps<Avx2Form>(n);
#else
    (void)v;
#endif
    return ForTaps<Sse2Form>(n);
}

// Rows: each row padded into one buffer, the n windows being the buffer shifted by 0..n-1.
bool VectorRows(VectorCode code, const PassMaps& maps, int32_t n, const Kernels& kernels, const VectorKernels& v, uint32_t offset)
{
    const int32_t h = n / 2, width = maps.src.width;
    uint32_t* buffer = AllocatePixels(int64_t(width) + 2 * h);
    if (buffer == nullptr)
        return false;
    const uint32_t* in[kMaxVectorTaps];
    for (int32_t k = 0; k < n; ++k)
        in[k] = buffer + k;
    const CombineLinesProc combine = CombineLinesFor(code, n, v);
    for (int32_t r = 0; r < maps.src.height; ++r) {
        FillLine(buffer, reinterpret_cast<const uint8_t*>(MemoryRow(maps.src, r)), 4, width, h);
        combine(in, n, 0, width, MemoryRow(maps.dst, r), v, kernels, offset);
    }
    EngineRelease(buffer);
    return true;
}

// Columns, all at once, row by row: output row j combines the source rows j - h .. j + h (clamped
// to the frame), read from a ring of copies of the last n source rows. A row is copied into the
// ring before output row j = row - h, and so before its own output overwrites it in place.
bool VectorColumns(VectorCode code, const PassMaps& maps, int32_t n, const Kernels& kernels, const VectorKernels& v, uint32_t offset)
{
    const int32_t h = n / 2, width = maps.src.width, height = maps.src.height;
    uint32_t* ring = AllocatePixels(int64_t(width) * n);
    if (ring == nullptr)
        return false;
    const uint32_t* in[kMaxVectorTaps];
    const CombineLinesProc combine = CombineLinesFor(code, n, v);
    int32_t loaded = 0;  // source rows copied so far
    for (int32_t j = 0; j < height; ++j) {
        for (; loaded <= std::min(height - 1, j + h); ++loaded)
            std::memcpy(ring + int64_t(loaded % n) * width, MemoryRow(maps.src, loaded), size_t(width) * 4);
        for (int32_t k = 0; k < n; ++k)
            in[k] = ring + int64_t(std::clamp(j - h + k, 0, height - 1) % n) * width;
        combine(in, n, 0, width, MemoryRow(maps.dst, j), v, kernels, offset);
    }
    EngineRelease(ring);
    return true;
}
#endif

bool Convolve(VectorCode code, PixMapHandle src, PixMapHandle dst, bool columns, int32_t n,
              const Kernels& kernels, int32_t offset)
{
    PassMaps maps;
    if (!MakePassMaps(src, dst, columns, maps))
        return true;  // nothing to do
    code = ResolveVectorCode(code);
#if defined(__SSE2__)
    VectorKernels v;
    if (code != VectorCode::kPlainLoop && VectorCodeAvailable(code) &&
        PrepareVectorKernels(n, kernels, offset, v)) {
        if (columns ? VectorColumns(code, maps, n, kernels, v, uint32_t(offset))
                    : VectorRows(code, maps, n, kernels, v, uint32_t(offset)))
            return true;
    }
#endif
    return ReferencePass(maps, columns, n, kernels, uint32_t(offset));
}

}  // namespace

bool ConvolveRowsUsing(VectorCode code, PixMapHandle src, PixMapHandle dst, int32_t taps, ConvolutionKernel alpha,
                       ConvolutionKernel red, ConvolutionKernel green, ConvolutionKernel blue, int32_t offset)
{
    return Convolve(code, src, dst, false, taps, Kernels{{blue, green, red, alpha}}, offset);
}

bool ConvolveColumnsUsing(VectorCode code, PixMapHandle src, PixMapHandle dst, int32_t taps,
                          ConvolutionKernel alpha, ConvolutionKernel red, ConvolutionKernel green,
                          ConvolutionKernel blue, int32_t offset)
{
    return Convolve(code, src, dst, true, taps, Kernels{{blue, green, red, alpha}}, offset);
}

bool ConvolveRows(PixMapHandle src, PixMapHandle dst, int32_t taps, ConvolutionKernel alpha, ConvolutionKernel red,
                  ConvolutionKernel green, ConvolutionKernel blue, int32_t offset)
{
    return ConvolveRowsUsing(VectorCode::kFastest, src, dst, taps, alpha, red, green, blue, offset);
}

bool ConvolveColumns(PixMapHandle src, PixMapHandle dst, int32_t taps, ConvolutionKernel alpha,
                     ConvolutionKernel red, ConvolutionKernel green, ConvolutionKernel blue, int32_t offset)
{
    return ConvolveColumnsUsing(VectorCode::kFastest, src, dst, taps, alpha, red, green, blue, offset);
}
