#include "filters/adjust/AdjustParams.h"

#include <cstring>
#include <initializer_list>

#include "filters/adjust/CurveTables.h"

namespace adjust {
namespace {

constexpr ChannelAdjust kIdentityCurve = {0, 100, 100, 100, 100, 100};

// Writes `value` at `offset` of the block when it lies wholly inside the first `size` bytes.
template <typename T>
void PutIfInside(char* block, int32_t size, size_t offset, T value)
{
    if (int64_t(offset) + int64_t(sizeof(T)) <= size)
        std::memcpy(block + offset, &value, sizeof(T));
}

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
    p.splitPos = 0;
    p.levelsWhite = 255;
    p.levelsBlack = 0;
    p.levelsBlackIre = 0;
    p.previewRect.left = p.wfmRect.left = p.vsRect.left = -1;
    p.previewFloating = p.wfmFloating = p.vsFloating = p.chromaDisplay = p.peakIndicators = 0;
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
    if (h == nullptr || *h == nullptr)
        return 0;
    const int32_t storedSize = mem.getHandleSize(h);
    if (storedSize < int32_t(sizeof(int32_t)))
        return storedSize < 0 ? 0 : storedSize;
    int32_t stored = 0;
    std::memcpy(&stored, *h, sizeof stored);

    // The block may move; the size read back says how much of it there really is (a failed
    // resize leaves the old size, and nothing is filled past it).
    int32_t size = ResizeHandle(mem, h, kParamsSize);
    if (size > kParamsSize)
        size = kParamsSize;
    char* block = *h;
    if (block == nullptr)
        return 0;

    if (stored <= 260) {
        PutIfInside(block, size, offsetof(AdjustParams, levelsWhite), int32_t(255));
        PutIfInside(block, size, offsetof(AdjustParams, levelsBlack), int32_t(0));
        PutIfInside(block, size, offsetof(AdjustParams, levelsBlackIre), int32_t(0));
    }
    if (stored <= 261) {
        PutIfInside(block, size, offsetof(AdjustParams, previewRect), int32_t(-1));
        PutIfInside(block, size, offsetof(AdjustParams, wfmRect), int32_t(-1));
        PutIfInside(block, size, offsetof(AdjustParams, vsRect), int32_t(-1));
        for (size_t at : {offsetof(AdjustParams, previewFloating), offsetof(AdjustParams, wfmFloating),
                          offsetof(AdjustParams, vsFloating), offsetof(AdjustParams, chromaDisplay),
                          offsetof(AdjustParams, peakIndicators)})
            PutIfInside(block, size, at, uint8_t(0));
    }
    if (stamp)
        PutIfInside(block, size, offsetof(AdjustParams, version), kParamsVersion);
    return size;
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

#define TW_RECT_FIELDS(member)                                                                      \
    {#member ".left", offsetof(AdjustParams, member) + 0, 4, true},                                 \
        {#member ".top", offsetof(AdjustParams, member) + 4, 4, true},                              \
        {#member ".right", offsetof(AdjustParams, member) + 8, 4, true},                            \
        {#member ".bottom", offsetof(AdjustParams, member) + 12, 4, true}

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
    TW_FIELD(splitPos, true),
    TW_FIELD(levelsWhite, true),
    TW_FIELD(levelsBlack, true),
    TW_FIELD(levelsBlackIre, true),
    TW_RECT_FIELDS(previewRect),
    TW_RECT_FIELDS(wfmRect),
    TW_RECT_FIELDS(vsRect),
    TW_FIELD(previewFloating, false),
    TW_FIELD(wfmFloating, false),
    TW_FIELD(vsFloating, false),
    TW_FIELD(chromaDisplay, false),
    TW_FIELD(splitHorizontal, false),
    TW_FIELD(peakIndicators, false),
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

}  // namespace

const RecordLayout kAdjustLayout = {
    kParamsSize,
    kParamsVersion,
    kFields,
    int32_t(sizeof(kFields) / sizeof(kFields[0])),
    kPipl,
    int32_t(sizeof(kPipl) / sizeof(kPipl[0])),
    MakeNewRecord,
};

}  // namespace adjust
