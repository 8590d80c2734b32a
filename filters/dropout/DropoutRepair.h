// Dropout repair: pixels whose luma lies above a white threshold or below a black threshold (the
// marks of tape dropouts) are replaced by the vector median of a vertical window of lines around
// them; every other pixel passes unchanged.
#pragma once

#include <cstdint>

#include "host/PixelMap.h"

// Largest window RemoveDropouts accepts, in lines.
constexpr int32_t kMaxDropoutWindowLines = 30;

// Position in window[0 .. count-1] of the pixel whose summed RGB distance (|dB| + |dG| + |dR|) to
// all the others is smallest; on a tie the later position wins. Alpha takes no part.
int32_t FindVectorMedian(const uint32_t* window, int32_t count);

// Writes the repaired frame into dst over the area the two maps have in common (host/PixelMap.h:
// each walked with its own rowBytes).
// windowLines is odd, 1..kMaxDropoutWindowLines. whiteSens and blackSens are percentages
// (0..100): luma above whiteSens * 255 / 100 or below blackSens * 255 / 100 is repaired. The top
// and bottom windowLines / 2 picture rows of that area are copied unchanged. An empty area does
// nothing.
void RemoveDropouts(const PixelMap& src, const PixelMap& dst, int32_t windowLines, int32_t whiteSens,
                    int32_t blackSens);

// The plain per-pixel loop that RemoveDropouts must match byte for byte.
void RemoveDropoutsPlain(const PixelMap& src, const PixelMap& dst, int32_t windowLines, int32_t whiteSens,
                         int32_t blackSens);

// The filter's pass: RemoveDropouts with a window of 3 lines.
void DropoutFrame(const PixelMap& src, const PixelMap& dst, int32_t whiteSens, int32_t blackSens);
