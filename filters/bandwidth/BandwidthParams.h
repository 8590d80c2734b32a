// The bandwidth limit filter's per-clip record, as the host stores it (284 bytes, packed,
// little-endian, version 0x101), with its description for the host's PiPL and the tools.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/bandwidth/FirDesign.h"
#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/RecordLayout.h"
#include "host/RecordUpgrade.h"
#include "host/VideoLevels.h"

namespace bandwidth {

enum : int32_t {
    kVersion = 0x101,
    kVersionWithoutLevels = 0x100,  // older records: the view fields are reset on upgrade
    kRecordSize = 284,
};

#pragma pack(push, 1)
struct BandwidthParams {
    int32_t version;
    int32_t reserved4;
    int32_t lumaBW;        // kHz; trackbar 2000..5750, typed 500..5750
    int32_t reserved12;
    int32_t chromaBW;      // kHz; 300..3000
    int32_t reserved20;
    int32_t sampleRate;    // Hz, one of SampleRateTable
    int32_t presetTarget;  // 1-based BandwidthPresetTable choice; 11 = "Other"
    FirKernel lumaKernel;    // designed by the settings dialog for its preview; renders ignore it
    FirKernel chromaKernel;
    int32_t splitPos;      // 16.16 fraction of the picture; 0 = no split
    uint8_t lumaOn;        // 1 = filter luma
    uint8_t chromaOn;      // 1 = filter chroma
    uint8_t splitHorizontal;
    uint8_t previewFloating;
    Rect32 previewRect;    // floating preview, screen coordinates; left -1 = unset
    int32_t levelsWhite;
    int32_t levelsBlack;
    int32_t levelsBlackIre;
};
#pragma pack(pop)

static_assert(sizeof(BandwidthParams) == kRecordSize, "BandwidthParams size");
static_assert(offsetof(BandwidthParams, version) == 0, "version");
static_assert(offsetof(BandwidthParams, reserved4) == 4, "reserved 4-7");
static_assert(offsetof(BandwidthParams, lumaBW) == 8, "lumaBW");
static_assert(offsetof(BandwidthParams, reserved12) == 12, "reserved 12-15");
static_assert(offsetof(BandwidthParams, chromaBW) == 16, "chromaBW");
static_assert(offsetof(BandwidthParams, reserved20) == 20, "reserved 20-23");
static_assert(offsetof(BandwidthParams, sampleRate) == 24, "sampleRate");
static_assert(offsetof(BandwidthParams, presetTarget) == 28, "presetTarget");
static_assert(offsetof(BandwidthParams, lumaKernel) == 32, "lumaKernel");
static_assert(offsetof(BandwidthParams, chromaKernel) == 140, "chromaKernel");
static_assert(offsetof(BandwidthParams, splitPos) == 248, "splitPos");
static_assert(offsetof(BandwidthParams, lumaOn) == 252, "lumaOn");
static_assert(offsetof(BandwidthParams, chromaOn) == 253, "chromaOn");
static_assert(offsetof(BandwidthParams, splitHorizontal) == 254, "splitHorizontal");
static_assert(offsetof(BandwidthParams, previewFloating) == 255, "previewFloating");
static_assert(offsetof(BandwidthParams, previewRect) == 256, "previewRect");
static_assert(offsetof(BandwidthParams, levelsWhite) == 272, "levelsWhite");
static_assert(offsetof(BandwidthParams, levelsBlack) == 276, "levelsBlack");
static_assert(offsetof(BandwidthParams, levelsBlackIre) == 280, "levelsBlackIre");

// The filter's own defaults: 13.5 MHz, "BetaSP (UVW)" (4000 / 1000 kHz), both planes filtered.
void SetDefaults(BandwidthParams& p);

// Applies preset presetTarget (1-based) to the two limits; a zero entry keeps its limit and an
// index outside the table changes nothing.
void ApplyPreset(BandwidthParams& p, int32_t presetTarget);

// The render's copy of a stored record of storedSize bytes (ReadAsStored over the layout): the
// bytes the stored record has, zeros after them, the version fills only where they are missing.
void ReadStoredRecord(const uint8_t* stored, int32_t storedSize, uint8_t* record);

// The settings dialog's upgrade of the clip's record in its handle (UpgradeRecord over the
// layout): resized to 284 bytes; a version 0x100 record gets its view fields reset (levels
// 255/0/0, preview rectangle unset, not floating); with stamp the version becomes 0x101. Returns
// the block's size afterwards.
int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp);

// The record's description: fields by name, the 19 PiPL entries, and a new record as the settings
// dialog makes it.
extern const RecordLayout kBandwidthLayout;

}  // namespace bandwidth
