// Fl-TWBandwidth: the plug-in's entry point. The compact entry with two additions: a render first
// prepares the clip's kernel block in the instance slot, and selector 3 releases it.
#include <windows.h>

#include <cstring>

#include "filters/bandwidth/BandwidthInstance.h"
#include "filters/bandwidth/BandwidthParams.h"
#include "filters/compact/CompactEntry.h"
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

// The render hook of the settings dialog's preview: the working record with the kernels the
// dialog designs into it. Host renders filter with the clip's instance block instead (Render).
void BandwidthRenderHook(const uint8_t* record, const PixelMap& source, const PixelMap& destination, bool)
{
    bandwidth::BandwidthParams p;
    std::memcpy(&p, record, sizeof p);
    bandwidth::RenderHook(p, source, destination, p.lumaKernel, p.chromaKernel);
}

const CompactFilter kBandwidthFilter = {bandwidth::kRecordSize, bandwidth::ReadStoredRecord, BandwidthRenderHook};

int16_t Render(ClipHandle clip)
{
    bandwidth::BandwidthParams p;
    if (!ReadClipRecord(kBandwidthFilter, clip, reinterpret_cast<uint8_t*>(&p)))
        return 1;
    HostClipRecord* rec = *clip;
    char*** slot = InstanceSlot(rec);
    const bool hadBlock = *slot != nullptr;
    // Design warnings have no dialog to go to during a host render: they are dropped.
    bandwidth::RenderWithInstance(HostMemoryServices(), slot, p, ViewOf(rec->pmSource), ViewOf(rec->pmDest), nullptr,
                                  &kHostAllocator);
    if (!hadBlock && *slot != nullptr)
        gHostVersion = rec->hostVersion;
    return 0;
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
