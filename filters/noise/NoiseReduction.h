// Temporal noise reduction: every pixel darker than a level threshold is averaged with the pixels
// at the same position in the previous and the next frame whose luma is close to its own, so that
// moving edges are not smeared.
#pragma once

#include <cstdint>

#include "host/PixelMap.h"

int32_t AbsInt(int32_t value);

// Writes every pixel of dst from src and its two neighbouring frames over the area the four maps
// have in common (host/PixelMap.h: each walked with its own rowBytes; the inputs are only read).
//   levelSens, 0..100: pixels with luma below levelSens * 255 / 100 are averaged;
//   edgeSens, 0..100: a neighbour pixel takes part when its luma differs from the pixel's by at
//   most (100 - edgeSens) * 255 / 100.
// An averaged pixel gets the truncated mean of the red, green and blue of the pixels that take
// part (1, 2 or 3) and keeps its own alpha; the others are copied unchanged.
void ReduceNoiseFrame(const PixelMap& src, const PixelMap& prev, const PixelMap& next, const PixelMap& dst,
                      int32_t levelSens, int32_t edgeSens);

// The plain per-pixel loop that ReduceNoiseFrame (eight pixels at a time with SSE2) must match
// byte for byte.
void ReduceNoiseFramePlain(const PixelMap& src, const PixelMap& prev, const PixelMap& next, const PixelMap& dst,
                           int32_t levelSens, int32_t edgeSens);
