/*
 * Works out which clip positions count as the previous and next frame, and swaps in the source for
 * a neighbour map that doesn't fit it.
 */
#include "filters/noise/NeighbourFrames.h"

#include <algorithm>
#include <limits>

int64_t RenderFrameStep(int16_t hostVersion, int32_t unitsPerFrame, int16_t fieldFlags)
{
    int64_t step = hostVersion < 5 ? 1 : unitsPerFrame;
    if ((fieldFlags & kFieldRenderMask) != 0)
        step *= 2;
    return step;
}

NeighbourPositions RenderNeighbourPositions(int32_t currentPos, int16_t hostVersion, int32_t unitsPerFrame,
                                            int16_t fieldFlags)
{
    const int64_t step = RenderFrameStep(hostVersion, unitsPerFrame, fieldFlags);
    const int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Subtracting in 64 bits keeps a position near the int32 minimum from overflowing.
    const int64_t previous = int64_t(currentPos) - step;
    NeighbourPositions n;
    // With a doubled step of 2, position 1 would give -1 and so stays 1.
    n.previous = previous >= 0 ? int32_t(std::min(previous, hi)) : currentPos;
    n.next = int32_t(std::clamp(int64_t(currentPos) + step, lo, hi));
    return n;
}

const PixelMap& NeighbourOrSource(const PixelMap& world, const PixelMap& source)
{
    if (world.Empty() || world.width != source.width || world.height != source.height)
        return source;
    return world;
}
