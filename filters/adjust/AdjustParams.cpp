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

#define TW_CHANNEL_FIELDS(member)                                                                   \
    {#member ".pedestal", offsetof(AdjustParams, member) + 0, 4, true},                             \
        {#member ".blackStretch", offsetof(AdjustParams, member) + 4, 4, true},                     \
        {#member ".gamma", offsetof(AdjustParams, member) + 8, 4, true},                            \
        {#member ".gain", offsetof(AdjustParams, member) + 12, 4, true},                            \
        {#member ".kneeLevel", offsetof(AdjustParams, member) + 16, 4, true},                       \
        {#member ".kneeSlope", offsetof(AdjustParams, member) + 20, 4, true}

#define TW_FIELD(member, isSigned) {#member, offsetof(AdjustParams, member), sizeof(AdjustParams::member), isSigned}

const RecordField kFields[] = {
    TW_FIELD(version, true),
    TW_CHANNEL_FIELDS(rgb),
    TW_CHANNEL_FIELDS(red),
    TW_CHANNEL_FIELDS(green),
    TW_CHANNEL_FIELDS(blue),
    TW_CHANNEL_FIELDS(luma),
    TW_CHANNEL_FIELDS(chroma),
    TW_CHANNEL_FIELDS(rMinusY),
    TW_CHANNEL_FIELDS(bMinusY),
    TW_FIELD(saturation, true),
    TW_FIELD(hue, true),
    TW_FIELD(curveTables, false),
    TW_FIELD(satMix, false),
    TW_FIELD(wfmEnable, false),
    TW_FIELD(vsEnable, false),
    TW_FIELD(curveEnable, false),
    TW_FIELD(zebraEnable, false),
    TW_FIELD(gamutWarnEnable, false),
    TW_FIELD(sampleEnable, false),
    {"stats.sampleX", offsetof(AdjustParams, stats) + offsetof(SampleStatistics, sampleX), 4, true},
    {"stats.sampleY", offsetof(AdjustParams, stats) + offsetof(SampleStatistics, sampleY), 4, true},
    TW_FIELD(snapshot, false),
    TW_FIELD(snapSaturation, true),
    TW_FIELD(snapHue, true),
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
