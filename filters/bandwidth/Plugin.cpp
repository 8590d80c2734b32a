// Fl-TWBandwidth: the plug-in's entry point, the compact form with two additions: a render first
// prepares the clip's kernel block in the instance slot, and selector 3 releases it.
#include <windows.h>

#include "filters/bandwidth/BandwidthInstance.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"

void PluginAttach() {}
void PluginDetach() {}

namespace {

// The hostVersion seen when a kernel block was last made (-1: never); it chooses the instance
// slot that selector 3 frees.
int16_t gHostVersion = -1;

void* HostAlloc(int32_t bytes) { return NewMemPtr(bytes); }
void HostRelease(void* p) { DisposeMemPtr(p); }
const FirAllocator kHostAllocator = {HostAlloc, HostRelease};

int16_t Render(ClipHandle clip)
{
    HostClipRecord* rec = *clip;
    char*** slot = InstanceSlot(rec);
    const bool hadBlock = *slot != nullptr;
    const int16_t result = bandwidth::RenderClip(HostMemoryServices(), rec->hParams, slot, ViewOf(rec->pmSource),
                                                 ViewOf(rec->pmDest), &kHostAllocator);
    if (!hadBlock && *slot != nullptr)
        gHostVersion = rec->hostVersion;
    return result;
}

int16_t Release(ClipHandle clip)
{
    if (gHostVersion == -1)
        return 0;  // no block was ever made
    HostClipRecord* rec = *clip;
    char*** slot = gHostVersion >= 5 ? &rec->v5.instanceSlot : &rec->v4.instanceSlot;
    bandwidth::ReleaseBandwidthInstance(HostMemoryServices(), slot);
    return 0;
}

}  // namespace

extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    switch (selector) {
    case 0:
        return Render(clip);
    case 1:
        return RunSettingsDialog(clip);
    case 3:
        return Release(clip);
    default:
        return 0;
    }
}
