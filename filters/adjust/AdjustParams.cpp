#include "filters/adjust/AdjustParams.h"

#include <cstring>

#include "filters/adjust/CurveTables.h"

namespace adjust {
namespace {

constexpr ChannelAdjust kIdentityCurve = {0, 100, 100, 100, 100, 100};

}  // namespace

void SetDefaults(AdjustParams& p)
{
    p.rgb = p.red = p.green = p.blue = p.luma = p.chroma = kIdentityCurve;
    p.saturation = 100;
    p.hue = 0;
}

void InitParams(AdjustParams& p)
{
    p.version = kParamsVersion;
    SetDefaults(p);
    // Sample colour black (bytes 1-3; byte 0 stays as it is), no sample point.
    p.stats.sampleColor[1] = p.stats.sampleColor[2] = p.stats.sampleColor[3] = 0;
    p.stats.sampleX = -1;
    p.stats.sampleY = -1;
    p.stats.spareIre = 0;
    p.wfmEnable = p.vsEnable = p.curveEnable = 1;
    p.zebraEnable = p.gamutWarnEnable = p.sampleEnable = 0;
    p.view.splitPos = 0;
    SetLevels(p.view, kDefaultVideoLevels);
    ResetFloatingViews(p.view);
    BuildCurveTables(p, 255, 0, 0);
    SnapshotAdjustParams(p);
}

// The 36 channel values in snapshot order: rgb and red (bytes 4-51), then green, blue, luma and
// chroma (bytes 56-151), without the reserved word between them.
static void ReadChannelValues(const AdjustParams& p, int32_t out[36])
{
    std::memcpy(out, &p.rgb, 12 * sizeof(int32_t));
    std::memcpy(out + 12, &p.green, 24 * sizeof(int32_t));
}

void SnapshotAdjustParams(AdjustParams& p)
{
    int32_t values[36];
    ReadChannelValues(p, values);
    std::memcpy(p.snapshot, values, sizeof values);
    p.snapSaturation = p.saturation;
    p.snapHue = p.hue;
}

bool CurveValuesChanged(const AdjustParams& p)
{
    if (p.saturation != p.snapSaturation || p.hue != p.snapHue)
        return true;
    int32_t values[36], snap[36];
    ReadChannelValues(p, values);
    std::memcpy(snap, p.snapshot, sizeof snap);
    for (int32_t i = 0; i < 36; ++i)
        if (values[i] != snap[i])
            return true;
    return false;
}

int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp)
{
    return UpgradeRecord(mem, h, kAdjustLayout, stamp);
}

// ---- The record's description ----------------------------------------------------------------

namespace {

// The six channel values as the dialog's slider rows have them: default, slider range, typed
// range, decimals. R-Y and B-Y have no controls.
constexpr FieldControl kChannelControls[6] = {
    {0, -50, 50, -100, 100, 0},   // pedestal, IRE
    {100, 100, 400, 100, 400, 2}, // blackStretch
    {100, 1, 500, 1, 500, 2},     // gamma
    {100, 0, 200, 0, 500, 2},     // gain
    {100, 70, 100, 70, 100, 0},   // kneeLevel, IRE
    {100, 0, 150, 0, 150, 2},     // kneeSlope
};
constexpr FieldControl kSaturationControl = {100, 0, 300, 0, 800, 2};
constexpr FieldControl kHueControl = kKnobAngleControl(0);
constexpr const FieldControl* kNoChannelControls = nullptr;

#define TW_CHANNEL_FIELD(member, part, at, controls)                                                \
    {#member "." #part, int32_t(offsetof(AdjustParams, member) + 4 * (at)), 4, true,                \
     (controls) != nullptr ? &(controls)[at] : nullptr}
#define TW_CHANNEL_FIELDS(member, controls)                                                         \
    TW_CHANNEL_FIELD(member, pedestal, 0, controls), TW_CHANNEL_FIELD(member, blackStretch, 1, controls), \
        TW_CHANNEL_FIELD(member, gamma, 2, controls), TW_CHANNEL_FIELD(member, gain, 3, controls),        \
        TW_CHANNEL_FIELD(member, kneeLevel, 4, controls), TW_CHANNEL_FIELD(member, kneeSlope, 5, controls)

#define TW_FIELD(member, isSigned, control)                                                          \
    {#member, int32_t(offsetof(AdjustParams, member)), int32_t(sizeof(AdjustParams::member)), isSigned, control}

const RecordField kFields[] = {
    TW_FIELD(version, true, nullptr),
    TW_CHANNEL_FIELDS(rgb, kChannelControls),
    TW_CHANNEL_FIELDS(red, kChannelControls),
    TW_CHANNEL_FIELDS(green, kChannelControls),
    TW_CHANNEL_FIELDS(blue, kChannelControls),
    TW_CHANNEL_FIELDS(luma, kChannelControls),
    TW_CHANNEL_FIELDS(chroma, kChannelControls),
    TW_CHANNEL_FIELDS(rMinusY, kNoChannelControls),
    TW_CHANNEL_FIELDS(bMinusY, kNoChannelControls),
    TW_FIELD(saturation, true, &kSaturationControl),
    TW_FIELD(hue, true, &kHueControl),
    TW_FIELD(curveTables, false, nullptr),
    TW_FIELD(satMix, false, nullptr),
    TW_FIELD(wfmEnable, false, &kCheckOnControl),
    TW_FIELD(vsEnable, false, &kCheckOnControl),
    TW_FIELD(curveEnable, false, &kCheckOnControl),
    TW_FIELD(zebraEnable, false, nullptr),
    TW_FIELD(gamutWarnEnable, false, nullptr),
    TW_FIELD(sampleEnable, false, &kCheckOffControl),
    {"stats.sampleX", int32_t(offsetof(AdjustParams, stats) + offsetof(SampleStatistics, sampleX)), 4, true},
    {"stats.sampleY", int32_t(offsetof(AdjustParams, stats) + offsetof(SampleStatistics, sampleY)), 4, true},
    TW_FIELD(snapshot, false, nullptr),
    TW_FIELD(snapSaturation, true, nullptr),
    TW_FIELD(snapHue, true, nullptr),
    SCOPE_VIEW_RECORD_FIELDS(AdjustParams),
};

// The host's "aPAR" entries, in record order; their sizes add up to the record size.
#define TW_CHANNEL_PIPL(prefix)                                                                     \
    {prefix " ped", 4, kParamKindInt32, kParamFlagAdjustable, -1},                                  \
        {prefix " stretch", 4, kParamKindInt32, kParamFlagAdjustable, -1},                          \
        {prefix " gamma", 4, kParamKindInt32, kParamFlagAdjustable, -1},                            \
        {prefix " gain", 4, kParamKindInt32, kParamFlagAdjustable, -1},                             \
        {prefix " knee level", 4, kParamKindInt32, kParamFlagAdjustable, -1},                       \
        {prefix " knee slope", 4, kParamKindInt32, kParamFlagAdjustable, -1}
#define TW_PIPL_INT(name) {name, 4, kParamKindInt32, 0, -1}
#define TW_PIPL_BYTES(name, size) {name, size, kParamKindBytes, 0, -1}

const PiplEntry kPipl[] = {
    TW_PIPL_INT(""),  // version
    TW_CHANNEL_PIPL("RGB"),
    TW_CHANNEL_PIPL("R"),
    TW_PIPL_INT(""),  // reserved word at 52
    TW_CHANNEL_PIPL("G"),
    TW_CHANNEL_PIPL("B"),
    TW_CHANNEL_PIPL("Y"),
    TW_CHANNEL_PIPL("C"),
    TW_CHANNEL_PIPL("R-Y"),
    TW_CHANNEL_PIPL("B-Y"),
    {"Saturation", 4, kParamKindInt32, kParamFlagAdjustable, -1},
    {"Hue", 4, kParamKindInt32, kParamFlagAdjustable, -1},
    TW_PIPL_BYTES("", 3072),  // curve tables
    TW_PIPL_BYTES("", 1024),  // saturation mix
    TW_PIPL_BYTES("WFM Enable", 1),
    TW_PIPL_BYTES("VS Enable", 1),
    TW_PIPL_INT(""),  // reserved bytes at 4306
    TW_PIPL_BYTES("Curve Enable", 1),
    TW_PIPL_BYTES("Zebra Enable", 1),
    TW_PIPL_BYTES("Gamut Warn Enable", 1),
    TW_PIPL_BYTES("Sample Enable", 1),
    TW_PIPL_INT(""),  // reserved bytes at 4314
    // SampleStatistics: five colour slots, five IRE bytes, sampleX, sampleY, sampleOutOfGamut.
    TW_PIPL_INT(""), TW_PIPL_INT(""), TW_PIPL_INT(""), TW_PIPL_INT(""), TW_PIPL_INT(""),
    TW_PIPL_BYTES("", 1), TW_PIPL_BYTES("", 1), TW_PIPL_BYTES("", 1), TW_PIPL_BYTES("", 1), TW_PIPL_BYTES("", 1),
    TW_PIPL_INT(""), TW_PIPL_INT(""),
    TW_PIPL_BYTES("", 1),
    TW_PIPL_BYTES("", 192),  // snapshot
    // snapSaturation, snapHue, splitPos and the three levels, as raw bytes.
    TW_PIPL_BYTES("", 4), TW_PIPL_BYTES("", 4), TW_PIPL_BYTES("", 4),
    TW_PIPL_BYTES("", 4), TW_PIPL_BYTES("", 4), TW_PIPL_BYTES("", 4),
    // The rectangles hold left, top, right, bottom; the host's names read t, l, b, r.
    TW_PIPL_INT("preview.t"), TW_PIPL_INT("preview.l"), TW_PIPL_INT("preview.b"), TW_PIPL_INT("preview.r"),
    TW_PIPL_INT("wfm.t"), TW_PIPL_INT("wfm.l"), TW_PIPL_INT("wfm.b"), TW_PIPL_INT("wfm.r"),
    TW_PIPL_INT("vs.t"), TW_PIPL_INT("vs.l"), TW_PIPL_INT("vs.b"), TW_PIPL_INT("vs.r"),
    // previewFloating, wfmFloating, vsFloating, chromaDisplay, splitHorizontal, peakIndicators.
    TW_PIPL_BYTES("", 1), TW_PIPL_BYTES("", 1), TW_PIPL_BYTES("", 1),
    TW_PIPL_BYTES("", 1), TW_PIPL_BYTES("", 1), TW_PIPL_BYTES("", 1),
};
static_assert(sizeof(kPipl) / sizeof(kPipl[0]) == 100, "the host's list has 100 entries");

void MakeNewRecord(uint8_t* record)
{
    AdjustParams p;
    std::memset(&p, 0, sizeof p);
    InitParams(p);
    std::memcpy(record, &p, sizeof p);
}

// Version 260 and below had no levels, 261 and below no floating windows, chroma envelope or
// peak bars (the split direction is left as stored). Comparisons are signed.
void FillOlder(uint8_t* record, int32_t storedVersion)
{
    ScopeViewFields v;
    std::memcpy(&v, record + offsetof(AdjustParams, view), sizeof v);
    if (storedVersion <= 260)
        SetLevels(v, kDefaultVideoLevels);
    if (storedVersion <= 261)
        ResetFloatingViews(v);
    std::memcpy(record + offsetof(AdjustParams, view), &v, sizeof v);
}

}  // namespace

const RecordLayout kAdjustLayout = {
    kParamsSize,
    kParamsVersion,
    kFields,
    int32_t(sizeof(kFields) / sizeof(kFields[0])),
    kPipl,
    int32_t(sizeof(kPipl) / sizeof(kPipl[0])),
    MakeNewRecord,
    FillOlder,
};

}  // namespace adjust
