/*
 * Describes the dropout record in tables and joins them, with the steps for new and older records,
 * into one layout. Upgrading and reading a stored record go through that layout. Rendering
 * bypasses it: it copies the record and passes the two sensitivities to DropoutFrame.
 */
#include "filters/dropout/DropoutRecord.h"

#include <cstring>

#include "filters/dropout/DropoutRepair.h"

namespace {

// These numbers match the ones SetDefaults writes, so change both places together.
constexpr FieldControl kWhiteSensControl = kPercentControl(95);
constexpr FieldControl kBlackSensControl = kPercentControl(8);

const RecordField kFields[] = {
    {"version", int32_t(offsetof(DropoutParams, version)), 4, true},
    {"whiteSens", int32_t(offsetof(DropoutParams, whiteSens)), 4, true, &kWhiteSensControl},
    {"blackSens", int32_t(offsetof(DropoutParams, blackSens)), 4, true, &kBlackSensControl},
    COMPACT_VIEW_RECORD_FIELDS(DropoutParams),
};

// The entries follow the record's bytes without gaps, which is why the reserved ones are listed.
// The sizes put whiteSens at 8, blackSens at 16, splitPos at 24, the two flags at 28 and 29 and
// the tail at 30; dropping an entry would shift all that follow.
const PiplEntry kPipl[] = {
    {"", 4, kParamKindInt32, 0, -1},                           // version
    {"", 4, kParamKindInt32, 0, -1},                           // reserved 4-7
    {"W Sens", 4, kParamKindInt32, kParamFlagAdjustable, -1},  // whiteSens
    {"", 4, kParamKindInt32, 0, -1},                           // reserved 12-15
    {"B Sens", 4, kParamKindInt32, kParamFlagAdjustable, -1},  // blackSens
    {"", 4, kParamKindInt32, 0, -1},                           // reserved 20-23
    {"", 4, kParamKindInt32, 0, -1},                           // splitPos
    {"", 1, kParamKindBytes, 0, -1},                           // splitHorizontal
    {"", 1, kParamKindBytes, 0, -1},                           // previewFloating
    COMPACT_VIEW_PIPL_TAIL,                                    // previewRect, the three levels
};

// A 0x100 record (same layout) did not keep its view fields.
void FillOlder(DropoutParams& p, int32_t storedVersion)
{
    // Records of other versions pass through this step unchanged.
    if (storedVersion == DropoutParams::kOldVersion)
        UpgradeViewFields(p.view);
}

}  // namespace

const RecordLayout kDropoutLayout = {
    int32_t(sizeof(DropoutParams)),
    DropoutParams::kVersion,
    kFields,
    int32_t(sizeof kFields / sizeof kFields[0]),
    kPipl,
    int32_t(sizeof kPipl / sizeof kPipl[0]),
    &MakeNewRecord<DropoutParams, dropout::SetDefaults>,
    &FillOlderBytes<DropoutParams, FillOlder>,
};

namespace dropout {

void SetDefaults(DropoutParams& p)
{
    p.whiteSens = 95;
    p.blackSens = 8;
}

// The leading colons pick the shared helper instead of this function.
void InitParams(DropoutParams& p) { ::InitParams(p, SetDefaults); }

int32_t UpgradeParams(const HostMemory& mem, MemHandle params, bool stamp)
{
    return UpgradeRecord(mem, params, kDropoutLayout, stamp);
}

void ReadStored(const uint8_t* stored, int32_t storedSize, uint8_t* record)
{
    ReadAsStored(kDropoutLayout, stored, storedSize, record);
}

void RenderHook(const uint8_t* record, const PixelMap& source, const PixelMap& destination, bool preview)
{
    // The bytes are copied into a typed object because the record pointer need not be aligned for
    // it.
    DropoutParams p;
    std::memcpy(&p, record, sizeof p);
    // The preview flag does not enter here, so a preview and a final render treat the same input
    // alike.
    DropoutFrame(source, destination, p.whiteSens, p.blackSens);
}

}  // namespace dropout
