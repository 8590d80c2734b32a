// Fl-TWNoiseReduction: the plug-in's entry point. A render first has the host render the previous
// and the next frame of the clip into two pixel worlds of the plug-in, then filters the frame
// with them and disposes the worlds.
#include <windows.h>

#include "filters/compact/CompactEntry.h"
#include "filters/noise/NeighbourFrames.h"
#include "filters/noise/NoiseRecord.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"

void PluginAttach() {}
void PluginDetach() {}

// The previous and the next frame of the render in progress: meaningful only inside one render
// call (between the creation of the two worlds and the render hook); not cleared afterwards.
PixMapHandle gpmPrevFrame = nullptr;
PixMapHandle gpmNextFrame = nullptr;

namespace {

// Host renders (preview flag 0) read the neighbours that FetchNeighbourFrames fetched.
void RenderHook(const uint8_t* record, const PixelMap& source, const PixelMap& destination, bool preview)
{
    noise::RenderFrame(record, source, ViewOf(gpmPrevFrame), ViewOf(gpmNextFrame), destination);
}

const CompactFilter kNoiseFilter = {int32_t(sizeof(NoiseReductionParams)), noise::ReadStored, RenderHook};

// The host renders frame framePos (host time units) of the clip into target; its result is not read.
void FetchClipFrame(ClipHandle clip, int32_t framePos, PixMapHandle target, const Rect32& bounds)
{
    HostClipRecord* rec = *clip;
    rec->fetchFrame(framePos, target, &bounds, rec->clipData);
}

// The render of selector 0. A neighbour world the host cannot create is neither fetched nor read:
// the source frame takes its place.
void FetchNeighbourFrames(ClipHandle clip, const uint8_t* record)
{
    HostClipRecord* rec = *clip;
    Rect32 bounds{};
    if (rec->pmSource != nullptr && *rec->pmSource != nullptr)
        bounds = (*rec->pmSource)->bounds;
    const RECT rect = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    int16_t prevWorld = 0, nextWorld = 0;
    if (NewPWorld(&prevWorld, &rect) != 0)
        prevWorld = 0;
    if (NewPWorld(&nextWorld, &rect) != 0)
        nextWorld = 0;
    // A world's PixMap handle is valid until the next NewPWorld: both are read after both exist.
    gpmPrevFrame = prevWorld != 0 ? GetPWorldPixMap(prevWorld) : nullptr;
    gpmNextFrame = nextWorld != 0 ? GetPWorldPixMap(nextWorld) : nullptr;

    const int32_t unitsPerFrame = rec->hostVersion >= 5 ? rec->v5.timeInfo->unitsPerFrame : 1;
    const NeighbourPositions at =
        RenderNeighbourPositions(rec->currentPos, rec->hostVersion, unitsPerFrame, rec->fieldFlags);
    if (gpmPrevFrame != nullptr)
        FetchClipFrame(clip, at.previous, gpmPrevFrame, bounds);
    if (gpmNextFrame != nullptr)
        FetchClipFrame(clip, at.next, gpmNextFrame, bounds);

    rec = *clip;
    RenderHook(record, ViewOf(rec->pmSource), ViewOf(rec->pmDest), false);

    if (prevWorld != 0)
        DisposePWorld(prevWorld);
    if (nextWorld != 0)
        DisposePWorld(nextWorld);
}

}  // namespace

extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    if (selector != 0)
        return CompactXFilter(kNoiseFilter, selector, clip);
    NoiseReductionParams record{};
    if (!ReadClipRecord(kNoiseFilter, clip, reinterpret_cast<uint8_t*>(&record)))
        return 1;
    FetchNeighbourFrames(clip, reinterpret_cast<const uint8_t*>(&record));
    return 0;
}
