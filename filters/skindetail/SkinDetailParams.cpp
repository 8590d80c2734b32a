/*
 * Describes, creates and upgrades the filter's settings record, and renders from it.
 * kSkinDetailLayout joins the field table with MakeNew and FillOlder, and both UpgradeParams and
 * RenderClip hand it to the shared record code. For a host render, RenderClip reads the record
 * into a local copy, passes it through RenderHook to SkinDetailFrame, then clears one flag in the
 * stored block.
 */
#include "filters/skindetail/SkinDetailParams.h"

#include <cstring>

#include "filters/skindetail/SkinDetailFrame.h"

namespace skindetail {
namespace {

// The sliders; the typed entries keep the lower threshold below the upper one, so each typed
// range here is the widest the other threshold allows.
constexpr FieldControl kWidthControl = {40, 0, 359, 0, 359, 0};  // degrees
// Typed values stop at 119 because the upper threshold reaches 120 at most and must stay above
// this one.
constexpr FieldControl kLowerSatControl = {10, 0, 120, 0, 119, 0};
constexpr FieldControl kUpperSatControl = {70, 1, 120, 1, 120, 0};
constexpr FieldControl kDetailControl = kPercentControl(50);
constexpr FieldControl kCenterAngleControl = kKnobAngleControl(-1230);

// Name, offset and size all come from the struct member, so a row cannot drift from the record
// when a field moves or changes type.
#define SKIN_FIELD(name, isSigned, control) \
    {#name, int32_t(offsetof(SkinDetailParams, name)), int32_t(sizeof(SkinDetailParams::name)), isSigned, control}

const RecordField kFields[] = {
    SKIN_FIELD(version, true, nullptr),
    SKIN_FIELD(width, true, &kWidthControl),
    SKIN_FIELD(lowerSatThreshold, true, &kLowerSatControl),
    SKIN_FIELD(upperSatThreshold, true, &kUpperSatControl),
    SKIN_FIELD(spare, true, nullptr),
    SKIN_FIELD(detail, true, &kDetailControl),
    {"sampleX", int32_t(offsetof(SkinDetailParams, stats) + offsetof(SampleStatistics, sampleX)), 4, true},
    {"sampleY", int32_t(offsetof(SkinDetailParams, stats) + offsetof(SampleStatistics, sampleY)), 4, true},
    SKIN_FIELD(wfmEnable, false, &kCheckOnControl),
    SKIN_FIELD(vsEnable, false, &kCheckOnControl),
    SKIN_FIELD(previewSelection, false, &kCheckOffControl),
    SKIN_FIELD(sampleEnable, false, &kCheckOffControl),
    SKIN_FIELD(centerAngle, true, &kCenterAngleControl),
    SCOPE_VIEW_RECORD_FIELDS(SkinDetailParams),
    SKIN_FIELD(invertSelection, false, &kCheckOffControl),
};
#undef SKIN_FIELD

// Version 257 (82 bytes, through splitPos) has no levels; 257 and 258 (94 bytes, through
// levelsBlackIre) have no floating windows and no inverted selection.
void FillOlder(uint8_t* bytes, int32_t storedVersion)
{
    if (storedVersion != kVersion257 && storedVersion != kVersion258)
        return;
    // The copy spans the full 149 bytes even for an 82-byte version 257 record, so the caller's
    // buffer must have kRecordSize bytes.
    SkinDetailParams p;
    std::memcpy(&p, bytes, sizeof p);
    // Version 258 already stores levels, and these must survive the upgrade.
    if (storedVersion == kVersion257)
        SetLevels(p.view, kDefaultVideoLevels);
    ResetFloatingViews(p.view);
    p.invertSelection = 0;
    std::memcpy(bytes, &p, sizeof p);
}

// A new record as the dialog makes it, with the preferences' default levels.
void MakeNew(uint8_t* bytes)
{
    SkinDetailParams p;
    // InitParams leaves the reserved fields unset, so without this they would hold stack garbage.
    std::memset(&p, 0, sizeof p);
    InitParams(p);
    SetLevels(p.view, kDefaultVideoLevels);
    std::memcpy(bytes, &p, sizeof p);
}

}  // namespace

const RecordLayout kSkinDetailLayout = {kRecordSize, kVersion,  kFields, int32_t(sizeof kFields / sizeof kFields[0]),
                                        nullptr,     0,         MakeNew, FillOlder};

// The numbers repeat the defaults in the control constants above; change both together. Version,
// statistics, check flags and view fields are left as they are.
void SetDefaults(SkinDetailParams& p)
{
    p.width = 40;
    p.lowerSatThreshold = 10;
    p.upperSatThreshold = 70;
    p.spare = 0;
    p.detail = 50;
    // The stored angle is negated tenths: -1230 puts the hue window's centre at 123 degrees.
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
    p.view.splitPos = 0;
    ResetFloatingViews(p.view);
}

int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp)
{
    return UpgradeRecord(mem, h, kSkinDetailLayout, stamp);
}

void RenderHook(SkinDetailParams& p, const PixelMap& src, const PixelMap& dst, bool preview)
{
    if (!preview) {
        p.previewSelection = 0;
        // The null statistics pointer selects the render form, which returns before it uses the
        // level arguments.
        SkinDetailFrame(src, dst, p, nullptr, p.view.levelsWhite, p.view.levelsBlack, p.view.levelsBlackIre);
    } else {
        SkinDetailFrame(src, dst, p, &p.stats, p.view.levelsWhite, p.view.levelsBlack, p.view.levelsBlackIre);
    }
}

int16_t RenderClip(const HostMemory& mem, MemHandle hParams, const PixelMap& src, const PixelMap& dst)
{
    uint8_t bytes[kRecordSize];
    if (!ReadRecordForRender(mem, hParams, kSkinDetailLayout, bytes))
        return 1;
    SkinDetailParams p;
    std::memcpy(&p, bytes, sizeof p);
    // RenderHook clears previewSelection in this local copy only, hence the separate write to the
    // stored block below.
    RenderHook(p, src, dst, false);
    // The flag never outlives a host render: cleared in the stored record where the block has it.
    const size_t at = offsetof(SkinDetailParams, previewSelection);
    // The flag sits at offset 68, so the block needs at least 69 bytes: an 82-byte version 257
    // record qualifies, a 68-byte block is left untouched.
    if (*hParams != nullptr && mem.getHandleSize(hParams) > int32_t(at))
        (*hParams)[at] = 0;
    return 0;
}

}  // namespace skindetail
