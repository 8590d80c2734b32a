/*
 * Connects the sharpen record to the shared record code and to the engine. kLayout gathers the
 * record's size, version, field table, host parameter list and the callbacks that make a new
 * record or fill an older one. UpgradeParams and ReadStored both hand it on, so they work from one
 * description, and RenderHook unpacks a record into the arguments of SharpenFrame.
 */
#include "filters/sharpen/SharpenParams.h"

#include "filters/sharpen/SharpenFrame.h"

namespace sharpen {

// Sharpness 100 makes SharpenFrame copy the source, so a new record leaves the picture unchanged.
// The version and view fields are not touched here.
void SetDefaults(SharpenParams& p)
{
    p.sharpness = 100;
    p.threshold = 0;
    p.channels = 1;
    p.horizontal = 1;
    p.vertical = 1;
}

// The leading :: selects the shared InitParams outside this namespace, which receives SetDefaults
// as a callback.
void InitParams(SharpenParams& p) { ::InitParams(p, SetDefaults); }

// The sharpen filter keeps the split direction of an older record.
void FillOlder(SharpenParams& p, int32_t storedVersion) { FillChannelUpgrade(p, storedVersion, true); }

int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp)
{
    return UpgradeRecord(mem, h, kLayout, stamp);
}

void ReadStored(const uint8_t* stored, int32_t storedSize, uint8_t* record)
{
    ReadAsStored(kLayout, stored, storedSize, record);
}

void RenderHook(const SharpenParams& p, const PixelMap& source, const PixelMap& destination, bool /*preview*/)
{
    SharpenFrame(source, destination, p.sharpness, p.threshold, p.channels, p.horizontal != 0, p.vertical != 0);
}

namespace {

// The slider covers 100..300, while typed values span 0..1000, well inside kMixVectorLimit. Below
// 100 the mix moves toward the blur: 50 with source 120 and blurred 100 gives 110.
constexpr FieldControl kSharpnessControl = {100, 100, 300, 0, 1000, 2};  // hundredths
constexpr FieldControl kThresholdControl = kPercentControl(0);

const RecordField kFields[] = {
    {"version", 0, 4, true},
    {"sharpness", int32_t(offsetof(SharpenParams, sharpness)), 4, true, &kSharpnessControl},
    {"threshold", int32_t(offsetof(SharpenParams, threshold)), 4, true, &kThresholdControl},
    COMPACT_VIEW_RECORD_FIELDS(SharpenParams),
    {"channels", int32_t(offsetof(SharpenParams, channels)), 4, true, &kChannelsControl},
    {"horizontal", int32_t(offsetof(SharpenParams, horizontal)), 1, false, &kCheckOnControl},
    {"vertical", int32_t(offsetof(SharpenParams, vertical)), 1, false, &kCheckOnControl},
};

// Record order; the two values the host may adjust have their own kind.
const PiplEntry kPipl[] = {
    {"", 4, kParamKindInt32, 0, -1},  // version
    {"", 4, kParamKindInt32, 0, -1},  // reserved 4-7
    {"", 4, kParamKindInt32, 0, -1},  // reserved 8-11
    {"Sharpness", 4, kParamKindInt32Alt, kParamFlagAdjustable, -1},
    {"", 4, kParamKindInt32, 0, -1},  // reserved 16-19
    {"Threshold", 4, kParamKindInt32Alt, kParamFlagAdjustable, -1},
    {"", 4, kParamKindInt32, 0, -1},  // splitPos
    {"", 1, kParamKindBytes, 0, -1},  // splitHorizontal
    {"", 1, kParamKindBytes, 0, -1},  // previewFloating
    COMPACT_VIEW_PIPL_TAIL,
    {"", 4, kParamKindInt32, 0, -1},  // channels
    {"", 1, kParamKindBytes, 0, -1},  // horizontal
    {"", 1, kParamKindBytes, 0, -1},  // vertical
};
// Twelve entries are written out and the view macro adds four; the check catches a changed count,
// but not a wrong size or order.
static_assert(sizeof kPipl / sizeof kPipl[0] == 16, "sharpen PiPL entries");

}  // namespace

const RecordLayout kLayout = {
    int32_t(sizeof(SharpenParams)), SharpenParams::kVersion, kFields, int32_t(sizeof kFields / sizeof kFields[0]),
    kPipl, int32_t(sizeof kPipl / sizeof kPipl[0]), &MakeNewRecord<SharpenParams, SetDefaults>, &FillOlderBytes<SharpenParams, FillOlder>,
};

}  // namespace sharpen
