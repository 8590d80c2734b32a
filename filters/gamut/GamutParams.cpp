#include "filters/gamut/GamutParams.h"

#include <cstring>

#include "filters/gamut/ViewFields.h"
#include "filters/gamut/GamutLimiter.h"

namespace gamut {
namespace {

#define GAMUT_FIELD(name, isSigned) \
    {#name, int32_t(offsetof(GamutParams, name)), int32_t(sizeof(GamutParams::name)), isSigned}

const RecordField kFields[] = {
    GAMUT_FIELD(version, true),
    {"sampleX", int32_t(offsetof(GamutParams, stats) + offsetof(SampleStatistics, sampleX)), 4, true},
    {"sampleY", int32_t(offsetof(GamutParams, stats) + offsetof(SampleStatistics, sampleY)), 4, true},
    GAMUT_FIELD(maxChromaLevel, true),
    GAMUT_FIELD(videoSystem, true),
    GAMUT_FIELD(limitMethod, true),
    GAMUT_FIELD(allowPedestal, false),
    GAMUT_FIELD(wfmEnable, false),
    GAMUT_FIELD(vsEnable, false),
    GAMUT_FIELD(zebraEnable, false),
    GAMUT_FIELD(gamutWarnEnable, false),
    GAMUT_FIELD(sampleEnable, false),
    GAMUT_FIELD(splitPos, true),
    GAMUT_FIELD(levelsWhite, true),
    GAMUT_FIELD(levelsBlack, true),
    GAMUT_FIELD(levelsBlackIre, true),
    {"previewRect.left", int32_t(offsetof(GamutParams, previewRect)), 4, true},
    {"wfmRect.left", int32_t(offsetof(GamutParams, wfmRect)), 4, true},
    {"vsRect.left", int32_t(offsetof(GamutParams, vsRect)), 4, true},
    GAMUT_FIELD(previewFloating, false),
    GAMUT_FIELD(wfmFloating, false),
    GAMUT_FIELD(vsFloating, false),
    GAMUT_FIELD(chromaDisplay, false),
    GAMUT_FIELD(splitHorizontal, false),
    GAMUT_FIELD(peakIndicators, false),
};
#undef GAMUT_FIELD

// The fields that a version-257 record (73 bytes, through splitPos) lacks.
void FillOlder(uint8_t* bytes, int32_t storedVersion)
{
    if (storedVersion != kVersion257)
        return;
    GamutParams p;
    std::memcpy(&p, bytes, sizeof p);
    viewfields::SetDefaultLevels(p);
    viewfields::ResetFloatingViews(p);
    std::memcpy(bytes, &p, sizeof p);
}

}  // namespace

const RecordLayout kGamutLayout = {kRecordSize, kVersion, kFields, int32_t(sizeof kFields / sizeof kFields[0]),
                                   nullptr, 0, viewfields::MakeNew<GamutParams, InitParams>};
const StoredRecordForm kGamutStoredForm = {&kGamutLayout, FillOlder};

void SetDefaults(GamutParams& p)
{
    p.maxChromaLevel = 110;
    p.videoSystem = 0;
    p.limitMethod = 0;
    p.allowPedestal = 0;
}

void InitParams(GamutParams& p)
{
    p.version = kVersion;
    SetDefaults(p);
    std::memset(p.stats.sampleColor, 0, sizeof p.stats.sampleColor);
    p.stats.sampleX = -1;
    p.stats.sampleY = -1;
    p.wfmEnable = 1;
    p.vsEnable = 1;
    p.zebraEnable = p.gamutWarnEnable = p.sampleEnable = 0;
    p.splitPos = 0;
    p.splitHorizontal = 0;
    viewfields::ResetFloatingViews(p);
    p.levelsWhite = 0;
    p.levelsBlack = 255;
    p.levelsBlackIre = 0;
}

void UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp)
{
    UpgradeStoredRecord(mem, h, kGamutStoredForm, stamp);
}

void RenderHook(GamutParams& p, const PixelMap& src, const PixelMap& dst, bool preview, const GamutAnalysis* analysis)
{
    // A host render neither marks nor gathers anything, so it never touches a dialog's state.
    LimitGamutFrame(src, dst, p, preview ? analysis : nullptr, preview ? &p.stats : nullptr, p.levelsWhite,
                    p.levelsBlack, p.levelsBlackIre);
}

int16_t RenderClip(const HostMemory& mem, MemHandle hParams, const PixelMap& src, const PixelMap& dst)
{
    return viewfields::RenderStored<GamutParams>(mem, hParams, kGamutStoredForm,
                                                 [&](GamutParams& p) { RenderHook(p, src, dst, false, nullptr); });
}

}  // namespace gamut
