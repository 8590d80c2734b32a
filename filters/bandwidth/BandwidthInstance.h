// The per-clip block of kernels that host renders filter with, kept in a host memory handle in
// the clip record's instance slot from the clip's first render until the host's release call.
// The kernels are designed when the block is made and again whenever the record's luma limit,
// chroma limit or sample rate differs from the ones they were designed from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/bandwidth/BandwidthParams.h"
#include "filters/bandwidth/FirDesign.h"
#include "host/HostMemory.h"
#include "host/PixelMap.h"

namespace bandwidth {

#pragma pack(push, 1)
// The luma kernel, the chroma kernel right after it (the pair the render filters with), then the
// three record values the pair was last designed from.
struct BandwidthInstance {
    FirKernel luma;
    FirKernel chroma;
    int32_t designedLumaBW;
    int32_t designedChromaBW;
    int32_t designedSampleRate;
};
#pragma pack(pop)
static_assert(offsetof(BandwidthInstance, luma) == 0, "luma kernel");
static_assert(offsetof(BandwidthInstance, chroma) == 108, "chroma kernel");
static_assert(sizeof(BandwidthInstance) == 228, "BandwidthInstance size");

// Makes the block when *slot is null (zero-filled, so an undesignable kernel stays unusable and
// passes its planes through), locks it and designs its kernels when it is new or its inputs
// changed. Returns the locked block, or null when no block can be had (then nothing is locked).
// The block stays valid until FinishBandwidthRender.
BandwidthInstance* PrepareBandwidthInstance(const HostMemory& mem, MemHandle* slot, const BandwidthParams& p,
                                            bool* madeNew = nullptr, DesignStatusFn status = nullptr,
                                            const FirAllocator* allocator = nullptr);
void FinishBandwidthRender(const HostMemory& mem, MemHandle slot);

// Selector 0 once the record is read: prepares the clip's block, renders source into destination
// with its kernels and unlocks it. When no block can be had the source is copied unchanged. Returns
// the block the render used (null for the copy); it stays readable until the next render.
const BandwidthInstance* RenderWithInstance(const HostMemory& mem, MemHandle* slot, const BandwidthParams& p,
                                    const PixelMap& src, const PixelMap& dst, DesignStatusFn status = nullptr,
                                    const FirAllocator* allocator = nullptr);

// The whole render road of selector 0 over host memory: 1 when hParams holds no record; otherwise
// the stored record (read as ReadStoredRecord does, the handle never written) rendered with the
// clip's kernel block in *instanceSlot, and 0.
int16_t RenderClip(const HostMemory& mem, MemHandle hParams, MemHandle* instanceSlot, const PixelMap& src,
                   const PixelMap& dst, const FirAllocator* allocator = nullptr);

// The render hook of host renders and of the dialog's preview alike: the record's switches with
// the given kernel pair.
void RenderHook(const BandwidthParams& p, const PixelMap& src, const PixelMap& dst, const FirKernel& luma,
                const FirKernel& chroma);

// Frees the block in *slot, if any, and empties the slot.
void ReleaseBandwidthInstance(const HostMemory& mem, MemHandle* slot);

}  // namespace bandwidth
