// The bandwidth limit engine: each picture row is converted to full-range YCbCr, Y is lowpass
// filtered with the luma kernel and Cb, Cr with the chroma kernel, and the row is converted back.
// Vertical detail is untouched; alpha is copied from the source.
#pragma once

#include <cstdint>

#include "filters/bandwidth/FirDesign.h"
#include "filters/shared/VectorCode.h"
#include "host/PixelMap.h"

// Filters one extended plane of count samples: out[i] = sum of c[k] in[i + M - k] over the terms
// whose index lies in the plane (M = (taps - 1) / 2), divided by the divisor toward zero and
// clamped to 0..255. An unusable kernel copies the plane. This plain loop is the reference.
void FirFilterPlane(const uint8_t* in, uint8_t* out, int32_t count, const FirKernel& kernel);

// The same result, with the interior (where the whole kernel fits) done eight or more samples at
// a time: with AVX2 for kAvx2 (and kFastest) where the processor has it, else with SSE2; every
// code gives the same bytes. scratch holds at least FirScratchSamples(count) int16 values.
int32_t FirScratchSamples(int32_t count);
void FirFilterPlaneFast(const uint8_t* in, uint8_t* out, int32_t count, const FirKernel& kernel, int16_t* scratch,
                        VectorCode code = VectorCode::kFastest);
// The same for the outputs from..to-1 only (the plane is still count samples long).
void FirFilterRangeFast(const uint8_t* in, uint8_t* out, int32_t count, const FirKernel& kernel, int32_t from,
                        int32_t to, int16_t* scratch, VectorCode code = VectorCode::kFastest);

enum class FirPath { Reference, Fast };

// Renders source into destination (both walked with their own row strides; the smaller of the two
// sizes is rendered). When the row buffers cannot be had, the source is copied unchanged.
void RenderBandwidthLimit(const PixelMap& src, const PixelMap& dst, const FirKernel& luma, const FirKernel& chroma,
                          bool lumaOn, bool chromaOn, FirPath path = FirPath::Fast);

// Copies the source pixels into the destination unchanged.
void CopyFrame(const PixelMap& src, const PixelMap& dst);
