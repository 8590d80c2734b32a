/*
 * Turns bandwidth limits in kHz into integer lowpass kernels. The inputs are clamped, a starting
 * length is chosen, and longer odd lengths are tried until the equiripple design converges; its
 * taps are then scaled to integers. The design is a Remez exchange on a frequency grid in cycles
 * per sample: interpolate through r + 1 trial extrema, measure the error, pick new extrema, and
 * repeat until the error peaks are level. The steps share the arrays of one RemezWork, and the
 * interpolation values must be recomputed whenever the extrema change.
 */
#include "filters/bandwidth/FirDesign.h"

#include <cmath>

#include "filters/bandwidth/BandwidthTables.h"

const char kRemezIterationWarning[] = "Reached maximum iteration count. Results may be bad.";

namespace {

const double kPi = 3.14159265358979323846;

// The working arrays of one design, all taken before the exchange starts and released together.
class RemezWork {
public:
    RemezWork(const FirAllocator& allocator, int32_t r, int32_t gridSize) : allocator_(allocator)
    {
        grid = Take<double>(gridSize);
        d = Take<double>(gridSize);
        w = Take<double>(gridSize);
        e = Take<double>(gridSize);
        ext = Take<int32_t>(r + 1);
        a = Take<double>(r + 1);
        x = Take<double>(r + 1);
        y = Take<double>(r + 1);
        ad = Take<double>(r + 1);
    }
    ~RemezWork()
    {
        for (int32_t i = 0; i < count_; ++i)
            allocator_.release(blocks_[i]);
    }
    RemezWork(const RemezWork&) = delete;
    RemezWork& operator=(const RemezWork&) = delete;

    bool Complete() const { return !failed_; }

    double *grid, *d, *w, *e;
    int32_t* ext;
    double *a, *x, *y, *ad;

private:
    // After the first failed allocation this hands out null without asking the allocator again, so
    // Complete() must be checked before an array is used. Blocks already obtained stay recorded
    // for the destructor.
    template <typename T>
    T* Take(int32_t count)
    {
        void* p = failed_ ? nullptr : allocator_.alloc(int32_t(sizeof(T)) * count);
        if (p == nullptr) {
            failed_ = true;
            return nullptr;
        }
        blocks_[count_++] = p;
        return static_cast<T*>(p);
    }

    const FirAllocator& allocator_;
    // One slot for each of the constructor's nine Take calls; Take does not check the bound, so
    // another array needs another slot.
    void* blocks_[9] = {};
    int32_t count_ = 0;
    bool failed_ = false;
};

int32_t ClampInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

bool FirKernelUsable(const FirKernel& kernel)
{
    // With the odd test, the longest usable kernel has 49 taps.
    return kernel.taps >= 1 && kernel.taps <= 50 && (kernel.taps & 1) == 1 && kernel.divisor != 0;
}

BandwidthDesignInputs ClampDesignInputs(int32_t lumaBW, int32_t chromaBW, int32_t sampleRate)
{
    BandwidthDesignInputs in;
    in.lumaBW = ClampInt(lumaBW, kLumaTypedMin, kLumaTypedMax);
    in.chromaBW = ClampInt(chromaBW, kChromaTypedMin, kChromaTypedMax);
    int32_t index = 0;
    // A rate must match a table entry exactly; 13000000, for example, becomes 13500000.
    in.sampleRate = FindTableIndex(kSampleRateCode, 128, index, sampleRate) ? sampleRate : kDefaultSampleRate;
    return in;
}

LowpassBands BandwidthLowpassBands(double limitMHz, double sampleMHz)
{
    LowpassBands b;
    b.edges[0] = 0.0;
    b.edges[1] = 0.85 * limitMHz / sampleMHz;
    double stop = 1.185 * limitMHz / sampleMHz;
    // The cap keeps a stopband below 0.5. A 5.75 MHz limit at 12.2727 MHz would otherwise start it
    // at about 0.555, past its own upper edge.
    if (stop >= 0.498)
        stop = 0.498;
    b.edges[2] = stop;
    b.edges[3] = 0.5;
    b.desired[0] = 1.0;
    b.desired[1] = 0.0;
    // Weighted errors are levelled across both bands, so the passband ripple comes out at half the
    // stopband ripple.
    b.weights[0] = 2.0;
    b.weights[1] = 1.0;
    return b;
}

// The chroma limit sets both starting lengths, since a narrower band needs a longer kernel: 600
// kHz starts both at 23. The two searches then lengthen independently.
void BandwidthStartLengths(int32_t chromaBW, int32_t& lumaStart, int32_t& chromaStart)
{
    if (chromaBW >= 1050) {
        lumaStart = 13;
        chromaStart = 11;
    } else if (chromaBW >= 750) {
        lumaStart = 17;
        chromaStart = 15;
    } else if (chromaBW >= 450) {
        lumaStart = 23;
        chromaStart = 23;
    } else {
        lumaStart = 37;
        chromaStart = 37;
    }
}

// Scales the largest tap to 32767 and stores the sum of the rounded taps as divisor, so a flat row
// keeps its level whatever the rounding did. On failure the kernel is left untouched.
bool QuantiseFirKernel(const double* h, int32_t n, bool roundHalfUp, FirKernel& kernel)
{
    double hmax = 0.0;
    for (int32_t k = 0; k < n; ++k)
        if (h[k] > hmax)
            hmax = h[k];
    // No positive tap: nothing to scale by.
    if (!(hmax > 0.0))
        return false;
    int32_t sum = 0;
    for (int32_t k = 0; k < n; ++k) {
        int32_t c;
        if (h[k] == hmax)
            c = 32767;  // exact, whatever the division below would round to
        else {
            double scaled = 32767.0 * h[k] / hmax;
            if (roundHalfUp)
                scaled += 0.5;
            // Toward zero. Only a negative tap deeper than the peak could leave the int16 range.
            c = scaled < -32768.0 ? -32768 : int32_t(scaled);
        }
        kernel.coef[k] = int16_t(c);
        sum += kernel.coef[k];
    }
    kernel.taps = n;
    kernel.divisor = sum;
    return true;
}

// One kernel's length search: the shortest odd length from start up to 49 that converges.
static void DesignOneKernel(double limitMHz, double sampleMHz, int32_t start, bool roundHalfUp, FirKernel& kernel,
                            DesignStatusFn status, const FirAllocator* allocator)
{
    const LowpassBands b = BandwidthLowpassBands(limitMHz, sampleMHz);
    double h[kFirMaxTaps];
    // Starts are odd, so n stays odd and ends at 49. If no length converges, the kernel keeps what
    // the caller had in it.
    for (int32_t n = start; n < 50; n += 2) {
        if (DesignEquirippleFir(h, n, 2, b.edges, b.desired, b.weights, 1, status, allocator)) {
            QuantiseFirKernel(h, n, roundHalfUp, kernel);
            return;
        }
    }
}

void DesignBandwidthKernels(int32_t lumaBW, int32_t chromaBW, int32_t sampleRate, FirKernel& luma,
                            FirKernel& chroma, DesignStatusFn status, const FirAllocator* allocator)
{
    const BandwidthDesignInputs in = ClampDesignInputs(lumaBW, chromaBW, sampleRate);
    const double fs = in.sampleRate * 0.000001;  // MHz
    const double fL = in.lumaBW * 0.001;
    const double fC = in.chromaBW * 0.001;
    int32_t lumaStart, chromaStart;
    BandwidthStartLengths(in.chromaBW, lumaStart, chromaStart);
    DesignOneKernel(fL, fs, lumaStart, false, luma, status, allocator);
    DesignOneKernel(fC, fs, chromaStart, true, chroma, status, allocator);
}

int32_t RemezBandPoints(int32_t r, double lower, double upper)
{
    // This is the band's width divided by the grid step used in BuildRemezGrid, rounded to the
    // nearest count.
    int32_t k = int32_t(2.0 * r * kRemezGridDensity * (upper - lower) + 0.5);
    // A band narrower than one grid step still gets its upper edge as a point.
    return k < 1 ? 1 : k;
}

int32_t RemezGridSize(int32_t r, int32_t bandCount, const double* edges)
{
    int32_t size = 0;
    for (int32_t b = 0; b < bandCount; ++b)
        size += RemezBandPoints(r, edges[2 * b], edges[2 * b + 1]);
    return size;
}

void BuildRemezGrid(int32_t r, int32_t bandCount, const double* edges, const double* desired,
                    const double* weights, int32_t gridSize, double* grid, double* d, double* w)
{
    const double delf = 0.5 / (kRemezGridDensity * r);
    int32_t j = 0;
    for (int32_t b = 0; b < bandCount && j < gridSize; ++b) {
        double f = edges[2 * b];
        int32_t k = RemezBandPoints(r, edges[2 * b], edges[2 * b + 1]);
        if (k > gridSize - j)
            k = gridSize - j;
        for (int32_t i = 0; i < k; ++i) {
            grid[j] = f;
            d[j] = desired[b];
            w[j] = weights[b];
            f += delf;
            ++j;
        }
        // Rounding the count can leave the last step off the band edge, so it is set exactly; a
        // band with one point keeps just its upper edge.
        grid[j - 1] = edges[2 * b + 1];
    }
}

void InitRemezExtrema(int32_t r, int32_t gridSize, int32_t* ext)
{
    // Spreads the first guess evenly from the first grid point to the last: r = 7 with 113 points
    // gives 0, 16, 32 up to 112. The 64-bit product avoids overflow.
    for (int32_t i = 0; i <= r; ++i)
        ext[i] = int32_t(int64_t(i) * (gridSize - 1) / r);
}

// Prepares the interpolation for the current extrema: nodes in x, barycentric weights in ad,
// target values in y. EvalRemezResponse is valid only for the set last passed here.
void ComputeRemezParams(int32_t r, const int32_t* ext, const double* grid, const double* d, const double* w,
                        double* ad, double* x, double* y)
{
    for (int32_t i = 0; i <= r; ++i)
        x[i] = std::cos(2.0 * kPi * grid[ext[i]]);

    // Products taken in ld interleaved passes keep their magnitude in range.
    const int32_t ld = (r - 1) / 15 + 1;
    // For r = 25, ld is 2, so the even k are multiplied first and then the odd ones.
    for (int32_t i = 0; i <= r; ++i) {
        double product = 1.0;
        for (int32_t j = 0; j < ld; ++j)
            for (int32_t k = j; k <= r; k += ld)
                if (k != i)
                    product *= 2.0 * (x[i] - x[k]);
        // Nearly coincident nodes would make the reciprocal blow up; this holds its size to 100000
        // at most.
        if (std::fabs(product) < 0.00001)
            product = 0.00001;
        ad[i] = 1.0 / product;
    }

    double numer = 0.0, denom = 0.0, sign = 1.0;
    for (int32_t i = 0; i <= r; ++i) {
        numer += ad[i] * d[ext[i]];
        denom += sign * ad[i] / w[ext[i]];
        sign = -sign;
    }
    // delta is the weighted ripple that lets one cosine polynomial miss the target by equal,
    // alternating amounts at these r + 1 points. With delta 0.02, a passband point of weight 2
    // gets 0.99 or 1.01, a stopband point of weight 1 gets 0.02 or -0.02.
    const double delta = numer / denom;
    sign = 1.0;
    for (int32_t i = 0; i <= r; ++i) {
        y[i] = d[ext[i]] - sign * delta / w[ext[i]];
        sign = -sign;
    }
}

// Barycentric interpolation in cos(2 pi f). A factor common to the weights cancels in the final
// quotient, so their overall scale does not matter.
double EvalRemezResponse(double freq, int32_t r, const double* ad, const double* x, const double* y)
{
    const double xc = std::cos(2.0 * kPi * freq);
    double numer = 0.0, denom = 0.0;
    for (int32_t i = 0; i <= r; ++i) {
        double c = xc - x[i];
        // Near a node the division below would be by almost zero, so the node's own value is
        // returned.
        if (std::fabs(c) < 0.0000001)
            return y[i];  // on an interpolation node
        c = ad[i] / c;
        denom += c;
        numer += c * y[i];
    }
    return numer / denom;
}

void ComputeRemezError(int32_t r, const double* ad, const double* x, const double* y, int32_t gridSize,
                       const double* grid, const double* d, const double* w, double* e)
{
    for (int32_t g = 0; g < gridSize; ++g)
        e[g] = w[g] * (d[g] - EvalRemezResponse(grid[g], r, ad, x, y));
}

// Collects positive peaks and negative valleys of the error in rising grid order, then thins them
// to r + 1. ext is written only on success.
bool FindRemezExtrema(int32_t r, int32_t* ext, int32_t gridSize, const double* e)
{
    if (gridSize < 2)
        return false;
    int32_t found[kRemezMaxCandidates];
    int32_t k = 0;
    auto add = [&](int32_t g) {
        if (k < kRemezMaxCandidates)
            found[k++] = g;
    };

    if ((e[0] > 0.0 && e[0] > e[1]) || (e[0] < 0.0 && e[0] < e[1]))
        add(0);
    // The uneven comparisons count a plateau once, at its right end: errors 0.1, 0.3, 0.3, 0.2
    // yield the second 0.3.
    for (int32_t i = 1; i < gridSize - 1; ++i)
        if ((e[i] >= e[i - 1] && e[i] > e[i + 1] && e[i] > 0.0) ||
            (e[i] <= e[i - 1] && e[i] < e[i + 1] && e[i] < 0.0))
            add(i);
    const int32_t last = gridSize - 1;
    if ((e[last] > 0.0 && e[last] > e[last - 1]) || (e[last] < 0.0 && e[last] < e[last - 1]))
        add(last);

    // Too few to fill the extremal set: keep the previous one.
    if (k < r + 1)
        return false;

    // Each pass drops one candidate. The scan stops at the first neighbours of equal sign, and the
    // smallest error seen so far goes: 0.5, -0.4, -0.3, 0.6 loses -0.3 and then alternates.
    while (k > r + 1) {
        int32_t smallest = 0;
        bool alternating = true;
        bool up = e[found[0]] > 0.0;
        for (int32_t j = 1; j < k; ++j) {
            if (std::fabs(e[found[j]]) < std::fabs(e[found[smallest]]))
                smallest = j;
            if (up && e[found[j]] < 0.0)
                up = false;
            else if (!up && e[found[j]] > 0.0)
                up = true;
            else {
                alternating = false;
                break;
            }
        }
        int32_t remove = smallest;
        // With signs alternating and one too many, removing an inner candidate would bring two
        // equal signs together, so the smaller of the two ends goes instead.
        if (alternating && k - (r + 1) == 1)
            remove = std::fabs(e[found[k - 1]]) < std::fabs(e[found[0]]) ? k - 1 : 0;
        for (int32_t j = remove; j + 1 < k; ++j)
            found[j] = found[j + 1];
        --k;
    }
    for (int32_t i = 0; i <= r; ++i)
        ext[i] = found[i];
    return true;
}

bool RemezConverged(int32_t r, const int32_t* ext, const double* e)
{
    double mx = std::fabs(e[ext[0]]), mn = mx;
    for (int32_t i = 1; i <= r; ++i) {
        const double v = std::fabs(e[ext[i]]);
        if (v < mn)
            mn = v;
        if (v > mx)
            mx = v;
    }
    // Zero error at every extremum: nothing left to equalise.
    if (mx == 0.0)
        return true;
    // The spread is relative to the largest peak: 0.02 against 0.019999 gives 0.00005 and passes,
    // while 0.01999 gives 0.0005 and does not.
    return (mx - mn) / mx < 0.0001;
}

// Inverse transform of a real, symmetric response sampled at k / n. The mirrored upper half is
// folded in by the factor 2, and the taps are symmetric about m: for n = 13, m is 6 and h[0]
// equals h[12].
void SampleToImpulse(const double* a, int32_t n, double* h)
{
    const double m = (n - 1) * 0.5;
    const int32_t terms = (n - 1) / 2;
    for (int32_t i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int32_t k = 1; k <= terms; ++k)
            sum += a[k] * std::cos(2.0 * kPi * (i - m) * k / n);
        h[i] = (a[0] + 2.0 * sum) / n;
    }
}

bool DesignEquirippleFir(double* h, int32_t n, int32_t bandCount, const double* edges, const double* desired,
                         const double* weights, int32_t type, DesignStatusFn status, const FirAllocator* allocator)
{
    if (type != 1 || n < 1 || (n & 1) == 0 || bandCount < 1)
        return false;
    // A symmetric kernel of n taps has r free coefficients, 7 for n = 13. The ripple is one more
    // unknown, hence r + 1 extrema and at least that many grid points.
    const int32_t r = n / 2 + 1;
    const int32_t gridSize = RemezGridSize(r, bandCount, edges);
    if (gridSize < r + 1)
        return false;

    RemezWork work(allocator != nullptr ? *allocator : CurrentEngineAllocator(), r, gridSize);
    if (!work.Complete())
        return false;

    BuildRemezGrid(r, bandCount, edges, desired, weights, gridSize, work.grid, work.d, work.w);
    InitRemezExtrema(r, gridSize, work.ext);

    bool converged = false;
    for (int32_t iter = 0; iter < kRemezMaxIterations && !converged; ++iter) {
        ComputeRemezParams(r, work.ext, work.grid, work.d, work.w, work.ad, work.x, work.y);
        ComputeRemezError(r, work.ad, work.x, work.y, gridSize, work.grid, work.d, work.w, work.e);
        // This may replace ext, so ad, x and y describe the previous set until the next round
        // recomputes them.
        FindRemezExtrema(r, work.ext, gridSize, work.e);
        converged = RemezConverged(r, work.ext, work.e);
    }
    if (!converged) {
        if (status != nullptr)
            status(kRemezIterationWarning);
        return false;
    }

    // The last exchange may have moved the extrema, so the interpolation is rebuilt before the
    // response is sampled.
    ComputeRemezParams(r, work.ext, work.grid, work.d, work.w, work.ad, work.x, work.y);
    for (int32_t k = 0; k <= n / 2; ++k)
        work.a[k] = EvalRemezResponse(double(k) / n, r, work.ad, work.x, work.y);
    // h is written only here, so a failed design leaves the caller's taps alone.
    SampleToImpulse(work.a, n, h);
    return true;
}
