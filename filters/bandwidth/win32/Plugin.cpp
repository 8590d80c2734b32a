// Fl-TWBandwidth: the plug-in's definition for the shared entry points. A host render first
// prepares the clip's kernel block in the instance slot, and selector 3 releases it.
#include "host/win32/PluginMain.h"

#include <cstring>

#include "filters/bandwidth/BandwidthInstance.h"
#include "filters/bandwidth/win32/BandwidthDialog.h"
#include "filters/compact/win32/CompactMonitor.h"
#include "host/win32/PremInfo.h"
#include "ui/win32/WindowClasses.h"

namespace {

// The hostVersion seen when a kernel block was last made (-1: never); it chooses the instance
// slot that selector 3 frees.
int16_t gHostVersion = -1;

void* HostAlloc(int32_t bytes) { return NewMemPtr(bytes); }
void HostRelease(void* p) { DisposeMemPtr(p); }
const FirAllocator kHostAllocator = {HostAlloc, HostRelease};

void HostRender(const HostCall& call, const uint8_t* record, const PixelMap& source, const PixelMap& destination)
{
    bandwidth::BandwidthParams p;
    std::memcpy(&p, record, sizeof p);
    char*** slot = call.clip.InstanceSlot();
    const bool hadBlock = *slot != nullptr;
    // Design warnings have no dialog to go to during a host render: they are dropped.
    bandwidth::RenderWithInstance(call.memory, slot, p, source, destination, nullptr, &kHostAllocator);
    if (!hadBlock && *slot != nullptr)
        gHostVersion = call.clip.hostVersion;
}

void Release(const HostCall& call)
{
    if (gHostVersion == -1)
        return;  // no block was ever made
    bandwidth::ReleaseBandwidthInstance(call.memory,
                                        gHostVersion >= 5 ? call.clip.instanceSlotFrom5 : call.clip.instanceSlotBelow5);
}

}  // namespace

const PluginDefinition kPlugin = {
    kBandwidthPlugin,
    {nullptr, {int32_t(sizeof(bandwidth::BandwidthParams)), bandwidth::ReadStoredRecord, nullptr, HostRender, Release}},
    BandwidthSettingsDialogProc,
    kCompactPluginClasses,
    CompactSampleMonitorProc,
    CompactFloatingPreviewProc};
