/*
 * Describes the noise reduction record to the shared record code and carries its values into the
 * filter. The layout ties the field table, the property list and the new-record maker together, so
 * the shared routines can work from it. At render time ReadStored yields a full-size record, and
 * RenderFrame takes the two sensitivities from it.
 */
#include "filters/noise/NoiseRecord.h"

#include <cstring>

#include "filters/noise/NeighbourFrames.h"
#include "filters/noise/NoiseReduction.h"

namespace {

// The arguments match the values that SetDefaults writes; change them together.
constexpr FieldControl kLevelSensControl = kPercentControl(30);
constexpr FieldControl kEdgeSensControl = kPercentControl(90);

// Offsets come from the packed struct, and the layout computes the entry count with sizeof, so an
// added entry needs no count edited.
const RecordField kFields[] = {
    {"version", int32_t(offsetof(NoiseReductionParams, version)), 4, true},
    {"levelSens", int32_t(offsetof(NoiseReductionParams, levelSens)), 4, true, &kLevelSensControl},
    {"edgeSens", int32_t(offsetof(NoiseReductionParams, edgeSens)), 4, true, &kEdgeSensControl},
    COMPACT_VIEW_RECORD_FIELDS(NoiseReductionParams),
};

// The first seven entries carry their 0-based position as property id, the last five id 5.
const PiplEntry kPipl[] = {
    {"", 4, kParamKindInt32, 0, -1},                               // version
    {"", 4, kParamKindInt32, 0, -1},                               // reserved 4-7
    {"Level Sens", 4, kParamKindInt32, kParamFlagAdjustable, -1},  // levelSens
    {"", 4, kParamKindInt32, 0, -1},                               // reserved 12-15
    {"Edge Sens", 4, kParamKindInt32, kParamFlagAdjustable, -1},   // edgeSens
    {"", 4, kParamKindInt32, 0, -1},                               // reserved 20-23
    {"", 4, kParamKindInt32, 0, -1},                               // splitPos
    {"", 2, kParamKindBytes, 0, 5},                                // splitHorizontal, previewFloating
    {"", 16, kParamKindBytes, 0, 5},                               // previewRect
    {"", 4, kParamKindInt32, 0, 5},                                // levelsWhite
    {"", 4, kParamKindInt32, 0, 5},                                // levelsBlack
    {"", 4, kParamKindInt32, 0, 5},                                // levelsBlackIre
};

}  // namespace

const RecordLayout kNoiseReductionLayout = {
    int32_t(sizeof(NoiseReductionParams)),
    NoiseReductionParams::kVersion,
    kFields,
    int32_t(sizeof kFields / sizeof kFields[0]),
    kPipl,
    int32_t(sizeof kPipl / sizeof kPipl[0]),
    &MakeNewRecord<NoiseReductionParams, noise::SetDefaults>,
    nullptr,  // one version: nothing to fill
};

namespace noise {

// Sets just the two sensitivities; the version and view fields are left to the shared InitParams,
// which takes this function as an argument.
void SetDefaults(NoiseReductionParams& p)
{
    p.levelSens = 30;
    p.edgeSens = 90;
}

void InitParams(NoiseReductionParams& p) { ::InitParams(p, SetDefaults); }

int32_t UpgradeParams(const HostMemory& mem, MemHandle hParams, bool /*stamp*/)
{
    // Both the handle and the block pointer it holds are checked before the size is asked for;
    // either being null gives 0.
    if (hParams == nullptr || *hParams == nullptr)
        return 0;
    return mem.getHandleSize(hParams);
}

void ReadStored(const uint8_t* stored, int32_t storedSize, uint8_t* record)
{
    ReadAsStored(kNoiseReductionLayout, stored, storedSize, record);
}

void RenderFrame(const uint8_t* record, const PixelMap& source, const PixelMap& previous, const PixelMap& next,
                 const PixelMap& destination)
{
    // Copying into a local struct avoids any alignment demand on the byte buffer, which must hold
    // all 58 bytes.
    NoiseReductionParams p;
    std::memcpy(&p, record, sizeof p);
    // A replaced neighbour equals the source pixel, so it can't shift the mean: red 100 with both
    // neighbours replaced gives 300 / 3 = 100.
    ReduceNoiseFrame(source, NeighbourOrSource(previous, source), NeighbourOrSource(next, source), destination,
                     p.levelSens, p.edgeSens);
}

}  // namespace noise
