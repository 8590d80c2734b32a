/*
 * Describes the soften record to the shared record code and hands its settings to the engine. The
 * layout at the end joins the field table, the PiPL entries and the functions that make a new
 * record or fill in an older one. ReadStored and UpgradeParams both work from that layout, and
 * RenderHook passes the finished record to SoftenFrame.
 */
#include "filters/soften/SoftenParams.h"

#include "filters/soften/SoftenFrame.h"

namespace soften {

// Softness 0 makes a new record a plain copy of the frame; the other values take effect once it is
// raised.
void SetDefaults(SoftenParams& p)
{
    p.softness = 0;
    p.softnessRange = 1;
    p.channels = 1;
    p.horizontal = 1;
    p.vertical = 1;
}

// The leading :: is needed, since inside this namespace the plain name would find this function
// and hide the shared one.
void InitParams(SoftenParams& p) { ::InitParams(p, SetDefaults); }

void FillOlder(SoftenParams& p, int32_t storedVersion) { FillChannelUpgrade(p, storedVersion, false); }

int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp)
{
    return UpgradeRecord(mem, h, kLayout, stamp);
}

void ReadStored(const uint8_t* stored, int32_t storedSize, uint8_t* record)
{
    ReadAsStored(kLayout, stored, storedSize, record);
}

void RenderHook(const SoftenParams& p, const PixelMap& source, const PixelMap& destination, bool /*preview*/)
{
    // The preview flag is ignored, so preview and final frames are computed alike. Any nonzero
    // direction byte counts as on.
    SoftenFrame(source, destination, p.softness, p.softnessRange, p.channels, p.horizontal != 0, p.vertical != 0);
}

namespace {

constexpr FieldControl kSoftnessControl = {0, 0, 100, 0, 100, 2};       // hundredths
constexpr FieldControl kSoftnessRangeControl = {1, 1, 4, 1, 4, 0};  // the Range list, 1-based

// The offsets follow the struct, but the sizes of 4 and 1 are written by hand and must match the
// members.
const RecordField kFields[] = {
    {"version", 0, 4, true},
    {"softness", int32_t(offsetof(SoftenParams, softness)), 4, true, &kSoftnessControl},
    {"softnessRange", int32_t(offsetof(SoftenParams, softnessRange)), 4, true, &kSoftnessRangeControl},
    COMPACT_VIEW_RECORD_FIELDS(SoftenParams),
    {"channels", int32_t(offsetof(SoftenParams, channels)), 4, true, &kChannelsControl},
    {"horizontal", int32_t(offsetof(SoftenParams, horizontal)), 1, false, &kCheckOnControl},
    {"vertical", int32_t(offsetof(SoftenParams, vertical)), 1, false, &kCheckOnControl},
};

// Record order; the range carries a name but is not offered for adjustment.
const PiplEntry kPipl[] = {
    {"", 4, kParamKindInt32, 0, -1},  // version
    {"", 8, kParamKindBytes, 0, -1},  // reserved 4-11
    {"softness", 4, kParamKindInt32, kParamFlagAdjustable, -1},
    {"", 4, kParamKindInt32, 0, -1},  // reserved 16-19
    {"softness range", 4, kParamKindInt32, 0, -1},
    {"", 4, kParamKindInt32, 0, -1},  // splitPos
    {"", 1, kParamKindBytes, 0, -1},  // splitHorizontal
    {"", 1, kParamKindBytes, 0, -1},  // previewFloating
    COMPACT_VIEW_PIPL_TAIL,
    {"", 4, kParamKindInt32, 0, -1},  // channels
    {"", 1, kParamKindBytes, 0, -1},  // horizontal
    {"", 1, kParamKindBytes, 0, -1},  // vertical
};
// Catches an entry added or lost, but not a wrong size or order.
static_assert(sizeof kPipl / sizeof kPipl[0] == 15, "soften PiPL entries");

}  // namespace

const RecordLayout kLayout = {
    int32_t(sizeof(SoftenParams)), SoftenParams::kVersion, kFields, int32_t(sizeof kFields / sizeof kFields[0]),
    kPipl, int32_t(sizeof kPipl / sizeof kPipl[0]), &MakeNewRecord<SoftenParams, SetDefaults>, &FillOlderBytes<SoftenParams, FillOlder>,
};

}  // namespace soften
