#include "filters/adjust/AdjustRender.h"

#include <cstring>

#include "filters/adjust/CurveTables.h"

namespace adjust {

int16_t RenderClip(const HostMemory& mem, MemHandle hParams, const PixelMap& src, const PixelMap& dst)
{
    if (hParams == nullptr || *hParams == nullptr)
        return 1;
    int32_t size = mem.getHandleSize(hParams);
    if (size < int32_t(sizeof(int32_t)))
        return 1;
    int32_t version = 0;
    std::memcpy(&version, *hParams, sizeof version);
    if (version != kParamsVersion)
        size = UpgradeParams(mem, hParams, false);  // the version stays as stored
    if (size < kParamsSize)
        return 1;

    // The record is packed (alignment 1), so it can be used in place in the host's block.
    AdjustParams& p = *reinterpret_cast<AdjustParams*>(*hParams);
    if (CurveValuesChanged(p)) {
        BuildCurveTables(p, p.view.levelsWhite, p.view.levelsBlack, p.view.levelsBlackIre);
        SnapshotAdjustParams(p);
    }
    RenderHook(p, src, dst, nullptr);
    return 0;
}

void RenderHook(const AdjustParams& p, const PixelMap& src, const PixelMap& dst, const AdjustAnalysis* preview)
{
    AdjustFrame(src, dst, p, preview, p.view.levelsWhite, p.view.levelsBlack, p.view.levelsBlackIre);
}

}  // namespace adjust
