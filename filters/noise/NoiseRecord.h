// The noise reduction plug-in's per-clip parameter record (stored format: packed, little-endian;
// one version, never upgraded) and the portable half of its render road.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/compact/CompactFields.h"
#include "host/PixelMap.h"
#include "host/RecordLayout.h"

#pragma pack(push, 1)
struct NoiseReductionParams {
    static constexpr int32_t kVersion = 0x100;

    int32_t version;        // 0x100, the only version
    uint8_t reserved4[4];
    int32_t levelSens;      // percent 0..100: luma below levelSens * 255 / 100 is averaged
    uint8_t reserved12[4];
    int32_t edgeSens;       // percent 0..100: a neighbour takes part within (100 - edgeSens) * 255 / 100
    uint8_t reserved20[4];
    CompactViewFields view;  // 24-57
};
#pragma pack(pop)
static_assert(sizeof(NoiseReductionParams) == 58, "NoiseReductionParams size");
static_assert(offsetof(NoiseReductionParams, version) == 0, "version");
static_assert(offsetof(NoiseReductionParams, levelSens) == 8, "levelSens");
static_assert(offsetof(NoiseReductionParams, edgeSens) == 16, "edgeSens");
TW_ASSERT_COMPACT_VIEW(NoiseReductionParams, 24);

// Fields, PiPL list (12 entries) and new record of the noise reduction plug-in.
extern const RecordLayout kNoiseReductionLayout;

namespace noise {

void SetDefaults(NoiseReductionParams& p);   // levelSens 30, edgeSens 90
void InitParams(NoiseReductionParams& p);    // the compact template with version 0x100

// The record has one version: the dialog's upgrade changes nothing, neither size nor version.
// Returns the block's size.
int32_t UpgradeParams(const HostMemory& mem, MemHandle hParams, bool stamp);

// The render's copy of the stored record: its first bytes as stored (at most 58), the rest zero.
// The record has one version, so nothing is filled in.
void ReadStored(const uint8_t* stored, int32_t storedSize, uint8_t* record);

// A host render with the fetched neighbours; a neighbour that is missing or not of the source's
// size is replaced by the source frame.
void RenderFrame(const uint8_t* record, const PixelMap& source, const PixelMap& previous, const PixelMap& next,
                 const PixelMap& destination);

}  // namespace noise
