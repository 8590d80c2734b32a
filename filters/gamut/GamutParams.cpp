/*
 * Describes the clip's record to the shared record code through a field table and a layout, and
 * renders a frame from a stored record. RenderClip has the layout's code read the handle into a
 * local byte buffer, copies that into a GamutParams and passes it to RenderHook, which calls
 * LimitGamutFrame. MakeNew and FillOlder are the layout's callbacks for new and older records.
 * Their memcpy calls rely on GamutParams being packed to exactly kRecordSize bytes.
 */
#include "filters/gamut/GamutParams.h"

#include <cstring>

#include "filters/gamut/GamutLimiter.h"

namespace gamut {
namespace {

constexpr FieldControl kMaxChromaLevelControl = {110, 90, 130, 90, 130, 0};  // IRE
constexpr FieldControl kRadioControl = {0, 0, 1, 0, 1, 0};                   // two radio buttons

// The member's own name becomes the field's string, so renaming a member also renames the field
// for whoever looks it up by name.
#define GAMUT_FIELD(name, isSigned, control) \
    {#name, int32_t(offsetof(GamutParams, name)), int32_t(sizeof(GamutParams::name)), isSigned, control}

// sampleX and sampleY sit inside the nested stats block, so their offsets are sums of two offsets;
// through the macro their names would gain a "stats." prefix.
const RecordField kFields[] = {
    GAMUT_FIELD(version, true, nullptr),
    {"sampleX", int32_t(offsetof(GamutParams, stats) + offsetof(SampleStatistics, sampleX)), 4, true},
    {"sampleY", int32_t(offsetof(GamutParams, stats) + offsetof(SampleStatistics, sampleY)), 4, true},
    GAMUT_FIELD(maxChromaLevel, true, &kMaxChromaLevelControl),
    GAMUT_FIELD(videoSystem, true, &kRadioControl),
    GAMUT_FIELD(limitMethod, true, &kRadioControl),
    GAMUT_FIELD(allowPedestal, false, &kCheckOffControl),
    GAMUT_FIELD(wfmEnable, false, &kCheckOnControl),
    GAMUT_FIELD(vsEnable, false, &kCheckOnControl),
    GAMUT_FIELD(zebraEnable, false, nullptr),
    GAMUT_FIELD(gamutWarnEnable, false, nullptr),
    GAMUT_FIELD(sampleEnable, false, &kCheckOffControl),
    SCOPE_VIEW_RECORD_FIELDS(GamutParams),
};
#undef GAMUT_FIELD

// A version-257 record (73 bytes, through splitPos) has no levels and no floating windows.
void FillOlder(uint8_t* bytes, int32_t storedVersion)
{
    // Records of other versions pass through unchanged. The version field itself stays 257 here,
    // since stamping is a separate choice of the upgrade.
    if (storedVersion != kVersion257)
        return;
    GamutParams p;
    std::memcpy(&p, bytes, sizeof p);
    SetLevels(p.view, kDefaultVideoLevels);
    ResetFloatingViews(p.view);
    std::memcpy(bytes, &p, sizeof p);
}

// A new record as the dialog makes it, with the preferences' default levels.
void MakeNew(uint8_t* bytes)
{
    GamutParams p;
    // Zeroes the reserved and spare bytes, which InitParams does not set.
    std::memset(&p, 0, sizeof p);
    InitParams(p);
    // Must follow InitParams, which would otherwise put its placeholder levels over these.
    SetLevels(p.view, kDefaultVideoLevels);
    std::memcpy(bytes, &p, sizeof p);
}

}  // namespace

const RecordLayout kGamutLayout = {kRecordSize, kVersion,  kFields, int32_t(sizeof kFields / sizeof kFields[0]),
                                   nullptr,     0,         MakeNew, FillOlder};

// Touches just these four settings, so a reset keeps the sample position, the enable flags and the
// view.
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
    p.view.splitPos = 0;
    p.view.splitHorizontal = 0;
    ResetFloatingViews(p.view);
    // The dialog's placeholders until it copies the preferences over them.
    p.view.levelsWhite = 0;
    p.view.levelsBlack = 255;
    p.view.levelsBlackIre = 0;
}

int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp)
{
    return UpgradeRecord(mem, h, kGamutLayout, stamp);
}

void RenderHook(GamutParams& p, const PixelMap& src, const PixelMap& dst, bool preview, const GamutAnalysis* analysis)
{
    // A host render neither marks nor gathers anything, so it never touches a dialog's state.
    LimitGamutFrame(src, dst, p, preview ? analysis : nullptr, preview ? &p.stats : nullptr, p.view.levelsWhite,
                    p.view.levelsBlack, p.view.levelsBlackIre);
}

int16_t RenderClip(const HostMemory& mem, MemHandle hParams, const PixelMap& src, const PixelMap& dst)
{
    uint8_t bytes[kRecordSize];
    // On failure the destination has not been written.
    if (!ReadRecordForRender(mem, hParams, kGamutLayout, bytes))
        return 1;
    GamutParams p;
    std::memcpy(&p, bytes, sizeof p);
    RenderHook(p, src, dst, false, nullptr);
    return 0;
}

}  // namespace gamut
