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
constexpr int32_t kBlockLines = 4;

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
// P(-4)..P(count-1), ring the last eight Q, and out the bytes written, count rows of lanes.
struct BlockBuffers {
    std::vector<double> storage;
    std::vector<int32_t> out;
    double* x;
    double* p;
    double* ring;
    BlockBuffers(int32_t longest, int32_t maxLanes)
        : storage(size_t(maxLanes) * (size_t(longest) * 2 + 16 + 8) + 4), out(size_t(longest) * size_t(maxLanes))
    {
        double* base = storage.data();
        while (reinterpret_cast<uintptr_t>(base) % 32 != 0)
            ++base;
        x = base;
        p = x + size_t(maxLanes) * (size_t(longest) + 8);
        ring = p + size_t(maxLanes) * (size_t(longest) + 4);
    }
};

#define TW_INLINE inline __attribute__((always_inline))

// Both recursions over one block held in `b` (x filled, positions 0..count-1), writing the
// clamped, truncated P + Q of every lane to b.out. V is a vector of doubles, I of as many int32.
template <class V, class I>
TW_INLINE void SweepBlock(const DericheCoefficients& k, BlockBuffers& b, int32_t count, int32_t lanes)
{
    constexpr int32_t W = int32_t(sizeof(V) / sizeof(double));
    auto all = [](double c) __attribute__((always_inline)) {
        V v;
        for (int32_t i = 0; i < W; ++i)
            v[i] = c;
        return v;
    };
    auto at = [](const double* ptr) __attribute__((always_inline)) { return *reinterpret_cast<const V*>(ptr); };
    const V n0 = all(k.causalNum[0]), n1 = all(k.causalNum[1]), n2 = all(k.causalNum[2]), n3 = all(k.causalNum[3]);
    const V m1 = all(k.anticausalNum[1]), m2 = all(k.anticausalNum[2]), m3 = all(k.anticausalNum[3]),
            m4 = all(k.anticausalNum[4]);
    const V d1 = all(k.den[1]), d2 = all(k.den[2]), d3 = all(k.den[3]), d4 = all(k.den[4]);
    const V causalGain = all(k.causalGain), anticausalGain = all(k.anticausalGain);
    const V zero = all(0.0), top = all(255.0);
    const size_t L = size_t(lanes);
    double* const x = b.x + 4 * L;  // x + j * L = position j
    double* const p = b.p + 4 * L;
    // The start states: samples and past outputs beyond the ends.
    for (size_t l = 0; l < L; l += W) {
        const V first = at(x + l), last = at(x + size_t(count - 1) * L + l);
        const V pFirst = first * causalGain, qLast = last * anticausalGain;
        for (int32_t h = 1; h <= 4; ++h) {
            *reinterpret_cast<V*>(x - size_t(h) * L + l) = first;
            *reinterpret_cast<V*>(p - size_t(h) * L + l) = pFirst;
            *reinterpret_cast<V*>(x + size_t(count - 1 + h) * L + l) = last;
            *reinterpret_cast<V*>(b.ring + size_t((count - 1 + h) & 7) * L + l) = qLast;
        }
    }
    for (int32_t j = 0; j < count; ++j) {
        const double* x0 = x + size_t(j) * L;
        double* p0 = p + size_t(j) * L;
        for (size_t l = 0; l < L; l += W) {
            const V v = (((at(x0 + l) * n0 + at(x0 - L + l) * n1) + at(x0 - 2 * L + l) * n2) + at(x0 - 3 * L + l) * n3) -
                        (((at(p0 - 4 * L + l) * d4 + at(p0 - 3 * L + l) * d3) + at(p0 - 2 * L + l) * d2) +
                         at(p0 - L + l) * d1);
            *reinterpret_cast<V*>(p0 + l) = v;
        }
    }
    for (int32_t i = count - 1; i >= 0; --i) {
        const double* x1 = x + size_t(i + 1) * L;
        const double* q1 = b.ring + size_t((i + 1) & 7) * L;
        const double* q2 = b.ring + size_t((i + 2) & 7) * L;
        const double* q3 = b.ring + size_t((i + 3) & 7) * L;
        const double* q4 = b.ring + size_t((i + 4) & 7) * L;
        double* q0 = b.ring + size_t(i & 7) * L;
        const double* p0 = p + size_t(i) * L;
        int32_t* out = b.out.data() + size_t(i) * L;
        for (size_t l = 0; l < L; l += W) {
            const V q = (((at(x1 + l) * m1 + at(x1 + L + l) * m2) + at(x1 + 2 * L + l) * m3) + at(x1 + 3 * L + l) * m4) -
                        (((at(q4 + l) * d4 + at(q3 + l) * d3) + at(q2 + l) * d2) + at(q1 + l) * d1);
            *reinterpret_cast<V*>(q0 + l) = q;
            const V sum = at(p0 + l) + q;
            // BlurredByte of every lane (a NaN lane fails both tests and gives 0).
            const V held = sum >= top ? top : (sum > zero ? sum : zero);
            const I bytes = __builtin_convertvector(held, I);
            std::memcpy(out + l, &bytes, sizeof bytes);
        }
    }
}

typedef double Doubles2 __attribute__((vector_size(16)));
typedef int32_t Ints2 __attribute__((vector_size(8)));
typedef double Doubles4 __attribute__((vector_size(32)));
typedef int32_t Ints4 __attribute__((vector_size(16)));

void SweepBlock2(const DericheCoefficients& k, BlockBuffers& b, int32_t count, int32_t lanes)
{
    SweepBlock<Doubles2, Ints2>(k, b, count, lanes);
}

#if defined(__x86_64__) || defined(__i386__)
#define TW_BLUR_HAS_AVX2 1
__attribute__((target("avx2"))) void SweepBlock4(const DericheCoefficients& k, BlockBuffers& b, int32_t count,
                                                 int32_t lanes)
{
    SweepBlock<Doubles4, Ints4>(k, b, count, lanes);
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
    double* row = b.x + 4 * lanes;
    for (int32_t j = 0; j < count; ++j, row += lanes)
        for (int32_t l = 0; l < kBlockLines; ++l) {
            uint32_t pixel;
            std::memcpy(&pixel, from[l] + ptrdiff_t(j) * inStep, 4);
            for (int32_t c = 0; c < BC; ++c)
                row[l * BC + c] = kByteValues.v[(pixel >> shift[c]) & 0xFFu];
        }
    sweep(k, b, count, lanes);
    const int32_t* bytes = b.out.data();
    for (int32_t j = 0; j < count; ++j, bytes += lanes)
        for (int32_t l = 0; l < lines; ++l) {
            uint32_t pixel;
            std::memcpy(&pixel, from[l] + ptrdiff_t(j) * inStep, 4);
            pixel &= keep;
            for (int32_t c = 0; c < BC; ++c)
                pixel |= uint32_t(bytes[l * BC + c]) << shift[c];
            std::memcpy(out[l] + ptrdiff_t(j) * outStep, &pixel, 4);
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

blur_detail::BlurKernel FastestKernel()
{
#if defined(TW_BLUR_HAS_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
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
