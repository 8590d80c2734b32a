// What the one entry point of every plug-in needs to know of it: who it is, how a host render of
// its family reaches its filter, and what selector 3 releases. Portable: the selector-0 and
// selector-3 roads below run natively in the tests over the stand-in heap, and in the plug-ins
// over PREMINFO's services (host/win32/PluginMain.cpp adds the dialog and the window classes).
#pragma once

#include <cstdint>

#include "host/HostMemory.h"
#include "host/HostWorlds.h"
#include "host/PixelMap.h"
#include "host/PluginIdentity.h"

// The host's services and the clip of one xFilter call.
struct HostCall {
    const HostMemory& memory;
    const HostWorlds& worlds;
    const ClipView& clip;
};

// The full plug-ins (video adjustment, gamut limit, skin detail) render through the clip's
// parameter handle itself, which their render brings up to date in place: 1 when the handle holds
// no usable record, else 0.
typedef int16_t (*FullRenderProc)(const HostMemory& mem, MemHandle hParams, const PixelMap& source,
                                  const PixelMap& destination);

// The compact plug-ins read the stored record into a full-size local copy (the handle is never
// written by a render) and hand it to their render hook.
struct CompactRender {
    int32_t recordSize;
    // Fills `record` (recordSize bytes, zeroed) from the first storedSize bytes of the stored record.
    void (*readStored)(const uint8_t* stored, int32_t storedSize, uint8_t* record);
    // The filter's render hook, shared with the dialog's preview (preview flag 1 there).
    void (*renderHook)(const uint8_t* record, const PixelMap& source, const PixelMap& destination, bool preview);
    // A host render that needs more of the host than the two maps (the bandwidth limit's kernel
    // block, the noise reduction's neighbouring frames); null: renderHook with preview 0.
    void (*hostRender)(const HostCall& call, const uint8_t* record, const PixelMap& source,
                       const PixelMap& destination);
    // Selector 3: releases what hostRender keeps in the clip's instance slot; null: nothing.
    void (*release)(const HostCall& call);
};

struct PluginRender {
    FullRenderProc full;      // set for the full plug-ins
    CompactRender compact;    // recordSize > 0 for the compact plug-ins
};

// Selector 0: 1 when the clip has no parameter record (the destination untouched), else the
// filter's render and 0.
int16_t RenderSelector(const PluginRender& render, const HostCall& call);

// Selector 3: the compact release hook, if any; always 0.
int16_t ReleaseSelector(const PluginRender& render, const HostCall& call);

// The compact read of selector 0: false when the clip has no record, else `record` (recordSize
// bytes) filled from the stored bytes the handle really holds.
bool ReadStoredRecord(const CompactRender& render, const HostMemory& mem, MemHandle hParams, uint8_t* record);
