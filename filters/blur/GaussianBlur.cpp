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

// Two doubles operated on together: an SSE2 register where there is one (both builds have it),
// else a pair. Each lane sees exactly the operations of the scalar steps, in the same order and
// without contraction, so the lanes' results equal CausalStep's and AnticausalStep's.
#if defined(__SSE2__)
struct Pair {
    __m128d v;
    static Pair Of(double lo, double hi) { return {_mm_set_pd(hi, lo)}; }
    static Pair Both(double x) { return {_mm_set1_pd(x)}; }
    static Pair Load(const double* two) { return {_mm_loadu_pd(two)}; }
    void Store(double* lo, double* hi) const
    {
        _mm_storel_pd(lo, v);
        _mm_storeh_pd(hi, v);
    }
};
inline Pair operator+(Pair a, Pair b) { return {_mm_add_pd(a.v, b.v)}; }
inline Pair operator-(Pair a, Pair b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Pair operator*(Pair a, Pair b) { return {_mm_mul_pd(a.v, b.v)}; }
// BlurredByte of both lanes: held to 0..255 first (a NaN lane to 0: max returns its second
// operand then), then truncated.
inline void StoreBlurredBytes(Pair a, uint8_t* lo, uint8_t* hi)
{
    const __m128d held = _mm_min_pd(_mm_max_pd(a.v, _mm_setzero_pd()), _mm_set1_pd(255.0));
    const __m128i t = _mm_cvttpd_epi32(held);
    *lo = uint8_t(_mm_cvtsi128_si32(t));
    *hi = uint8_t(_mm_cvtsi128_si32(_mm_srli_si128(t, 4)));
}
#else
struct Pair {
    double lo, hi;
    static Pair Of(double l, double h) { return {l, h}; }
    static Pair Both(double x) { return {x, x}; }
    static Pair Load(const double* two) { return {two[0], two[1]}; }
    void Store(double* l, double* h) const
    {
        *l = lo;
        *h = hi;
    }
};
inline Pair operator+(Pair a, Pair b) { return {a.lo + b.lo, a.hi + b.hi}; }
inline Pair operator-(Pair a, Pair b) { return {a.lo - b.lo, a.hi - b.hi}; }
inline Pair operator*(Pair a, Pair b) { return {a.lo * b.lo, a.hi * b.hi}; }
inline void StoreBlurredBytes(Pair a, uint8_t* lo, uint8_t* hi)
{
    *lo = uint8_t(blur_detail::BlurredByte(a.lo));
    *hi = uint8_t(blur_detail::BlurredByte(a.hi));
}
#endif

// Several lines of one direction filtered together, two line bytes per Pair: element e =
// (line l, selected byte b), e = l * byteCount + b, keeps its own state and runs exactly the
// steps of FilterLineByte, in one sweep for both recursions. The lines are read in place (`in[l]`
// = the line's first pixel, `inStep` bytes from one pixel to the next) and each element's bytes
// are written in place (`out[l]`, `outStep`): only the selected bytes are written, so the others
// must already hold the frame's bytes.
//
// Position j's sum P(j) + Q(j) is complete at the later of the steps j and L-1-j, so the sweep's
// first half keeps the value it computes first (P for the first half of the line, Q for the
// second) and its second half writes both positions it reaches. Every sample is read, at both
// of its steps, before its position is written, so the lines may be the destination's own.
constexpr int32_t kRowBlock = 2;     // rows filtered together
constexpr int32_t kColumnBlock = 4;  // columns filtered together (they share each row's cache lines)
constexpr int32_t kBlockElements = 4 * (kRowBlock > kColumnBlock ? kRowBlock : kColumnBlock);

struct PairState {
    Pair cx1, cx2, cx3, cp1, cp2, cp3, cp4;
    Pair ax1, ax2, ax3, ax4, aq1, aq2, aq3, aq4;
};

void FilterLineBlock(const DericheCoefficients& k, const uint8_t* const* in, ptrdiff_t inStep,
                     uint8_t* const* out, ptrdiff_t outStep, int32_t lines, int32_t count, const int32_t* bytes,
                     int32_t byteCount, double* firstHalf)
{
    const uint8_t* from[kBlockElements + 1];
    uint8_t* to[kBlockElements + 1];
    int32_t elements = 0;
    for (int32_t l = 0; l < lines; ++l)
        for (int32_t b = 0; b < byteCount; ++b) {
            from[elements] = in[l] + bytes[b];
            to[elements] = out[l] + bytes[b];
            ++elements;
        }
    // An odd count: the last pair's high lane repeats the last element and writes nowhere.
    uint8_t spareByte[2];
    from[elements] = from[elements - 1];
    to[elements] = nullptr;
    const int32_t pairs = (elements + 1) / 2;

    const Pair n0 = Pair::Both(k.causalNum[0]), n1 = Pair::Both(k.causalNum[1]), n2 = Pair::Both(k.causalNum[2]),
               n3 = Pair::Both(k.causalNum[3]);
    const Pair m1 = Pair::Both(k.anticausalNum[1]), m2 = Pair::Both(k.anticausalNum[2]),
               m3 = Pair::Both(k.anticausalNum[3]), m4 = Pair::Both(k.anticausalNum[4]);
    const Pair d1 = Pair::Both(k.den[1]), d2 = Pair::Both(k.den[2]), d3 = Pair::Both(k.den[3]),
               d4 = Pair::Both(k.den[4]);
    const ptrdiff_t lastIn = ptrdiff_t(count - 1) * inStep;
    // One pair of elements through the whole line at a time, so that its state stays in
    // registers; the elements are independent, so the order does not change a result.
    for (int32_t v = 0; v < pairs; ++v) {
        const uint8_t* lo = from[2 * v];
        const uint8_t* hi = from[2 * v + 1];
        uint8_t* outLo = to[2 * v];
        uint8_t* outHi = to[2 * v + 1];
        const ptrdiff_t hiStep = outHi != nullptr ? outStep : 0;
        if (outHi == nullptr)
            outHi = spareByte;
        PairState s;
        const Pair x0 = Pair::Of(lo[0], hi[0]), xl = Pair::Of(lo[lastIn], hi[lastIn]);
        s.cx1 = s.cx2 = s.cx3 = x0;
        s.cp1 = s.cp2 = s.cp3 = s.cp4 = x0 * Pair::Both(k.causalGain);
        s.ax1 = s.ax2 = s.ax3 = s.ax4 = xl;
        s.aq1 = s.aq2 = s.aq3 = s.aq4 = xl * Pair::Both(k.anticausalGain);
        double* kept = firstHalf;  // two doubles per position
        for (int32_t j = 0; j < count; ++j) {
            const int32_t i = count - 1 - j;
            const Pair x = Pair::Of(lo[j * inStep], hi[j * inStep]);
            const Pair xi = Pair::Of(lo[i * inStep], hi[i * inStep]);
            const Pair p = (((x * n0 + s.cx1 * n1) + s.cx2 * n2) + s.cx3 * n3) -
                           (((s.cp4 * d4 + s.cp3 * d3) + s.cp2 * d2) + s.cp1 * d1);
            s.cx3 = s.cx2;
            s.cx2 = s.cx1;
            s.cx1 = x;
            s.cp4 = s.cp3;
            s.cp3 = s.cp2;
            s.cp2 = s.cp1;
            s.cp1 = p;
            const Pair q = (((s.ax1 * m1 + s.ax2 * m2) + s.ax3 * m3) + s.ax4 * m4) -
                           (((s.aq4 * d4 + s.aq3 * d3) + s.aq2 * d2) + s.aq1 * d1);
            s.ax4 = s.ax3;
            s.ax3 = s.ax2;
            s.ax2 = s.ax1;
            s.ax1 = xi;
            s.aq4 = s.aq3;
            s.aq3 = s.aq2;
            s.aq2 = s.aq1;
            s.aq1 = q;
            if (j < i) {
                p.Store(&kept[2 * j], &kept[2 * j + 1]);
                q.Store(&kept[2 * i], &kept[2 * i + 1]);
            } else if (j == i) {
                StoreBlurredBytes(p + q, &outLo[j * outStep], &outHi[j * hiStep]);
            } else {
                // P(j) + Q(j) and P(i) + Q(i), each added in that order, as the plain loop does.
                StoreBlurredBytes(p + Pair::Load(&kept[2 * j]), &outLo[j * outStep], &outHi[j * hiStep]);
                StoreBlurredBytes(Pair::Load(&kept[2 * i]) + q, &outLo[i * outStep], &outHi[i * hiStep]);
            }
        }
    }
}

// The two passes over `read` into `destination` (which may be the same frame): rows in blocks of
// kRowBlock rows, then columns in blocks of kColumnBlock columns.
void BlurPasses(const PixelMap& read, const PixelMap& destination, int32_t mask, const DericheCoefficients& k,
                bool horizontal, bool vertical)
{
    int32_t bytes[4];
    const int32_t byteCount = SelectedBytes(mask, bytes);
    const int32_t longest = read.width > read.height ? read.width : read.height;
    std::vector<double> kept(size_t(longest) * 2);
    const uint8_t* in[kBlockElements];
    uint8_t* out[kBlockElements];
    const PixelMap* from = &read;
    if (horizontal) {
        for (int32_t y0 = 0; y0 < read.height; y0 += kRowBlock) {
            const int32_t lines = read.height - y0 < kRowBlock ? read.height - y0 : kRowBlock;
            for (int32_t l = 0; l < lines; ++l) {
                in[l] = from->RowBytes(y0 + l);
                out[l] = destination.RowBytes(y0 + l);
                // The bytes the choice does not filter come from the frame read.
                if (in[l] != out[l])
                    std::memcpy(out[l], in[l], size_t(read.width) * 4);
            }
            FilterLineBlock(k, in, 4, out, 4, lines, read.width, bytes, byteCount, kept.data());
        }
        from = &destination;
    }
    if (vertical) {
        // One pixel to the next down a column, in bytes (negative: rows are stored bottom-up).
        const ptrdiff_t inDown = read.height > 1 ? from->RowBytes(1) - from->RowBytes(0) : 0;
        const ptrdiff_t outDown = read.height > 1 ? destination.RowBytes(1) - destination.RowBytes(0) : 0;
        if (from != &destination)
            CopyFrameRows(*from, destination);
        for (int32_t x0 = 0; x0 < read.width; x0 += kColumnBlock) {
            const int32_t lines = read.width - x0 < kColumnBlock ? read.width - x0 : kColumnBlock;
            for (int32_t l = 0; l < lines; ++l) {
                in[l] = from->RowBytes(0) + size_t(x0 + l) * 4;
                out[l] = destination.RowBytes(0) + size_t(x0 + l) * 4;
            }
            FilterLineBlock(k, in, inDown, out, outDown, lines, read.height, bytes, byteCount, kept.data());
        }
    }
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
    BlurFrame(source, destination, radius, channels, horizontal, vertical, BlurPasses);
}

namespace blur_detail {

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
