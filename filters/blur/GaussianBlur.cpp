#include "filters/blur/GaussianBlur.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "filters/compact/ChannelFrames.h"
#include "filters/shared/VectorCode.h"
#include "filters/shared/YccFrame.h"

double BlurSigma(int32_t radius)
{
    // r = the radius in pixels plus one, at least 2 pixels.
    double r = std::fabs(double(radius)) * 0.1 + 1.0;
    if (r < 2.0)
        r = 2.0;
    // The Gaussian exp(-t^2 / (2 sigma^2)) equals 1/255 at t = r.
    return std::sqrt(r * r / (-2.0 * std::log(1.0 / 255.0)));
}

DericheCoefficients ComputeDericheCoefficients(double sigma)
{
    const double a0 = 1.6803, a1 = 3.735, b0 = 1.783, b1 = 1.723, c0 = -0.6803, c1 = -0.2598, w0 = 0.6318,
                 w1 = 1.997;
    const double pi2 = 6.283185307179586;
    const double K = std::sqrt(pi2) * sigma;
    const double A0 = a0 / K, A1 = a1 / K, C0 = c0 / K, C1 = c1 / K;
    const double B0 = -b0 / sigma, B1 = -b1 / sigma, W0 = w0 / sigma, W1 = w1 / sigma;
    const double cw0 = std::cos(W0), sw0 = std::sin(W0), cw1 = std::cos(W1), sw1 = std::sin(W1);

    DericheCoefficients k{};
    double* n = k.causalNum;
    double* d = k.den;
    n[0] = A0 + C0;
    n[1] = std::exp(B1) * (C1 * sw1 - (2 * A0 + C0) * cw1) + std::exp(B0) * (A1 * sw0 - (A0 + 2 * C0) * cw0);
    n[2] = 2 * std::exp(B0 + B1) * ((A0 + C0) * cw1 * cw0 - A1 * cw1 * sw0 - C1 * cw0 * sw1) +
           C0 * std::exp(2 * B0) + A0 * std::exp(2 * B1);
    n[3] = std::exp(B1 + 2 * B0) * (C1 * sw1 - C0 * cw1) + std::exp(B0 + 2 * B1) * (A1 * sw0 - A0 * cw0);
    n[4] = 0;
    d[0] = 0;
    d[1] = -2 * std::exp(B1) * cw1 - 2 * std::exp(B0) * cw0;
    d[2] = 4 * cw1 * cw0 * std::exp(B0 + B1) + std::exp(2 * B1) + std::exp(2 * B0);
    d[3] = -2 * cw0 * std::exp(B0 + 2 * B1) - 2 * cw1 * std::exp(B1 + 2 * B0);
    d[4] = std::exp(2 * B0 + 2 * B1);
    k.anticausalNum[0] = 0;
    for (int h = 1; h < 5; ++h)
        k.anticausalNum[h] = n[h] - d[h] * n[0];

    double sumN = 0, sumM = 0, sumD = 1;
    for (int h = 0; h < 5; ++h) {
        sumN += n[h];
        sumM += k.anticausalNum[h];
        sumD += d[h];
    }
    // The gain of the whole filter for a constant line, (sum n + sum m) / sum d, lies a little
    // above 1 (1.0014 at the smallest sigma, 1.0003 at large ones), so truncating the result
    // keeps flat areas flat; only around sigma 0.7-0.8 (radius 13 to 16) does the approximation
    // dip below 1 (0.99991 at radius 13), which would lower every flat area by one code value.
    // There the numerators are scaled up to a gain of kMinimumGain; elsewhere they stand as
    // computed.
    const double kMinimumGain = 1.00001;
    const double gain = (sumN + sumM) / sumD;
    if (gain < kMinimumGain) {
        const double scale = kMinimumGain / gain;
        for (int h = 0; h < 5; ++h) {
            n[h] *= scale;
            k.anticausalNum[h] *= scale;
        }
        sumN *= scale;
        sumM *= scale;
    }
    k.causalGain = sumN / sumD;
    k.anticausalGain = sumM / sumD;
    return k;
}

namespace {

// The state of one recursion pair over one line byte: the last samples and outputs seen by the
// causal recursion (x(j-1).., P(j-1)..) and by the anti-causal one (x(i+1).., Q(i+1)..).
struct LineState {
    double cx1, cx2, cx3, cp1, cp2, cp3, cp4;
    double ax1, ax2, ax3, ax4, aq1, aq2, aq3, aq4;
};

// Before the sweep: the samples outside the line repeat its end samples (constant extension)
// and the past outputs stand at their steady state for that sample.
inline void StartLine(const DericheCoefficients& k, double first, double last, LineState& s)
{
    s.cx1 = s.cx2 = s.cx3 = first;
    s.cp1 = s.cp2 = s.cp3 = s.cp4 = first * k.causalGain;
    s.ax1 = s.ax2 = s.ax3 = s.ax4 = last;
    s.aq1 = s.aq2 = s.aq3 = s.aq4 = last * k.anticausalGain;
}

// P(j) from x(j) and the causal state; the feedback terms are summed from the oldest output on.
inline double CausalStep(const DericheCoefficients& k, double x, LineState& s)
{
    const double* n = k.causalNum;
    const double* d = k.den;
    const double p = (((x * n[0] + s.cx1 * n[1]) + s.cx2 * n[2]) + s.cx3 * n[3]) -
                     (((s.cp4 * d[4] + s.cp3 * d[3]) + s.cp2 * d[2]) + s.cp1 * d[1]);
    s.cx3 = s.cx2;
    s.cx2 = s.cx1;
    s.cx1 = x;
    s.cp4 = s.cp3;
    s.cp3 = s.cp2;
    s.cp2 = s.cp1;
    s.cp1 = p;
    return p;
}

// Q(i) from the anti-causal state (m(0) = 0: x(i) itself enters only the next step).
inline double AnticausalStep(const DericheCoefficients& k, double x, LineState& s)
{
    const double* m = k.anticausalNum;
    const double* d = k.den;
    const double q = (((s.ax1 * m[1] + s.ax2 * m[2]) + s.ax3 * m[3]) + s.ax4 * m[4]) -
                     (((s.aq4 * d[4] + s.aq3 * d[3]) + s.aq2 * d[2]) + s.aq1 * d[1]);
    s.ax4 = s.ax3;
    s.ax3 = s.ax2;
    s.ax2 = s.ax1;
    s.ax1 = x;
    s.aq4 = s.aq3;
    s.aq3 = s.aq2;
    s.aq2 = s.aq1;
    s.aq1 = q;
    return q;
}

inline double ByteOf(uint32_t pixel, int32_t c) { return double((pixel >> (8 * c)) & 0xFFu); }

// The pixel written for a filtered line position: selected bytes from P + Q, the others from the
// pixel the line was read from.
inline uint32_t MergedPixel(const double* causal, const double* anticausal, uint32_t read, int32_t mask)
{
    uint32_t out = 0;
    for (int32_t c = 0; c < 4; ++c) {
        const uint32_t b = (mask >> c & 1) ? blur_detail::BlurredByte(causal[c] + anticausal[c])
                                           : (read >> (8 * c)) & 0xFFu;
        out |= b << (8 * c);
    }
    return out;
}

// The selected bytes of a mask, in byte order.
int32_t SelectedBytes(int32_t mask, int32_t* bytes)
{
    int32_t count = 0;
    for (int32_t c = 0; c < 4; ++c)
        if (mask >> c & 1)
            bytes[count++] = c;
    return count;
}

// The block passes: kBlockLines lines of one direction filtered together. Their selected bytes are
// laid out as `lanes` doubles per line position (lane = line * byteCount + byte), so that every
// step of the recursions runs on whole vectors of independent lanes. Each lane sees exactly the
// operations of CausalStep and AnticausalStep, in the same order and without contraction, and
// P + Q is added in that order, so the lanes' bytes equal the plain loop's.
constexpr int32_t kBlockLines = 8;

// The byte values as doubles, so that reading a line converts nothing.
struct ByteValues {
    double v[256];
    ByteValues()
    {
        for (int i = 0; i < 256; ++i)
            v[i] = double(i);
    }
};
const ByteValues kByteValues;

// The line buffers of one block, 32-byte aligned rows of `lanes` doubles (lanes is a multiple
// of 4): x holds positions -4..count+3 (the outside samples repeat the end samples), p holds
// P(-4)..P(count-1), ring the last eight Q, and out the bytes written, count rows of lanes
// and four spare ints.
struct BlockBuffers {
    std::vector<double> storage;
    std::vector<int32_t> out;
    double* x;
    double* p;
    double* ring;
    BlockBuffers(int32_t longest, int32_t maxLanes)
        : storage(size_t(maxLanes) * (size_t(longest) * 2 + 16 + 8) + 4),
          out(size_t(longest) * size_t(maxLanes) + 4)
    {
        double* base = storage.data();
        while (reinterpret_cast<uintptr_t>(base) % 32 != 0)
            ++base;
        x = base;
        p = x + size_t(maxLanes) * (size_t(longest) + 8);
        ring = p + size_t(maxLanes) * (size_t(longest) + 4);
    }
};

// v = c in every lane.
template <class V>
inline __attribute__((always_inline)) void Fill(V& v, double c)
{
    for (size_t i = 0; i < sizeof(V) / sizeof(double); ++i)
        v[i] = c;
}

// BlurredByte's range of every lane before truncation: 0..255, a NaN lane 0. Two doubles take
// SSE2's max and min (max returns its second operand, 0, for a NaN); wider vectors compare.
template <class V>
inline __attribute__((always_inline)) void Hold(V& sum, const V& zero, const V& top)
{
#if defined(__SSE2__)
    if constexpr (sizeof(V) == 16) {
        sum = V(_mm_min_pd(_mm_max_pd(__m128d(sum), __m128d(zero)), __m128d(top)));
        return;
    }
#endif
    sum = sum >= top ? top : (sum > zero ? sum : zero);
}

// Both recursions over one block held in `b` (x filled, positions 0..count-1), writing the
// clamped, truncated P + Q of every lane to b.out. V is a vector of doubles, I of as many int32;
// lanes is a multiple of their width.
template <class V, class I, int32_t lanes>
inline __attribute__((always_inline)) void SweepBlock(const DericheCoefficients& k, BlockBuffers& b, int32_t count)
{
    V n0, n1, n2, n3, m1, m2, m3, m4, d1, d2, d3, d4, causalGain, anticausalGain, zero, top;
    Fill(n0, k.causalNum[0]), Fill(n1, k.causalNum[1]), Fill(n2, k.causalNum[2]), Fill(n3, k.causalNum[3]);
    Fill(m1, k.anticausalNum[1]), Fill(m2, k.anticausalNum[2]), Fill(m3, k.anticausalNum[3]);
    Fill(m4, k.anticausalNum[4]);
    Fill(d1, k.den[1]), Fill(d2, k.den[2]), Fill(d3, k.den[3]), Fill(d4, k.den[4]);
    Fill(causalGain, k.causalGain), Fill(anticausalGain, k.anticausalGain);
    Fill(zero, 0.0), Fill(top, 255.0);
    // Positions in vectors: row j of x at x + j * L; the buffers' rows are 32-byte aligned.
    constexpr ptrdiff_t L = ptrdiff_t(lanes) / ptrdiff_t(sizeof(V) / sizeof(double));
    V* const x = reinterpret_cast<V*>(b.x) + 4 * L;
    V* const p = reinterpret_cast<V*>(b.p) + 4 * L;
    V* const ring = reinterpret_cast<V*>(b.ring);
    // The start states: samples and past outputs beyond the ends.
    for (ptrdiff_t l = 0; l < L; ++l) {
        const V first = x[l], last = x[(count - 1) * L + l];
        const V pFirst = first * causalGain, qLast = last * anticausalGain;
        for (int32_t h = 1; h <= 4; ++h) {
            x[-h * L + l] = first;
            p[-h * L + l] = pFirst;
            x[(count - 1 + h) * L + l] = last;
            ring[((count - 1 + h) & 7) * L + l] = qLast;
        }
    }
    for (int32_t j = 0; j < count; ++j) {
        const V* x0 = x + j * L;
        V* p0 = p + j * L;
        for (ptrdiff_t l = 0; l < L; ++l)
            p0[l] = (((x0[l] * n0 + x0[l - L] * n1) + x0[l - 2 * L] * n2) + x0[l - 3 * L] * n3) -
                    (((p0[l - 4 * L] * d4 + p0[l - 3 * L] * d3) + p0[l - 2 * L] * d2) + p0[l - L] * d1);
    }
    for (int32_t i = count - 1; i >= 0; --i) {
        const V* x1 = x + (i + 1) * L;
        const V* q1 = ring + ((i + 1) & 7) * L;
        const V* q2 = ring + ((i + 2) & 7) * L;
        const V* q3 = ring + ((i + 3) & 7) * L;
        const V* q4 = ring + ((i + 4) & 7) * L;
        V* q0 = ring + (i & 7) * L;
        const V* p0 = p + i * L;
        int32_t* out = b.out.data() + ptrdiff_t(i) * lanes;
        for (ptrdiff_t l = 0; l < L; ++l) {
            const V q = (((x1[l] * m1 + x1[l + L] * m2) + x1[l + 2 * L] * m3) + x1[l + 3 * L] * m4) -
                        (((q4[l] * d4 + q3[l] * d3) + q2[l] * d2) + q1[l] * d1);
            q0[l] = q;
            V sum = p0[l] + q;
            Hold(sum, zero, top);
            const I bytes = __builtin_convertvector(sum, I);
            std::memcpy(out + l * ptrdiff_t(sizeof(I) / sizeof(int32_t)), &bytes, sizeof bytes);
        }
    }
}

typedef double Doubles2 __attribute__((vector_size(16)));
typedef int32_t Ints2 __attribute__((vector_size(8)));
typedef double Doubles4 __attribute__((vector_size(32)));
typedef int32_t Ints4 __attribute__((vector_size(16)));

// The lane count as a constant (kBlockLines times 1..4 bytes), so that every row offset is one.
template <class V, class I>
inline __attribute__((always_inline)) void SweepLanes(const DericheCoefficients& k, BlockBuffers& b, int32_t count,
                                                      int32_t lanes)
{
    switch (lanes / kBlockLines) {
    case 1: SweepBlock<V, I, kBlockLines>(k, b, count); break;
    case 2: SweepBlock<V, I, 2 * kBlockLines>(k, b, count); break;
    case 3: SweepBlock<V, I, 3 * kBlockLines>(k, b, count); break;
    default: SweepBlock<V, I, 4 * kBlockLines>(k, b, count); break;
    }
}

void SweepBlock2(const DericheCoefficients& k, BlockBuffers& b, int32_t count, int32_t lanes)
{
    SweepLanes<Doubles2, Ints2>(k, b, count, lanes);
}

#if defined(__x86_64__) || defined(__i386__)
#define TW_BLUR_HAS_AVX2 1
__attribute__((target("avx2"))) void SweepBlock4(const DericheCoefficients& k, BlockBuffers& b, int32_t count,
                                                 int32_t lanes)
{
    SweepLanes<Doubles4, Ints4>(k, b, count, lanes);
}
#endif

using SweepFunction = void (*)(const DericheCoefficients&, BlockBuffers&, int32_t, int32_t);

SweepFunction SweepFor(blur_detail::BlurKernel kernel)
{
#if defined(TW_BLUR_HAS_AVX2)
    if (kernel == blur_detail::BlurKernel::kAvx2)
        return SweepBlock4;
#endif
    return SweepBlock2;
}

// One block of `lines` (1..kBlockLines) lines of `count` pixels, BC selected bytes at bit
// positions shift[]: line l's pixels are read from in[l] on, `inStep` bytes apart, and written
// from out[l] on, `outStep` bytes apart, their other bytes kept. The block is read whole before
// any pixel is written, so the lines may be the destination's own. The lanes of missing lines
// repeat the first line and are not written.
// How many positions ahead a column block asks for its next rows.
constexpr int32_t kAhead = 8;

template <int32_t BC>
void FilterBlock(SweepFunction sweep, const DericheCoefficients& k, BlockBuffers& b, int32_t count, int32_t lines,
                 const uint8_t* const* in, ptrdiff_t inStep, uint8_t* const* out, ptrdiff_t outStep,
                 const int32_t* shift)
{
    constexpr int32_t lanes = kBlockLines * BC;
    uint32_t keep = 0xFFFFFFFFu;
    for (int32_t c = 0; c < BC; ++c)
        keep &= ~(0xFFu << shift[c]);
    const uint8_t* from[kBlockLines];
    for (int32_t l = 0; l < kBlockLines; ++l)
        from[l] = in[l < lines ? l : 0];
#if defined(__SSE2__)
    // The lowest three or all four bytes, in order: a pixel's bytes convert together.
    const bool whole = BC >= 3 && shift[0] == 0 && shift[1] == 8 && shift[2] == 16;
#else
    const bool whole = false;
#endif
    // Down a column each position is a row apart: the row kAhead positions on is asked for
    // early, so that its cache line is on its way while this one converts.
    const bool column = inStep != 4;
    double* row = b.x + 4 * lanes;
    for (int32_t j = 0; j < count; ++j, row += lanes) {
        if (column && j + kAhead < count)
            __builtin_prefetch(from[0] + ptrdiff_t(j + kAhead) * inStep);
        for (int32_t l = 0; l < kBlockLines; ++l) {
            uint32_t pixel;
            std::memcpy(&pixel, from[l] + ptrdiff_t(j) * inStep, 4);
            if (whole) {
#if defined(__SSE2__)
                const __m128i zero = _mm_setzero_si128();
                const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixel)), zero);
                const __m128i ints = _mm_unpacklo_epi16(words, zero);
                _mm_storeu_pd(row + l * BC, _mm_cvtepi32_pd(ints));
                const __m128d high = _mm_cvtepi32_pd(_mm_shuffle_epi32(ints, 0xEE));
                if (BC == 4)
                    _mm_storeu_pd(row + l * BC + 2, high);
                else
                    _mm_store_sd(row + l * BC + 2, high);
#endif
            } else {
                for (int32_t c = 0; c < BC; ++c)
                    row[l * BC + c] = kByteValues.v[(pixel >> shift[c]) & 0xFFu];
            }
        }
    }
    sweep(k, b, count, lanes);
    const int32_t* bytes = b.out.data();
    for (int32_t j = 0; j < count; ++j, bytes += lanes) {
        if (column && j + kAhead < count) {
            __builtin_prefetch(from[0] + ptrdiff_t(j + kAhead) * inStep);
            __builtin_prefetch(out[0] + ptrdiff_t(j + kAhead) * outStep, 1);
        }
        for (int32_t l = 0; l < lines; ++l) {
            uint32_t pixel;
            std::memcpy(&pixel, from[l] + ptrdiff_t(j) * inStep, 4);
            pixel &= keep;
            if (whole) {
#if defined(__SSE2__)
                // The four ints from the line's first byte on (for three bytes the fourth is the
                // next lane or the buffer's spare end, masked off), each 0..255, packed to bytes.
                const __m128i ints = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + l * BC));
                const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(ints, ints), ints);
                pixel |= uint32_t(_mm_cvtsi128_si32(packed)) & ~keep;
#endif
            } else {
                for (int32_t c = 0; c < BC; ++c)
                    pixel |= uint32_t(bytes[l * BC + c]) << shift[c];
            }
            std::memcpy(out[l] + ptrdiff_t(j) * outStep, &pixel, 4);
        }
    }
}

// The two passes over `read` into `destination` (which may be the same frame): rows in blocks of
// kBlockLines rows, then columns in blocks of kBlockLines columns.
void BlurPassesWith(SweepFunction sweep, const PixelMap& read, const PixelMap& destination, int32_t mask,
                    const DericheCoefficients& k, bool horizontal, bool vertical)
{
    int32_t bytes[4];
    const int32_t byteCount = SelectedBytes(mask, bytes);
    int32_t shift[4];
    for (int32_t c = 0; c < byteCount; ++c)
        shift[c] = 8 * bytes[c];
    const int32_t longest = read.width > read.height ? read.width : read.height;
    BlockBuffers b(longest, kBlockLines * byteCount);
    auto block = [&](int32_t count, int32_t lines, const uint8_t* const* in, ptrdiff_t inStep, uint8_t* const* out,
                     ptrdiff_t outStep) {
        switch (byteCount) {
        case 1: FilterBlock<1>(sweep, k, b, count, lines, in, inStep, out, outStep, shift); break;
        case 2: FilterBlock<2>(sweep, k, b, count, lines, in, inStep, out, outStep, shift); break;
        case 3: FilterBlock<3>(sweep, k, b, count, lines, in, inStep, out, outStep, shift); break;
        default: FilterBlock<4>(sweep, k, b, count, lines, in, inStep, out, outStep, shift); break;
        }
    };
    const uint8_t* in[kBlockLines];
    uint8_t* out[kBlockLines];
    const PixelMap* from = &read;
    if (horizontal) {
        for (int32_t y0 = 0; y0 < read.height; y0 += kBlockLines) {
            const int32_t lines = read.height - y0 < kBlockLines ? read.height - y0 : kBlockLines;
            for (int32_t l = 0; l < lines; ++l) {
                in[l] = from->RowBytes(y0 + l);
                out[l] = destination.RowBytes(y0 + l);
            }
            block(read.width, lines, in, 4, out, 4);
        }
        from = &destination;
    }
    if (vertical) {
        // One pixel to the next down a column, in bytes (negative: rows are stored bottom-up).
        const ptrdiff_t inDown = read.height > 1 ? from->RowBytes(1) - from->RowBytes(0) : 0;
        const ptrdiff_t outDown = read.height > 1 ? destination.RowBytes(1) - destination.RowBytes(0) : 0;
        for (int32_t x0 = 0; x0 < read.width; x0 += kBlockLines) {
            const int32_t lines = read.width - x0 < kBlockLines ? read.width - x0 : kBlockLines;
            for (int32_t l = 0; l < lines; ++l) {
                in[l] = from->RowBytes(0) + size_t(x0 + l) * 4;
                out[l] = destination.RowBytes(0) + size_t(x0 + l) * 4;
            }
            block(read.height, lines, in, inDown, out, outDown);
        }
    }
}

// AVX2 where the processor has it and the system saves the wide registers.
blur_detail::BlurKernel FastestKernel()
{
#if defined(TW_BLUR_HAS_AVX2)
    if (ProcessorHasAvx2())
        return blur_detail::BlurKernel::kAvx2;
#endif
    return blur_detail::BlurKernel::kSse2;
}

// While the passes run, values below the smallest normal double are taken as 0: the decaying
// tails of the recursions (long runs of black after an edge at small radii) would otherwise
// run through subnormal numbers, which the processor handles dozens of times more slowly. They
// are 40 orders of magnitude below anything that moves a byte. The caller's state is restored.
class FlushSubnormals {
public:
#if defined(__SSE2__)
    FlushSubnormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040u); }  // FTZ | DAZ
    ~FlushSubnormals() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#endif
};

// The shared frame steps around the passes: the nothing-to-do copy, the YCbCr round trip of
// Luma and Chroma, and the coefficients.
template <class Passes>
void BlurFrame(const PixelMap& source, const PixelMap& destination, int32_t radius, int32_t channels,
               bool horizontal, bool vertical, Passes passes)
{
    if (source.Empty() || destination.Empty())
        return;
    if (radius <= 0 || (!horizontal && !vertical)) {
        CopyFrameRows(source, destination);
        return;
    }
    const int32_t mask = ChosenBytes(channels);
    const bool ycc = channels == kChannelsLuma || channels == kChannelsChroma;
    if (ycc)
        FillDestination(source, destination, true);
    const DericheCoefficients k = ComputeDericheCoefficients(BlurSigma(radius));
    const FlushSubnormals flush;
    try {
        passes(ycc ? destination : source, destination, mask, k, horizontal, vertical);
    } catch (const std::bad_alloc&) {
        // No line buffers to be had (nothing may escape into the host): the source unchanged.
        CopyFrameRows(source, destination);
        return;
    }
    if (ycc)
        ConvertFrameFromYcc(destination.pixels, destination.width, destination.height, destination.rowBytes);
}

}  // namespace

void GaussianBlurFrame(const PixelMap& source, const PixelMap& destination, int32_t radius, int32_t channels,
                       bool horizontal, bool vertical)
{
    static const blur_detail::BlurKernel fastest = FastestKernel();
    blur_detail::GaussianBlurFrameWith(fastest, source, destination, radius, channels, horizontal, vertical);
}

namespace blur_detail {

bool KernelAvailable(BlurKernel kernel)
{
    return kernel == BlurKernel::kSse2 || FastestKernel() == kernel;
}

void GaussianBlurFrameWith(BlurKernel kernel, const PixelMap& source, const PixelMap& destination, int32_t radius,
                           int32_t channels, bool horizontal, bool vertical)
{
    const SweepFunction sweep = SweepFor(kernel);
    BlurFrame(source, destination, radius, channels, horizontal, vertical,
              [sweep](const PixelMap& read, const PixelMap& dst, int32_t mask, const DericheCoefficients& k,
                      bool h, bool v) { BlurPassesWith(sweep, read, dst, mask, k, h, v); });
}

void FilterLineByte(const DericheCoefficients& k, const uint32_t* line, int32_t count, int32_t c, double* causal,
                    double* anticausal)
{
    LineState s;
    StartLine(k, ByteOf(line[0], c), ByteOf(line[count - 1], c), s);
    for (int32_t j = 0; j < count; ++j) {
        const int32_t i = count - 1 - j;
        causal[4 * j + c] = CausalStep(k, ByteOf(line[j], c), s);
        anticausal[4 * i + c] = AnticausalStep(k, ByteOf(line[i], c), s);
    }
}

namespace {

// One line at a time: copy it, filter each selected byte, merge into the destination.
void ReferencePasses(const PixelMap& read, const PixelMap& destination, int32_t mask, const DericheCoefficients& k,
                     bool horizontal, bool vertical)
{
    const int32_t longest = read.width > read.height ? read.width : read.height;
    std::vector<uint32_t> lineCopy(static_cast<size_t>(longest));
    std::vector<double> causal(size_t(longest) * 4), anticausal(size_t(longest) * 4);
    auto filter = [&](int32_t count) {
        for (int32_t c = 0; c < 4; ++c)
            if (mask >> c & 1)
                FilterLineByte(k, lineCopy.data(), count, c, causal.data(), anticausal.data());
    };
    const PixelMap* from = &read;
    if (horizontal) {
        for (int32_t y = 0; y < read.height; ++y) {
            std::memcpy(lineCopy.data(), from->Row(y), size_t(read.width) * 4);
            filter(read.width);
            for (int32_t j = 0; j < read.width; ++j)
                destination.Row(y)[j] = MergedPixel(&causal[4 * j], &anticausal[4 * j], lineCopy[j], mask);
        }
        from = &destination;
    }
    if (vertical) {
        for (int32_t x = 0; x < read.width; ++x) {
            for (int32_t y = 0; y < read.height; ++y)
                lineCopy[y] = from->Row(y)[x];
            filter(read.height);
            for (int32_t y = 0; y < read.height; ++y)
                destination.Row(y)[x] = MergedPixel(&causal[4 * y], &anticausal[4 * y], lineCopy[y], mask);
        }
    }
}

}  // namespace

void GaussianBlurFrameReference(const PixelMap& source, const PixelMap& destination, int32_t radius,
                                int32_t channels, bool horizontal, bool vertical)
{
    BlurFrame(source, destination, radius, channels, horizontal, vertical, ReferencePasses);
}

}  // namespace blur_detail
