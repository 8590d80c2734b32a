/*
 * Defines how a bandwidth record gets its values and how generic record code sees it. The layout
 * at the end ties together the record's size and version, a table of named fields with their
 * dialog ranges, the host's list of entries, and two callbacks, one that makes a new record and
 * one that completes an older one. Reading and upgrading both hand that layout to shared routines,
 * so a change to the struct has to be carried into the tables here as well.
 */
#include "filters/bandwidth/BandwidthParams.h"

#include <cstring>

#include "filters/bandwidth/BandwidthTables.h"
#include "filters/compact/CompactFields.h"

namespace bandwidth {

void SetDefaults(BandwidthParams& p)
{
    // The limits set next are fallbacks: ApplyPreset replaces them only where the preset table has
    // a nonzero entry, so 5000 and 1500 survive if the lookup fails.
    p.sampleRate = kDefaultSampleRate;
    p.lumaBW = 5000;
    p.chromaBW = 1500;
    p.presetTarget = 4;
    ApplyPreset(p, p.presetTarget);  // "BetaSP (UVW)": 4000 and 1000 kHz
    p.lumaOn = 1;
    p.chromaOn = 1;
}

// The choice counts from 1 and the table from 0, so preset 4 reads entry 3. Each limit is looked
// up and replaced on its own, so a preset may set one and leave the other as it was. The value is
// looked at only after a successful lookup, so a failed one cannot carry the luma figure over into
// chroma.
void ApplyPreset(BandwidthParams& p, int32_t presetTarget)
{
    int32_t value = 0;
    if (LookupTableValue(kPresetCode, kPresetLumaId, presetTarget - 1, value) && value != 0)
        p.lumaBW = value;
    if (LookupTableValue(kPresetCode, kPresetChromaId, presetTarget - 1, value) && value != 0)
        p.chromaBW = value;
}

void ReadStoredRecord(const uint8_t* stored, int32_t storedSize, uint8_t* record)
{
    ReadAsStored(kBandwidthLayout, stored, storedSize, record);
}

int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp)
{
    return UpgradeRecord(mem, h, kBandwidthLayout, stamp);
}

namespace {

void MakeNewRecord(uint8_t* record)
{
    BandwidthParams p;
    // Clears the reserved fields and both kernels, which no later step here sets; the kernels stay
    // zero until something designs them.
    std::memset(&p, 0, sizeof p);
    p.version = kVersion;
    InitViewFields(p.splitPos, p.splitHorizontal, p.previewFloating, p.previewRect);
    // Touches only the filter's own settings, so it leaves the version and the view fields set
    // above alone.
    SetDefaults(p);
    SetLevels(p, kDefaultVideoLevels);
    std::memcpy(record, &p, sizeof p);
}

// A 0x100 record did not keep its view fields: levels, preview rectangle and floating flag.
void FillOlder(uint8_t* record, int32_t storedVersion)
{
    // Only version 0x100 exactly is completed; a record of any other version passes through
    // unchanged.
    if (storedVersion != kVersionWithoutLevels)
        return;
    BandwidthParams p;
    std::memcpy(&p, record, sizeof p);
    SetLevels(p, kDefaultVideoLevels);
    // A left edge of -1 alone marks the rectangle as unset, so the other three edges keep their
    // stored values. The split position is not reset either.
    p.previewRect.left = -1;
    p.previewFloating = 0;
    std::memcpy(record, &p, sizeof p);
}

// Limits in kHz shown as MHz; the luma trackbar starts at 2.000 MHz, a typed value at 0.500.
constexpr FieldControl kLumaBWControl = {4000, 2000, 5750, 500, 5750, 3};
// In order: the default, the trackbar's range, the range for typed values, and the decimals shown,
// so 1000 kHz reads as 1.000 MHz. Both chroma ranges are the same.
constexpr FieldControl kChromaBWControl = {1000, 300, 3000, 300, 3000, 3};
// The Sample Rate list's values in Hz, and the 1-based Preset Target list.
constexpr FieldControl kSampleRateControl = {13500000, 12272700, 18000000, 12272700, 18000000, 0};
// The default of 4 must agree with the preset that SetDefaults applies.
constexpr FieldControl kPresetTargetControl = {4, 1, 11, 1, 11, 0};

// Name, offset and size all come from the one member name, so they follow the struct when a member
// moves or changes type; only the sign and the control are given by hand.
#define BW_FIELD(name, isSigned, control) \
    {#name, int32_t(offsetof(BandwidthParams, name)), int32_t(sizeof(BandwidthParams::name)), isSigned, control}

// The taps and divisor rows lie inside the bytes of the whole-kernel rows, so the same bytes are
// described twice. The reserved fields have no row here, though the host's list below must cover
// them to keep its offsets right.
const RecordField kFields[] = {
    BW_FIELD(version, true, nullptr),
    BW_FIELD(lumaBW, true, &kLumaBWControl),
    BW_FIELD(chromaBW, true, &kChromaBWControl),
    BW_FIELD(sampleRate, true, &kSampleRateControl),
    BW_FIELD(presetTarget, true, &kPresetTargetControl),
    BW_FIELD(lumaKernel, false, nullptr),
    BW_FIELD(chromaKernel, false, nullptr),
    {"lumaKernel.taps", int32_t(offsetof(BandwidthParams, lumaKernel.taps)), 4, true},
    {"lumaKernel.divisor", int32_t(offsetof(BandwidthParams, lumaKernel.divisor)), 4, true},
    {"chromaKernel.taps", int32_t(offsetof(BandwidthParams, chromaKernel.taps)), 4, true},
    {"chromaKernel.divisor", int32_t(offsetof(BandwidthParams, chromaKernel.divisor)), 4, true},
    BW_FIELD(splitPos, true, nullptr),
    BW_FIELD(lumaOn, false, &kCheckOnControl),
    BW_FIELD(chromaOn, false, &kCheckOnControl),
    BW_FIELD(splitHorizontal, false, nullptr),
    BW_FIELD(previewFloating, false, nullptr),
    {"previewRect.left", int32_t(offsetof(BandwidthParams, previewRect.left)), 4, true},
    {"previewRect.top", int32_t(offsetof(BandwidthParams, previewRect.top)), 4, true},
    {"previewRect.right", int32_t(offsetof(BandwidthParams, previewRect.right)), 4, true},
    {"previewRect.bottom", int32_t(offsetof(BandwidthParams, previewRect.bottom)), 4, true},
    BW_FIELD(levelsWhite, true, nullptr),
    BW_FIELD(levelsBlack, true, nullptr),
    BW_FIELD(levelsBlackIre, true, nullptr),
};

#undef BW_FIELD

// The host's view of the record, in byte order: 19 entries, 284 bytes.
const PiplEntry kPipl[] = {
    {"", 4, kParamKindInt32, 0, -1},                              // version
    {"", 4, kParamKindInt32, 0, -1},                              // reserved 4-7
    {"Luma BW", 4, kParamKindInt32, kParamFlagAdjustable, -1},    // lumaBW
    {"", 4, kParamKindInt32, 0, -1},                              // reserved 12-15
    {"Chroma BW", 4, kParamKindInt32, kParamFlagAdjustable, -1},  // chromaBW
    {"", 4, kParamKindInt32, 0, -1},                              // reserved 20-23
    {"", 4, kParamKindInt32, 0, -1},                              // sampleRate
    {"", 4, kParamKindInt32, 0, -1},                              // presetTarget
    {"", 108, kParamKindBytes, 0, -1},                            // lumaKernel
    {"", 108, kParamKindBytes, 0, -1},                            // chromaKernel
    {"", 4, kParamKindInt32, 0, -1},                              // splitPos
    {"", 1, kParamKindBytes, 0, -1},                              // lumaOn
    {"", 1, kParamKindBytes, 0, -1},                              // chromaOn
    {"", 1, kParamKindBytes, 0, -1},                              // splitHorizontal
    {"", 1, kParamKindBytes, 0, -1},                              // previewFloating
    COMPACT_VIEW_PIPL_TAIL,                                       // previewRect, levels
};

}  // namespace

// Filled by position, with the table lengths computed so that added rows are counted. The host
// entries must add up to the record size: those before the shared tail cover 256 bytes (eight of
// 4, two of 108, one of 4, four of 1), and the tail covers the last 28.
const RecordLayout kBandwidthLayout = {
    kRecordSize, kVersion, kFields, int32_t(sizeof kFields / sizeof kFields[0]), kPipl,
    int32_t(sizeof kPipl / sizeof kPipl[0]), MakeNewRecord, FillOlder,
};

}  // namespace bandwidth
