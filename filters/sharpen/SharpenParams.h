// The sharpen plug-in's per-clip parameter record (64 bytes, stored format) and its hooks outside
// the dialog: defaults, upgrade, render.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/compact/CompactFields.h"
#include "host/HostMemory.h"
#include "host/PixelMap.h"
#include "host/RecordLayout.h"

namespace sharpen {

#pragma pack(push, 1)
struct SharpenParams {
    static constexpr int32_t kVersion = 0x102;
    static constexpr int32_t kPreviousVersion = 0x101;  // upgraded field by field; older ones only resized

    int32_t version;
    uint8_t reserved4[8];
    int32_t sharpness;        // hundredths: 100 = no change; slider 100..300, typed 0..1000
    uint8_t reserved16[4];
    int32_t threshold;        // level dependence, percent 0..100: only brighter pixels are sharpened
    CompactViewFields view;   // bytes 24-57
    int32_t channels;         // 1 RGB, 2 RGBA, 3 Red, 4 Green, 5 Blue, 6 Alpha, 7 Luma, 8 Chroma
    uint8_t horizontal;       // 1 = blur along the rows
    uint8_t vertical;         // 1 = blur along the columns
};
#pragma pack(pop)
static_assert(sizeof(SharpenParams) == 64, "SharpenParams size");
static_assert(offsetof(SharpenParams, version) == 0, "version");
static_assert(offsetof(SharpenParams, sharpness) == 12, "sharpness");
static_assert(offsetof(SharpenParams, threshold) == 20, "threshold");
TW_ASSERT_COMPACT_VIEW(SharpenParams, 24);
static_assert(offsetof(SharpenParams, channels) == 58, "channels");
static_assert(offsetof(SharpenParams, horizontal) == 62, "horizontal");
static_assert(offsetof(SharpenParams, vertical) == 63, "vertical");

// sharpness 100, threshold 0, RGB, both directions.
void SetDefaults(SharpenParams& p);
// A new record in the dialog's zero-filled state: version 0x102, no split, docked preview,
// unset preview rectangle, then SetDefaults.
void InitParams(SharpenParams& p);
// The version fills of an upgrade (the layout's fillOlder): a 0x101 record gets RGB, both
// directions, default levels, a docked preview and an unset preview rectangle.
void FillOlder(SharpenParams& p, int32_t storedVersion);
// The upgrade in the clip's handle: UpgradeRecord over kLayout (resized to 64 bytes; nothing
// written past the block if the resize fails; with stamp the current version). Returns the
// block's size afterwards.
int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp);
// The render's copy of a stored record (ReadAsStored over kLayout): the stored bytes, and the
// version fills only for what a shorter stored record lacks.
void ReadStored(const uint8_t* stored, int32_t storedSize, uint8_t* record);

// The frame from the record, for host renders and previews alike.
void RenderHook(const SharpenParams& p, const PixelMap& source, const PixelMap& destination, bool preview);

// The record for the host's PiPL list, the parameter tool and the tests.
extern const RecordLayout kLayout;

}  // namespace sharpen
