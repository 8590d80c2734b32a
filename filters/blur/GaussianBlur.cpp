#include "filters/blur/GaussianBlur.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "filters/shared/ChannelFrames.h"
#include "filters/shared/EngineAllocator.h"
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

// The block passes filter kBlockLines lines of one direction together (BlurBlocks.inl).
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
// of 4): x holds positions -4..count+7 (the outside samples repeat the end samples; going back,
// Q(i) replaces x(i + 4)), p holds P(-4)..P(count-1), and kept the bytes of every line pixel
// that are not filtered. Taken from the engines' allocator, whose blocks may have any alignment:
// the doubles start at the first 32-byte boundary of their block. Ready() is false when a block
// could not be had.
struct BlockBuffers {
    EngineBuffer<uint8_t> storage;
    EngineBuffer<uint32_t> kept;
    double* x = nullptr;
    double* p = nullptr;
    BlockBuffers(int32_t longest, int32_t maxLanes)
        : storage(int64_t(maxLanes) * (int64_t(longest) * 2 + 16) * int64_t(sizeof(double)) + 32),
          kept(int64_t(longest) * kBlockLines)
    {
        if (!Ready())
            return;
        // Zeroed, so that the lanes of a block's missing lines hold plain numbers.
        std::memset(storage.Get(), 0, size_t(maxLanes) * (size_t(longest) * 2 + 16) * sizeof(double) + 32);
        std::memset(kept.Get(), 0, size_t(longest) * kBlockLines * sizeof(uint32_t));
        const uintptr_t at = reinterpret_cast<uintptr_t>(storage.Get());
        x = reinterpret_cast<double*>(storage.Get() + (32 - at % 32) % 32);
        p = x + size_t(maxLanes) * (size_t(longest) + 12);
    }
    bool Ready() const { return storage && kept; }
};

// How many positions ahead a column block asks for its next rows.
constexpr int32_t kAhead = 8;

namespace sse2 {
#include "filters/blur/BlurBlocks.inl"
}  // namespace sse2

#if TW_VECTOR_AVX2
#pragma GCC push_options
#pragma GCC target("avx2")
#define TW_BLUR_WIDE 1
namespace avx2 {
#include "filters/blur/BlurBlocks.inl"
}  // namespace avx2
#undef TW_BLUR_WIDE
#pragma GCC pop_options
#endif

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
    if (!passes(ycc ? destination : source, destination, mask, k, horizontal, vertical)) {
        // No line buffers to be had: the source unchanged.
        CopyFrameRows(source, destination);
        return;
    }
    if (ycc)
        ConvertFrameFromYcc(destination.pixels, destination.width, destination.height, destination.rowBytes);
}

}  // namespace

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

}  // namespace blur_detail

namespace {

// The plain loop, one line at a time: copy it, filter each selected byte, merge into the
// destination. False, with nothing written, when its line buffers cannot be had.
bool ReferencePasses(const PixelMap& read, const PixelMap& destination, int32_t mask, const DericheCoefficients& k,
                     bool horizontal, bool vertical)
{
    const int32_t longest = read.width > read.height ? read.width : read.height;
    EngineBuffer<uint32_t> lineBuffer(longest);
    EngineBuffer<double> causalBuffer(int64_t(longest) * 4), anticausalBuffer(int64_t(longest) * 4);
    if (!lineBuffer || !causalBuffer || !anticausalBuffer)
        return false;
    uint32_t* lineCopy = lineBuffer.Get();
    double* causal = causalBuffer.Get();
    double* anticausal = anticausalBuffer.Get();
    std::memset(causal, 0, size_t(longest) * 4 * sizeof(double));
    std::memset(anticausal, 0, size_t(longest) * 4 * sizeof(double));
    auto filter = [&](int32_t count) {
        for (int32_t c = 0; c < 4; ++c)
            if (mask >> c & 1)
                blur_detail::FilterLineByte(k, lineCopy, count, c, causal, anticausal);
    };
    const PixelMap* from = &read;
    if (horizontal) {
        for (int32_t y = 0; y < read.height; ++y) {
            std::memcpy(lineCopy, from->Row(y), size_t(read.width) * 4);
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
    return true;
}

using PassesFunction = bool (*)(const PixelMap&, const PixelMap&, int32_t, const DericheCoefficients&, bool, bool);

PassesFunction PassesFor(VectorCode code)
{
    switch (ResolveVectorCode(code)) {
    case VectorCode::kPlainLoop: return ReferencePasses;
#if TW_VECTOR_AVX2
    case VectorCode::kAvx2: return avx2::BlurPasses;
#endif
    default: return sse2::BlurPasses;
    }
}

}  // namespace

void GaussianBlurFrame(const PixelMap& source, const PixelMap& destination, int32_t radius, int32_t channels,
                       bool horizontal, bool vertical, VectorCode code)
{
    PixelMap in = source, out = destination;
    CommonArea(in, out);
    BlurFrame(in, out, radius, channels, horizontal, vertical, PassesFor(code));
}
