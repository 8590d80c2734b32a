#include "filters/skindetail/SkinDetailParams.h"

#include <cstring>

#include "filters/gamut/ViewFields.h"
#include "filters/skindetail/SkinDetailFrame.h"

namespace skindetail {
namespace {

#define SKIN_FIELD(name, isSigned) \
    {#name, int32_t(offsetof(SkinDetailParams, name)), int32_t(sizeof(SkinDetailParams::name)), isSigned}

const RecordField kFields[] = {
    SKIN_FIELD(version, true),
    SKIN_FIELD(width, true),
    SKIN_FIELD(lowerSatThreshold, true),
    SKIN_FIELD(upperSatThreshold, true),
    SKIN_FIELD(spare, true),
    SKIN_FIELD(detail, true),
    {"sampleX", int32_t(offsetof(SkinDetailParams, stats) + offsetof(SampleStatistics, sampleX)), 4, true},
    {"sampleY", int32_t(offsetof(SkinDetailParams, stats) + offsetof(SampleStatistics, sampleY)), 4, true},
    SKIN_FIELD(wfmEnable, false),
    SKIN_FIELD(vsEnable, false),
    SKIN_FIELD(previewSelection, false),
    SKIN_FIELD(sampleEnable, false),
    SKIN_FIELD(centerAngle, true),
    SKIN_FIELD(splitPos, true),
    SKIN_FIELD(levelsWhite, true),
    SKIN_FIELD(levelsBlack, true),
    SKIN_FIELD(levelsBlackIre, true),
    {"previewRect.left", int32_t(offsetof(SkinDetailParams, previewRect)), 4, true},
    {"wfmRect.left", int32_t(offsetof(SkinDetailParams, wfmRect)), 4, true},
    {"vsRect.left", int32_t(offsetof(SkinDetailParams, vsRect)), 4, true},
    SKIN_FIELD(previewFloating, false),
    SKIN_FIELD(wfmFloating, false),
    SKIN_FIELD(vsFloating, false),
    SKIN_FIELD(chromaDisplay, false),
    SKIN_FIELD(splitHorizontal, false),
    SKIN_FIELD(peakIndicators, false),
    SKIN_FIELD(invertSelection, false),
};
#undef SKIN_FIELD

// The fields that versions 257 (82 bytes) and 258 (94 bytes) lack.
void FillOlder(uint8_t* bytes, int32_t storedVersion)
{
    if (storedVersion != kVersion257 && storedVersion != kVersion258)
        return;
    SkinDetailParams p;
    std::memcpy(&p, bytes, sizeof p);
    if (storedVersion == kVersion257) {
        viewfields::SetDefaultLevels(p);
    }
    viewfields::ResetFloatingViews(p);
    p.invertSelection = 0;
    std::memcpy(bytes, &p, sizeof p);
}

}  // namespace

const RecordLayout kSkinDetailLayout = {kRecordSize, kVersion, kFields, int32_t(sizeof kFields / sizeof kFields[0]),
                                        nullptr, 0, viewfields::MakeNew<SkinDetailParams, InitParams>};
const StoredRecordForm kSkinDetailStoredForm = {&kSkinDetailLayout, FillOlder};

void SetDefaults(SkinDetailParams& p)
{
    p.width = 40;
    p.lowerSatThreshold = 10;
    p.upperSatThreshold = 70;
    p.spare = 0;
    p.detail = 50;
    p.centerAngle = -1230;
    p.invertSelection = 0;
}

void InitParams(SkinDetailParams& p)
{
    p.version = kVersion;
    SetDefaults(p);
    std::memset(p.stats.sampleColor, 0, sizeof p.stats.sampleColor);
    p.stats.sampleX = -1;
    p.stats.sampleY = -1;
    p.stats.spareIre = 0;
    p.wfmEnable = 1;
    p.vsEnable = 1;
    p.previewSelection = 0;
    p.sampleEnable = 0;
    p.splitPos = 0;
    viewfields::ResetFloatingViews(p);
}

void UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp)
{
    UpgradeStoredRecord(mem, h, kSkinDetailStoredForm, stamp);
}

void RenderHook(SkinDetailParams& p, const PixelMap& src, const PixelMap& dst, bool preview)
{
    if (!preview) {
        p.previewSelection = 0;
        SkinDetailFrame(src, dst, p, nullptr, p.levelsWhite, p.levelsBlack, p.levelsBlackIre);
    } else {
        SkinDetailFrame(src, dst, p, &p.stats, p.levelsWhite, p.levelsBlack, p.levelsBlackIre);
    }
}

int16_t RenderClip(const HostMemory& mem, MemHandle hParams, const PixelMap& src, const PixelMap& dst)
{
    const int16_t result = viewfields::RenderStored<SkinDetailParams>(
        mem, hParams, kSkinDetailStoredForm, [&](SkinDetailParams& p) { RenderHook(p, src, dst, false); });
    // The flag never outlives a host render: cleared in the stored record where the block has it.
    const size_t at = offsetof(SkinDetailParams, previewSelection);
    if (result == 0 && *hParams != nullptr && mem.getHandleSize(hParams) > int32_t(at))
        (*hParams)[at] = 0;
    return result;
}

}  // namespace skindetail
