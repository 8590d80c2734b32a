// The adjustment filter's render road: the host's render of one frame from the clip's stored
// record, and the render hook shared with the settings dialog's preview.
#pragma once

#include <cstdint>

#include "filters/adjust/AdjustEngine.h"
#include "filters/adjust/AdjustParams.h"
#include "host/HostMemory.h"
#include "host/PixelMap.h"

namespace adjust {

// Selector 0 over the clip's parameter handle: returns 1 and leaves the destination alone when
// there is no usable record (no handle, fewer than 4 bytes, or less than the full record after
// the upgrade); otherwise upgrades an older record without stamping it, rebuilds the curve
// tables in the host's block when the values changed since their last build, renders, returns 0.
int16_t RenderClip(const HostMemory& mem, MemHandle hParams, const PixelMap& src, const PixelMap& dst);

// The one door to the engine. preview null: the host's plain render with the record's levels;
// otherwise the dialog's analysis mode with what `preview` carries (statistics into the record's
// `stats` when it points there).
void RenderHook(const AdjustParams& p, const PixelMap& src, const PixelMap& dst, const AdjustAnalysis* preview);

}  // namespace adjust
