// The entry point shared by the compact plug-ins (gaussian blur, sharpen, soften, dropout; the
// bandwidth limit and noise reduction plug-ins extend it).
//
// A render hands the clip's stored record to the filter's render hook without testing or
// upgrading its version. A stored record shorter than the current layout (an older version) is
// read through a full-size local copy that the filter fills as its upgrade would, so the render
// never reads past the host's block; the handle itself is never written by a render.
#pragma once

#include <cstdint>

#include "host/HostRecords.h"
#include "host/PixelMap.h"

struct CompactFilter {
    int32_t recordSize;
    // Fills `record` (recordSize bytes) from the first storedSize bytes of the stored record.
    void (*readStored)(const uint8_t* stored, int32_t storedSize, uint8_t* record);
    // The filter's render hook: source into destination, preview flag 0 for host renders.
    void (*renderHook)(const uint8_t* record, const PixelMap& source, const PixelMap& destination, bool preview);
};

#if UINTPTR_MAX == 0xFFFFFFFFu
// The compact xFilter: selector 0 renders (1 when the clip has no record), 1 runs the settings
// dialog, every other selector returns 0.
int16_t CompactXFilter(const CompactFilter& filter, int16_t selector, ClipHandle clip);

// Selector 0's first step, for the extended entries: the stored record read as CompactFilter
// says into `record`; false when the clip has no record.
bool ReadClipRecord(const CompactFilter& filter, ClipHandle clip, uint8_t* record);
#endif
