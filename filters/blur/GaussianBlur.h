// The gaussian blur engine: a fourth-order recursive approximation of a Gaussian (a causal and an
// anti-causal recursion whose sum approximates the sampled Gaussian), run along the rows and/or
// the columns of a frame on the pixel bytes the channel choice selects. Luma and Chroma are
// blurred on the frame's YCbCr form.
//
// The coefficients and both recursions run in double: at large radii the poles lie close to 1,
// and single-precision rounding, amplified by the recursions, moves flat areas by several code
// values (a flat 200 would come out near 197 at a 100-pixel radius). The work per pixel is fixed
// whatever the radius.
#pragma once

#include <cstdint>

#include "filters/shared/VectorCode.h"
#include "host/PixelMap.h"

// The coefficients of one sigma. Index h = 0..4 is the delay of the sample or past output.
struct DericheCoefficients {
    double causalNum[5];      // n(h), n(4) = 0
    double anticausalNum[5];  // m(h) = n(h) - d(h) n(0), m(0) = 0
    double den[5];            // d(h), d(0) = 0; the same for both recursions
    // Steady-state output of each recursion per unit of a constant input, sum n / sum d and
    // sum m / sum d (with d(0) taken as 1): the past outputs before a line's start (after its
    // end) are taken at this level times the first (last) sample.
    double causalGain;
    double anticausalGain;
};

// Sigma in pixels of a radius in tenths of a pixel: the Gaussian that falls to 1/255 of its peak
// at r = radius / 10 + 1 pixels, r at least 2 (so radii 1..10 blur alike).
double BlurSigma(int32_t radius);
DericheCoefficients ComputeDericheCoefficients(double sigma);

// Blurs `source` into `destination` over the area they have in common (host/PixelMap.h). radius in tenths of a pixel (<= 0: a copy),
// channels 1..8 as the record has it (any other value acts as 1, RGB), and the two directions
// (neither: a copy). The source is only read. `code`: the plain loop (each line copied, filtered
// and merged one at a time) is the reference; the SSE2 and AVX2 block passes filter eight lines
// together in vectors of two or four doubles and give the same bytes.
void GaussianBlurFrame(const PixelMap& source, const PixelMap& destination, int32_t radius, int32_t channels,
                       bool horizontal, bool vertical, VectorCode code = VectorCode::kFastest);

namespace blur_detail {

// Filters byte c of a line of `count` pixels (line[j] >> 8c & 255) with both recursions in one
// sweep: causal[4 j + c] = P(j), anticausal[4 j + c] = Q(j).
void FilterLineByte(const DericheCoefficients& k, const uint32_t* line, int32_t count, int32_t c, double* causal,
                    double* anticausal);

// The byte written for a filtered value: truncated toward zero, then held to 0..255.
inline uint32_t BlurredByte(double v)
{
    return v >= 255.0 ? 255u : v > 0.0 ? uint32_t(v) : 0u;
}

}  // namespace blur_detail
