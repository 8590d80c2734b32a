/*
 * Ties the blur's stored record to the shared record code and to the blur itself. kLayout
 * describes the record both as fields and as the host's parameter list, and carries the functions
 * that make a new record and fill in an older one. UpgradeParams changes a clip's handle through
 * it and ReadStored builds a render's copy through it. RenderHook then hands the record's values
 * to GaussianBlurFrame.
 */
#include "filters/blur/BlurParams.h"

#include "filters/blur/GaussianBlur.h"

namespace blur {

void SetDefaults(BlurParams& p)
{
    p.radius = 0;
    p.channels = 1;
    p.horizontal = 1;
    p.vertical = 1;
}

void InitParams(BlurParams& p) { ::InitParams(p, SetDefaults); }

void FillOlder(BlurParams& p, int32_t storedVersion) { FillChannelUpgrade(p, storedVersion, false); }

int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp)
{
    return UpgradeRecord(mem, h, kLayout, stamp);
}

void ReadStored(const uint8_t* stored, int32_t storedSize, uint8_t* record)
{
    ReadAsStored(kLayout, stored, storedSize, record);
}

void RenderHook(const BlurParams& p, const PixelMap& source, const PixelMap& destination, bool /*preview*/)
{
    // The radius goes on in tenths, so 25 means 2.5 pixels, and a non-zero switch byte counts as
    // on. With radius 0 or both switches off the source is copied.
    GaussianBlurFrame(source, destination, p.radius, p.channels, p.horizontal != 0, p.vertical != 0);
}

namespace {

// Radius in tenths of a pixel: the trackbar reaches 200.0, a typed value 1000.0.
constexpr FieldControl kRadiusControl = {0, 0, 2000, 0, 10000, 1};

const RecordField kFields[] = {
    {"version", 0, 4, true},
    {"radius", int32_t(offsetof(BlurParams, radius)), 4, true, &kRadiusControl},
    COMPACT_VIEW_RECORD_FIELDS(BlurParams),
    {"channels", int32_t(offsetof(BlurParams, channels)), 4, true, &kChannelsControl},
    {"horizontal", int32_t(offsetof(BlurParams, horizontal)), 1, false, &kCheckOnControl},
    {"vertical", int32_t(offsetof(BlurParams, vertical)), 1, false, &kCheckOnControl},
};

// Record order; only the radius is offered to the host as an adjustable parameter.
const PiplEntry kPipl[] = {
    {"", 4, kParamKindInt32, 0, -1},                          // version
    {"", 8, kParamKindBytes, 0, -1},                          // reserved 4-11
    {"radius", 4, kParamKindInt32, kParamFlagAdjustable, -1},
    {"", 4, kParamKindInt32, 0, -1},                          // reserved 16-19
    {"", 4, kParamKindInt32, 0, -1},                          // splitPos
    {"", 2, kParamKindBytes, 0, -1},                          // splitHorizontal, previewFloating
    COMPACT_VIEW_PIPL_TAIL,
    {"", 4, kParamKindInt32, 0, -1},                          // channels
    {"", 2, kParamKindBytes, 0, -1},                          // horizontal, vertical
};
// Counts entries, not bytes: eight are written out and COMPACT_VIEW_PIPL_TAIL gives four. The
// sizes must still follow the record, the first four reaching byte 20, where the view fields
// begin.
static_assert(sizeof kPipl / sizeof kPipl[0] == 12, "blur PiPL entries");

}  // namespace

const RecordLayout kLayout = {
    int32_t(sizeof(BlurParams)), BlurParams::kVersion, kFields, int32_t(sizeof kFields / sizeof kFields[0]),
    kPipl, int32_t(sizeof kPipl / sizeof kPipl[0]), &MakeNewRecord<BlurParams, SetDefaults>, &FillOlderBytes<BlurParams, FillOlder>,
};

}  // namespace blur
