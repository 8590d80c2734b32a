/*
 * Keeps a clip's designed filter kernels between renders, so that they are designed again only
 * when their inputs change. A render copies the stored record, prepares and locks the block in the
 * clip's slot, filters with its two kernels and unlocks it. The slot carries the state from one
 * call to the next, and each successful prepare must be paired with a finish.
 */
#include "filters/bandwidth/BandwidthInstance.h"

#include "filters/bandwidth/BandwidthRender.h"

namespace bandwidth {

BandwidthInstance* PrepareBandwidthInstance(const HostMemory& mem, MemHandle* slot, const BandwidthParams& p,
                                            bool* madeNew, DesignStatusFn status, const FirAllocator* allocator)
{
    bool fresh = false;
    if (*slot == nullptr) {
        *slot = mem.newHandleClear(int32_t(sizeof(BandwidthInstance)));
        // The slot is still null here, so the next render tries the allocation again.
        if (*slot == nullptr)
            return nullptr;
        fresh = true;
    }
    if (madeNew != nullptr)
        *madeNew = fresh;
    // A block the host shrank or never filled is not one of ours to read.
    if (*(*slot) == nullptr || mem.getHandleSize(*slot) < int32_t(sizeof(BandwidthInstance)))
        return nullptr;
    // Locked before the address is taken, since an unlocked block may move and leave inst pointing
    // at its old place.
    mem.lockHandle(*slot);
    BandwidthInstance* inst = reinterpret_cast<BandwidthInstance*>(*(*slot));
    // The fresh test is needed beside the comparisons: a new block is all zeros and would match a
    // record whose limits and rate are 0, leaving its kernels undesigned.
    if (fresh || inst->designedLumaBW != p.lumaBW || inst->designedChromaBW != p.chromaBW ||
        inst->designedSampleRate != p.sampleRate) {
        // Both kernels are designed together, so a change of the luma limit alone, say 4000 to
        // 5000, redoes the chroma kernel too.
        DesignBandwidthKernels(p.lumaBW, p.chromaBW, p.sampleRate, inst->luma, inst->chroma, status, allocator);
        inst->designedLumaBW = p.lumaBW;
        inst->designedChromaBW = p.chromaBW;
        inst->designedSampleRate = p.sampleRate;
    }
    return inst;
}

void FinishBandwidthRender(const HostMemory& mem, MemHandle slot)
{
    if (slot != nullptr)
        mem.unlockHandle(slot);
}

void RenderHook(const BandwidthParams& p, const PixelMap& src, const PixelMap& dst, const FirKernel& luma,
                const FirKernel& chroma)
{
    RenderBandwidthLimit(src, dst, luma, chroma, p.lumaOn != 0, p.chromaOn != 0);
}

const BandwidthInstance* RenderWithInstance(const HostMemory& mem, MemHandle* slot, const BandwidthParams& p,
                                    const PixelMap& src, const PixelMap& dst, DesignStatusFn status,
                                    const FirAllocator* allocator)
{
    BandwidthInstance* inst = PrepareBandwidthInstance(mem, slot, p, nullptr, status, allocator);
    // Null means nothing was locked, so this way out must not call FinishBandwidthRender.
    if (inst == nullptr) {
        CopyFrame(src, dst);
        return nullptr;
    }
    // The kernels are passed by reference into the locked block, so the unlock has to wait until
    // the filtering is done.
    RenderHook(p, src, dst, inst->luma, inst->chroma);
    FinishBandwidthRender(mem, *slot);
    return inst;
}

int16_t RenderClip(const HostMemory& mem, MemHandle hParams, MemHandle* instanceSlot, const PixelMap& src,
                   const PixelMap& dst, const FirAllocator* allocator)
{
    // Checked before the instance slot is touched, so a clip without a record gets no block.
    if (hParams == nullptr || *hParams == nullptr)
        return 1;
    BandwidthParams p;
    ReadStoredRecord(reinterpret_cast<const uint8_t*>(*hParams), mem.getHandleSize(hParams),
                     reinterpret_cast<uint8_t*>(&p));
    // Design warnings have no dialog to go to during a host render: they are dropped.
    RenderWithInstance(mem, instanceSlot, p, src, dst, nullptr, allocator);
    return 0;
}

void ReleaseBandwidthInstance(const HostMemory& mem, MemHandle* slot)
{
    if (*slot == nullptr)
        return;
    // Emptying the slot after the dispose makes a second release do nothing and lets a later
    // render start with a new block.
    mem.disposeHandle(*slot);
    *slot = nullptr;
}

}  // namespace bandwidth
