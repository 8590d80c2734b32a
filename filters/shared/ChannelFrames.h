// Frame steps that the gaussian blur, sharpen and soften engines share around their filtering:
// the channel choice as a set of pixel bytes, the destination filled from the source as a copy
// or in YCbCr form (for the Luma and Chroma choices), and the blur step of sharpen and soften.
#pragma once

#include <cstdint>

#include "host/PixelMap.h"

// The bytes a channel choice filters (1 blue or Cr, 2 green or Cb, 4 red or Y, 8 alpha). A value
// outside 1..8, which only a damaged record holds, acts as 1 (RGB).
int32_t ChosenBytes(int32_t channels);

// Copies the source's pixels into the destination row by row over the area the two have in
// common (host/PixelMap.h), each map with its own stride, through the engines' copy
// (EngineAllocator.h: the host's CopyMemBlock in the plug-ins).
void CopyFrameRows(const PixelMap& source, const PixelMap& destination);

// The destination becomes the source's YCbCr form when ycc is set, else a copy of the source.
// The two maps have the same size and may differ in row stride.
void FillDestination(const PixelMap& source, const PixelMap& destination, bool ycc);

// The blur step that sharpen and soften share: the bytes the channel choice selects are
// convolved with `blur`, the others with `identity` (both `taps` long, divisor first), along the
// rows, the columns or both (rows into the destination, then the columns in place). Luma and
// Chroma run on the frame's YCbCr form and come back to RGB. Over the area the two maps have in
// common. When the passes' line buffers cannot be had, the destination becomes a copy of the
// source and the result is false.
bool BlurChosenChannels(const PixelMap& source, const PixelMap& destination, int32_t taps, const int16_t* blur,
                        const int16_t* identity, int32_t channels, bool horizontal, bool vertical);
