// The equiripple lowpass design: the kernels of the default and preset records, the grid and the
// extremum search on small fixtures, and the guards (narrow stop band, allocation failure, no
// positive tap, the candidate list's bound).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "filters/bandwidth/BandwidthTables.h"
#include "filters/bandwidth/FirDesign.h"
#include "tests/native/support/TestAllocator.h"

namespace {

std::vector<int16_t> Coefs(const FirKernel& k) { return std::vector<int16_t>(k.coef, k.coef + k.taps); }

FirKernel Poisoned(uint8_t byte)
{
    FirKernel k;
    std::memset(&k, byte, sizeof k);
    return k;
}

std::vector<std::string> gStatus;
void RecordStatus(const char* text) { gStatus.push_back(text); }

// Checks what every designed kernel must satisfy: odd length in range, even symmetry, the largest
// tap exactly 32767 and the divisor equal to the sum of the taps.
void ExpectWellFormed(const FirKernel& k)
{
    ASSERT_GE(k.taps, kFirMinTaps);
    ASSERT_LE(k.taps, kFirMaxTaps);
    ASSERT_EQ(k.taps % 2, 1);
    int32_t sum = 0, largest = -32768;
    for (int32_t i = 0; i < k.taps; ++i) {
        EXPECT_EQ(k.coef[i], k.coef[k.taps - 1 - i]) << "tap " << i;
        sum += k.coef[i];
        largest = k.coef[i] > largest ? k.coef[i] : largest;
    }
    EXPECT_EQ(largest, 32767);
    EXPECT_EQ(k.divisor, sum);
}

TEST(FirDesign, DefaultRecordKernels)
{
    // lumaBW 4000 kHz, chromaBW 1000 kHz at 13.5 MHz: the searches start at 17 and 15 taps and both
    // converge there.
    FirKernel luma = Poisoned(0x5A), chroma = Poisoned(0x5A);
    DesignBandwidthKernels(4000, 1000, 13500000, luma, chroma);
    EXPECT_EQ(luma.taps, 17);
    EXPECT_EQ(luma.divisor, 54749);
    EXPECT_EQ(Coefs(luma), (std::vector<int16_t>{183, 1170, -1566, -328, 3343, -2598, -5126, 15913, 32767, 15913,
                                                 -5126, -2598, 3343, -328, -1566, 1170, 183}));
    EXPECT_EQ(chroma.taps, 15);
    EXPECT_EQ(chroma.divisor, 244327);
    EXPECT_EQ(Coefs(chroma), (std::vector<int16_t>{-29432, 13833, 16036, 20042, 24725, 28864, 31712, 32767, 31712,
                                                   28864, 24725, 20042, 16036, 13833, -29432}));
    // Entries past `taps` keep what they held.
    EXPECT_EQ(luma.coef[17], int16_t(0x5A5A));
    EXPECT_EQ(chroma.coef[15], int16_t(0x5A5A));
    ExpectWellFormed(luma);
    ExpectWellFormed(chroma);
}

TEST(FirDesign, PresetKernels)
{
    struct Case {
        int32_t luma, chroma, sampleRate;
        int32_t lumaTaps, lumaDivisor, chromaTaps, chromaDivisor;
    };
    const Case cases[] = {
        {5500, 1000, 13500000, 17, 39439, 15, 244327},  // DV
        {5500, 2500, 13500000, 13, 39113, 11, 77101},   // DVCPRO 50
        {4500, 1500, 13500000, 13, 46527, 11, 158853},  // BetaSP (PVW)
        {5000, 600, 13500000, 23, 43323, 23, 459105},   // S-VHS, Hi8
        {4100, 600, 13500000, 23, 52893, 23, 459105},   // U-Matic SP
        {3100, 600, 13500000, 23, 70221, 23, 459105},   // U-Matic
        {4000, 600, 13500000, 23, 54269, 23, 459105},   // Video-8
        {3000, 600, 13500000, 23, 72709, 23, 459105},   // VHS
        // chromaBW 1049 versus 1050 switches both start lengths (17/15 versus 13/11).
        {4000, 1049, 13500000, 17, 54749, 15, 228411},
        {4000, 1050, 13500000, 13, 51903, 11, 213693},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.luma << "/" << c.chroma);
        FirKernel luma{}, chroma{};
        DesignBandwidthKernels(c.luma, c.chroma, c.sampleRate, luma, chroma);
        EXPECT_EQ(luma.taps, c.lumaTaps);
        EXPECT_EQ(luma.divisor, c.lumaDivisor);
        EXPECT_EQ(chroma.taps, c.chromaTaps);
        EXPECT_EQ(chroma.divisor, c.chromaDivisor);
        ExpectWellFormed(luma);
        ExpectWellFormed(chroma);
    }
    FirKernel luma{}, chroma{};
    DesignBandwidthKernels(5500, 2500, 13500000, luma, chroma);
    EXPECT_EQ(Coefs(luma), (std::vector<int16_t>{-178, 993, -1952, 3311, -4642, 5641, 32767, 5641, -4642, 3311, -1952,
                                                 993, -178}));
    EXPECT_EQ(Coefs(chroma), (std::vector<int16_t>{2341, -10829, -3973, 9251, 25377, 32767, 25377, 9251, -3973,
                                                   -10829, 2341}));
}

TEST(FirDesign, StartLengthsFollowTheChromaLimit)
{
    struct Case {
        int32_t chromaBW, luma, chroma;
    };
    const Case cases[] = {{3000, 13, 11}, {1050, 13, 11}, {1049, 17, 15}, {750, 17, 15},
                          {749, 23, 23},  {450, 23, 23},  {449, 37, 37},  {300, 37, 37}};
    for (const Case& c : cases) {
        int32_t l = 0, ch = 0;
        BandwidthStartLengths(c.chromaBW, l, ch);
        EXPECT_EQ(l, c.luma) << c.chromaBW;
        EXPECT_EQ(ch, c.chroma) << c.chromaBW;
    }
}

TEST(FirDesign, BandEdges)
{
    // Default luma: pass edge 0.85 x 4 / 13.5, stop edge 1.185 x 4 / 13.5.
    LowpassBands b = BandwidthLowpassBands(4.0, 13.5);
    EXPECT_EQ(b.edges[0], 0.0);
    EXPECT_DOUBLE_EQ(b.edges[1], 0.85 * 4.0 / 13.5);
    EXPECT_DOUBLE_EQ(b.edges[2], 1.185 * 4.0 / 13.5);
    EXPECT_EQ(b.edges[3], 0.5);
    // 5.75 MHz at 12.2727 MHz: the stop edge (0.555) is replaced by 0.498.
    b = BandwidthLowpassBands(5.75, 12.2727);
    EXPECT_EQ(b.edges[2], 0.498);
    EXPECT_LT(b.edges[1], b.edges[2]);
}

// Hands out blocks filled with one byte value. A design takes nine arrays; failAt refuses the
// failAt-th of every nine requests (-1: never).
struct FillingAllocator {
    static uint8_t fill;
    static int32_t failAt;
    static int32_t requests, live;
    static void* Alloc(int32_t bytes)
    {
        if (requests++ % 9 == failAt)
            return nullptr;
        void* p = std::malloc(size_t(bytes));
        std::memset(p, fill, size_t(bytes));
        ++live;
        return p;
    }
    static void Release(void* p)
    {
        --live;
        std::free(p);
    }
    static FirAllocator Table() { return {Alloc, Release}; }
    static void Reset(uint8_t f, int32_t fail)
    {
        fill = f;
        failAt = fail;
        requests = 0;
        live = 0;
    }
};
uint8_t FillingAllocator::fill = 0;
int32_t FillingAllocator::failAt = -1;
int32_t FillingAllocator::requests = 0;
int32_t FillingAllocator::live = 0;

TEST(FirDesign, StopBandNarrowerThanOneGridStep)
{
    // Luma 5.750 MHz with chroma 1.500 MHz at 13.5 MHz: the luma stop band is 0.498..0.5, less than
    // a grid step at 13 taps. It still gets one point (its upper edge) and the grid is filled
    // exactly, so the kernel does not depend on what the working memory held before.
    const int32_t r = 13 / 2 + 1;
    EXPECT_EQ(RemezBandPoints(r, 0.498, 0.5), 1);
    const LowpassBands b = BandwidthLowpassBands(5.75, 13.5);
    const int32_t size = RemezGridSize(r, 2, b.edges);
    std::vector<double> grid(size_t(size), -1.0), d(size_t(size), -1.0), w(size_t(size), -1.0);
    BuildRemezGrid(r, 2, b.edges, b.desired, b.weights, size, grid.data(), d.data(), w.data());
    EXPECT_EQ(grid.back(), 0.5);
    EXPECT_EQ(d.back(), 0.0);
    EXPECT_EQ(w.back(), 1.0);
    EXPECT_EQ(grid[size_t(size) - 2], b.edges[1]);  // the pass band ends on its edge
    for (int32_t g = 0; g < size; ++g)
        EXPECT_GE(w[size_t(g)], 1.0) << g;

    FirKernel first[2], second[2];
    for (int pass = 0; pass < 2; ++pass) {
        FillingAllocator::Reset(pass == 0 ? 0x00 : 0xFF, -1);
        const FirAllocator a = FillingAllocator::Table();
        FirKernel* k = pass == 0 ? first : second;
        k[0] = Poisoned(0);
        k[1] = Poisoned(0);
        DesignBandwidthKernels(5750, 1500, 13500000, k[0], k[1], nullptr, &a);
        EXPECT_EQ(FillingAllocator::live, 0);
    }
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
    EXPECT_EQ(Coefs(first[0]), (std::vector<int16_t>{-553, 1172, -2102, 3166, -4164, 4878, 32767, 4878, -4164, 3166,
                                                     -2102, 1172, -553}));
    EXPECT_EQ(first[0].divisor, 37561);
}

TEST(FirDesign, GridOfEachBandEndsOnItsUpperEdge)
{
    // r = 7 (13 taps): delf = 0.5 / 112. Band 0..0.25 has 56 points, band 0.3..0.5 has 45.
    const double edges[4] = {0.0, 0.25, 0.3, 0.5};
    const double desired[2] = {1.0, 0.0}, weights[2] = {2.0, 1.0};
    ASSERT_EQ(RemezGridSize(7, 2, edges), 101);
    std::vector<double> grid(101), d(101), w(101);
    BuildRemezGrid(7, 2, edges, desired, weights, 101, grid.data(), d.data(), w.data());
    EXPECT_EQ(grid[0], 0.0);
    EXPECT_DOUBLE_EQ(grid[1], 0.5 / 112);
    EXPECT_EQ(grid[55], 0.25);
    EXPECT_EQ(grid[56], 0.3);
    EXPECT_EQ(grid[100], 0.5);
    EXPECT_EQ(d[55], 1.0);
    EXPECT_EQ(d[56], 0.0);
    EXPECT_EQ(w[55], 2.0);
    EXPECT_EQ(w[56], 1.0);

    int32_t ext[8];
    InitRemezExtrema(7, 101, ext);
    EXPECT_EQ(std::vector<int32_t>(ext, ext + 8), (std::vector<int32_t>{0, 14, 28, 42, 57, 71, 85, 100}));
}

TEST(FirDesign, ExtremumSearchAndPruning)
{
    struct Case {
        const char* what;
        int32_t r;
        std::vector<double> e;
        std::vector<int32_t> expected;  // empty: too few candidates, ext unchanged
    };
    const std::vector<Case> cases = {
        // Alternating extrema at 1, 3, 5 plus the two ends: exactly r + 1 = 5.
        {"exact count", 4, {-0.5, 2, -0.1, -3, 0.2, 4, -1}, {0, 1, 3, 5, 6}},
        // One surplus, all alternating: the end with the smaller |E| goes.
        {"drop last end", 3, {-0.9, 2, -3, 4, -0.5}, {0, 1, 2, 3}},
        {"drop first end", 3, {-0.4, 2, -3, 4, -0.9}, {1, 2, 3, 4}},
        // Two surplus: the smallest |E| (index 2) goes first; then 1 and 3 are both maxima, the
        // walk stops at 3 and removes the smallest |E| seen up to there (index 0).
        {"two surplus", 3, {-0.9, 2, -0.2, 4, -3, 5}, {1, 3, 4, 5}},
        // Two maxima in a row (indices 1 and 3): the walk stops at the second one and removes the
        // smallest |E| seen up to there (index 1, |E| 2 < 3).
        {"non-alternating", 2, {0, 2, 1, 3, 0, -4, 0, 5}, {3, 5, 7}},
        // Only two candidates for r + 1 = 4.
        {"too few", 3, {0, 1, 0, -1, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> ext(size_t(c.r + 1), -7);
        const bool ok = FindRemezExtrema(c.r, ext.data(), int32_t(c.e.size()), c.e.data());
        if (c.expected.empty()) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(ext, std::vector<int32_t>(size_t(c.r + 1), -7));
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(ext, c.expected);
        }
    }
}

TEST(FirDesign, ExtremumListStaysWithinItsBound)
{
    // 300 alternating points: 300 candidates would be found; only the first 100 are kept, so the
    // result comes from within the first 100 grid points.
    std::vector<double> e(300);
    for (size_t i = 0; i < e.size(); ++i)
        e[i] = (i % 2 == 0 ? 1.0 : -1.0) * (1.0 + double(i % 7) * 0.01);
    std::vector<int32_t> ext(5);
    ASSERT_TRUE(FindRemezExtrema(4, ext.data(), 300, e.data()));
    for (int32_t g : ext)
        EXPECT_LT(g, 100);
}

TEST(FirDesign, ConvergenceTest)
{
    const int32_t ext[3] = {0, 1, 2};
    const double equal[3] = {0.5, -0.5, 0.50004};
    const double spread[3] = {0.5, -0.5, 0.6};
    const double zero[3] = {0.0, 0.0, 0.0};
    EXPECT_TRUE(RemezConverged(2, ext, equal));
    EXPECT_FALSE(RemezConverged(2, ext, spread));
    EXPECT_TRUE(RemezConverged(2, ext, zero));  // no NaN from 0 / 0
}

TEST(FirDesign, QuantisationRounding)
{
    // Luma truncates toward zero, chroma adds 0.5 first; the peak is exactly 32767 either way.
    const double h[5] = {-0.10, 0.25, 0.6, 0.25, -0.10};
    FirKernel luma{}, chroma{};
    ASSERT_TRUE(QuantiseFirKernel(h, 5, false, luma));
    ASSERT_TRUE(QuantiseFirKernel(h, 5, true, chroma));
    // 32767 x 0.25 / 0.6 = 13652.9; 32767 x -0.1 / 0.6 = -5461.17
    EXPECT_EQ(Coefs(luma), (std::vector<int16_t>{-5461, 13652, 32767, 13652, -5461}));
    EXPECT_EQ(luma.divisor, 49149);
    EXPECT_EQ(Coefs(chroma), (std::vector<int16_t>{-5460, 13653, 32767, 13653, -5460}));
    EXPECT_EQ(chroma.divisor, 49153);

    // A peak for which 32767 x h / h rounds below 32767 in double arithmetic still gives 32767.
    double peak = 0.0;
    for (int i = 1; i < 100000 && peak == 0.0; ++i) {
        const double v = 0.3 + i * 1e-7;
        if (32767.0 * v / v < 32767.0)
            peak = v;
    }
    ASSERT_NE(peak, 0.0);
    const double single[3] = {0.1, peak, 0.1};
    ASSERT_TRUE(QuantiseFirKernel(single, 3, false, luma));
    EXPECT_EQ(luma.coef[1], 32767);

    // No positive tap: nothing to scale by, the kernel stays as it was.
    const double negative[3] = {-0.1, 0.0, -0.1};
    FirKernel keep = Poisoned(0x11);
    EXPECT_FALSE(QuantiseFirKernel(negative, 3, false, keep));
    EXPECT_EQ(keep.taps, 0x11111111);
    // A negative tap deeper than the peak saturates at -32768 rather than wrapping.
    const double deep[3] = {-0.5, 0.1, -0.5};
    ASSERT_TRUE(QuantiseFirKernel(deep, 3, false, luma));
    EXPECT_EQ(Coefs(luma), (std::vector<int16_t>{-32768, 32767, -32768}));
}

TEST(FirDesign, NonConvergenceWarnsAndLeavesTheOutputAlone)
{
    // Pass and stop bands meeting at 0.2 cannot be equalised within 40 iterations at 11 taps.
    const double edges[4] = {0.0, 0.2, 0.2, 0.5};
    const double desired[2] = {1.0, 0.0}, weights[2] = {2.0, 1.0};
    std::vector<double> h(11, 7.0);
    gStatus.clear();
    EXPECT_FALSE(DesignEquirippleFir(h.data(), 11, 2, edges, desired, weights, 1, RecordStatus));
    EXPECT_EQ(gStatus, (std::vector<std::string>{"Reached maximum iteration count. Results may be bad."}));
    EXPECT_EQ(h, std::vector<double>(11, 7.0));
    // Without a status callback the warning is dropped.
    EXPECT_FALSE(DesignEquirippleFir(h.data(), 11, 2, edges, desired, weights, 1, nullptr));
}

TEST(FirDesign, AllocationFailureLeavesTheKernelsAlone)
{
    // Each of the nine working arrays of every design refused in turn: nothing converges, nothing
    // leaks, and both kernels keep their contents.
    const FirKernel lumaBefore = Poisoned(0x22), chromaBefore = Poisoned(0x33);
    for (int32_t fail = 0; fail < 9; ++fail) {
        FillingAllocator::Reset(0, fail);
        const FirAllocator a = FillingAllocator::Table();
        FirKernel luma = lumaBefore, chroma = chromaBefore;
        DesignBandwidthKernels(4000, 1000, 13500000, luma, chroma, nullptr, &a);
        EXPECT_EQ(FillingAllocator::live, 0) << fail;
        EXPECT_EQ(std::memcmp(&luma, &lumaBefore, sizeof luma), 0) << fail;
        EXPECT_EQ(std::memcmp(&chroma, &chromaBefore, sizeof chroma), 0) << fail;
    }
}

TEST(FirDesign, WithoutATableTheEnginesAllocatorIsUsed)
{
    // No table of its own: the design takes its arrays from the engines' allocator; refused there,
    // the kernels keep their contents and nothing leaks.
    const FirKernel lumaBefore = Poisoned(0x22), chromaBefore = Poisoned(0x33);
    TestAllocator refused(0);
    FirKernel luma = lumaBefore, chroma = chromaBefore;
    DesignBandwidthKernels(4000, 1000, 13500000, luma, chroma);
    EXPECT_GE(refused.Requests(), 1);
    EXPECT_EQ(refused.Live(), 0);
    EXPECT_EQ(std::memcmp(&luma, &lumaBefore, sizeof luma), 0);
    EXPECT_EQ(std::memcmp(&chroma, &chromaBefore, sizeof chroma), 0);
}

TEST(FirDesign, RecordInputsAreBroughtIntoRange)
{
    struct Case {
        int32_t luma, chroma, rate;   // as a damaged or host-adjusted record holds them
        int32_t eLuma, eChroma, eRate;
    };
    const Case cases[] = {
        {99999, 1000, 13500000, 5750, 1000, 13500000},
        {-5, 0, 14750000, 500, 300, 14750000},
        {4000, 7000, 0, 4000, 3000, 13500000},
        {4000, 1000, 13500001, 4000, 1000, 13500000},
        {1000, 2999, 12272700, 1000, 2999, 12272700},
    };
    for (const Case& c : cases) {
        const BandwidthDesignInputs in = ClampDesignInputs(c.luma, c.chroma, c.rate);
        EXPECT_EQ(in.lumaBW, c.eLuma);
        EXPECT_EQ(in.chromaBW, c.eChroma);
        EXPECT_EQ(in.sampleRate, c.eRate);
    }
    FirKernel a[2] = {}, b[2] = {};
    DesignBandwidthKernels(99999, 1000, 1234, a[0], a[1]);
    DesignBandwidthKernels(5750, 1000, 13500000, b[0], b[1]);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
}

TEST(FirDesign, EverySettingGivesAWellFormedKernel)
{
    // The trackbar corners at every sample rate, including the one with the narrow stop band.
    const int32_t lumas[] = {500, 2000, 5750};
    const int32_t chromas[] = {300, 449, 1500, 3000};
    for (int32_t rate : SampleRateTable)
        for (int32_t l : lumas)
            for (int32_t c : chromas) {
                SCOPED_TRACE(testing::Message() << l << "/" << c << " at " << rate);
                FirKernel luma{}, chroma{};
                gStatus.clear();
                DesignBandwidthKernels(l, c, rate, luma, chroma, RecordStatus);
                EXPECT_TRUE(gStatus.empty());
                ExpectWellFormed(luma);
                ExpectWellFormed(chroma);
            }
}

}  // namespace
