#include "filters/noise/NoiseHostRender.h"

#include "filters/noise/NeighbourFrames.h"
#include "filters/noise/NoiseRecord.h"

PixMapHandle gpmPrevFrame = nullptr;
PixMapHandle gpmNextFrame = nullptr;

namespace noise {

void RenderHook(const uint8_t* record, const PixelMap& source, const PixelMap& destination, bool preview)
{
    RenderFrame(record, source, ViewOf(gpmPrevFrame), ViewOf(gpmNextFrame), destination);
}

void HostRender(const HostCall& call, const uint8_t* record, const PixelMap&, const PixelMap&)
{
    const ClipView& clip = call.clip;
    const HostWorlds& worlds = call.worlds;
    Rect32 bounds{};
    if (clip.pmSource != nullptr && *clip.pmSource != nullptr)
        bounds = (*clip.pmSource)->bounds;
    int16_t prevWorld = 0, nextWorld = 0;
    if (worlds.newWorld(&prevWorld, bounds) != 0)
        prevWorld = 0;
    if (worlds.newWorld(&nextWorld, bounds) != 0)
        nextWorld = 0;
    // A world's PixMap handle is valid until the next NewPWorld: both are read after both exist.
    gpmPrevFrame = prevWorld != 0 ? worlds.getWorldPixMap(prevWorld) : nullptr;
    gpmNextFrame = nextWorld != 0 ? worlds.getWorldPixMap(nextWorld) : nullptr;

    // A host that passed no time base steps by one unit, as below version 5.
    const NeighbourPositions at =
        RenderNeighbourPositions(clip.currentPos, clip.hostVersion, clip.unitsPerFrame, clip.fieldFlags);
    if (clip.fetchFrame != nullptr) {
        if (gpmPrevFrame != nullptr)
            clip.fetchFrame(clip.fetchContext, at.previous, gpmPrevFrame, bounds);
        if (gpmNextFrame != nullptr)
            clip.fetchFrame(clip.fetchContext, at.next, gpmNextFrame, bounds);
    }

    // The maps are read after the fetches, which may have moved the host's blocks.
    RenderHook(record, ViewOf(clip.pmSource), ViewOf(clip.pmDest), false);

    if (prevWorld != 0)
        worlds.disposeWorld(prevWorld);
    if (nextWorld != 0)
        worlds.disposeWorld(nextWorld);
}

}  // namespace noise
