// Equiripple (minimax) lowpass FIR design for the bandwidth limit filter: the Parks-McClellan
// Remez exchange on a dense frequency grid, the search for the shortest length that converges,
// and the quantisation of the taps to int16 with their sum as divisor.
//
// Frequencies are in cycles per sample (0..0.5). Everything here is plain double arithmetic with
// no state between calls, so the same inputs always give the same kernel on every build.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/shared/EngineAllocator.h"

#pragma pack(push, 1)
// A quantised kernel as the record and the instance block store it (108 bytes, little-endian).
struct FirKernel {
    int32_t taps;       // odd, 11..49 once designed; anything else means "never designed"
    int32_t divisor;    // sum of coef[0..taps-1], the kernel's gain
    int16_t coef[50];   // entries from `taps` on are not written by the design
};
#pragma pack(pop)
static_assert(sizeof(FirKernel) == 108, "FirKernel size");
static_assert(offsetof(FirKernel, taps) == 0, "FirKernel.taps");
static_assert(offsetof(FirKernel, divisor) == 4, "FirKernel.divisor");
static_assert(offsetof(FirKernel, coef) == 8, "FirKernel.coef");

enum : int32_t {
    kFirMinTaps = 11,
    kFirMaxTaps = 49,
    kRemezGridDensity = 16,
    kRemezMaxIterations = 40,
    kRemezMaxCandidates = 100,
};

// Whether a kernel can be applied: an odd length in 1..50 and a non-zero divisor.
bool FirKernelUsable(const FirKernel& kernel);

// Receives the design's warnings (null: dropped). The text is the system's own and ends the line.
typedef void (*DesignStatusFn)(const char* text);
extern const char kRemezIterationWarning[];

// Where the working arrays of one design come from (null: the engines' allocator in use), through
// its alloc and release. alloc returns null on failure; the design then reports "not converged".
using FirAllocator = EngineAllocator;

// The design's inputs as the record gives them, brought into range: luma 500..5750 kHz, chroma
// 300..3000 kHz, and a sample rate that is not one of the four known ones taken as 13.5 MHz.
struct BandwidthDesignInputs {
    int32_t lumaBW;      // kHz
    int32_t chromaBW;    // kHz
    int32_t sampleRate;  // Hz
};
BandwidthDesignInputs ClampDesignInputs(int32_t lumaBW, int32_t chromaBW, int32_t sampleRate);

// Designs the luma and chroma kernels for the given limits (kHz) and sample rate (Hz). A kernel for
// which no length below 50 converges is left as it was.
void DesignBandwidthKernels(int32_t lumaBW, int32_t chromaBW, int32_t sampleRate, FirKernel& luma,
                            FirKernel& chroma, DesignStatusFn status = nullptr,
                            const FirAllocator* allocator = nullptr);

// Band edges, desired values and weights for one kernel of the bandwidth design (two bands).
struct LowpassBands {
    double edges[4];
    double desired[2];
    double weights[2];
};
LowpassBands BandwidthLowpassBands(double limitMHz, double sampleMHz);

// Start lengths of the luma and chroma length searches, both chosen by the chroma limit (kHz).
void BandwidthStartLengths(int32_t chromaBW, int32_t& lumaStart, int32_t& chromaStart);

// One equiripple design of odd length n (type 1: multi-band, even symmetry). Writes h[0..n-1] and
// returns true when the exchange converged; false (h untouched) otherwise, for another type, an
// even or non-positive length, or when working memory cannot be had.
bool DesignEquirippleFir(double* h, int32_t n, int32_t bandCount, const double* edges, const double* desired,
                         const double* weights, int32_t type, DesignStatusFn status = nullptr,
                         const FirAllocator* allocator = nullptr);

// --- The steps of the exchange, exposed for the tests. r is the number of cosine terms; the
// extremal set has r + 1 entries.

// Points of each band on the dense grid: round(2 r density (upper - lower)), at least 1.
int32_t RemezBandPoints(int32_t r, double lower, double upper);
int32_t RemezGridSize(int32_t r, int32_t bandCount, const double* edges);
// Fills exactly gridSize points (the sum of RemezBandPoints); each band ends on its upper edge.
void BuildRemezGrid(int32_t r, int32_t bandCount, const double* edges, const double* desired,
                    const double* weights, int32_t gridSize, double* grid, double* d, double* w);
void InitRemezExtrema(int32_t r, int32_t gridSize, int32_t* ext);
void ComputeRemezParams(int32_t r, const int32_t* ext, const double* grid, const double* d, const double* w,
                        double* ad, double* x, double* y);
double EvalRemezResponse(double freq, int32_t r, const double* ad, const double* x, const double* y);
void ComputeRemezError(int32_t r, const double* ad, const double* x, const double* y, int32_t gridSize,
                       const double* grid, const double* d, const double* w, double* e);
// Replaces ext with the r + 1 extrema of e. Returns false and leaves ext alone when fewer than
// r + 1 candidates exist. At most kRemezMaxCandidates candidates are collected.
bool FindRemezExtrema(int32_t r, int32_t* ext, int32_t gridSize, const double* e);
bool RemezConverged(int32_t r, const int32_t* ext, const double* e);
void SampleToImpulse(const double* a, int32_t n, double* h);

// Quantises a converged design of n taps into kernel: the largest tap becomes exactly 32767, the
// others 32767 h / hmax truncated toward zero (after adding 0.5 when roundHalfUp). False (kernel
// untouched) when no tap is positive.
bool QuantiseFirKernel(const double* h, int32_t n, bool roundHalfUp, FirKernel& kernel);
