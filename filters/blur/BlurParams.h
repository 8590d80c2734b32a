// The gaussian blur plug-in's per-clip parameter record (60 bytes, stored format) and its hooks
// outside the dialog: defaults, upgrade, render.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/compact/CompactFields.h"
#include "host/HostMemory.h"
#include "host/PixelMap.h"
#include "host/RecordLayout.h"

namespace blur {

#pragma pack(push, 1)
struct BlurParams {
    static constexpr int32_t kVersion = 0x100;
    // The layout before this one carries 0x101 (numbered above the current one).
    static constexpr int32_t kPreviousVersion = 0x101;

    int32_t version;
    uint8_t reserved4[8];
    int32_t radius;           // tenths of a pixel; trackbar 0..2000, typed 0..10000; 0 = no blur
    uint8_t reserved16[4];
    CompactViewFields view;   // bytes 20-53
    int32_t channels;         // 1 RGB, 2 RGBA, 3 Red, 4 Green, 5 Blue, 6 Alpha, 7 Luma, 8 Chroma
    uint8_t horizontal;       // 1 = filter along the rows
    uint8_t vertical;         // 1 = filter along the columns
};
#pragma pack(pop)
static_assert(sizeof(BlurParams) == 60, "BlurParams size");
static_assert(offsetof(BlurParams, version) == 0, "version");
static_assert(offsetof(BlurParams, radius) == 12, "radius");
TW_ASSERT_COMPACT_VIEW(BlurParams, 20);
static_assert(offsetof(BlurParams, channels) == 54, "channels");
static_assert(offsetof(BlurParams, horizontal) == 58, "horizontal");
static_assert(offsetof(BlurParams, vertical) == 59, "vertical");

// radius 0, RGB, both directions.
void SetDefaults(BlurParams& p);
// A new record in the dialog's zero-filled state: version 0x100, no split, docked preview,
// unset preview rectangle, then SetDefaults.
void InitParams(BlurParams& p);
// The version fills of an upgrade (the layout's fillOlder): a 0x101 record gets RGB, both
// directions, default levels, a docked preview, an unset preview rectangle and a vertical split
// line (radius, split position and the rectangle's other words kept)
void FillOlder(BlurParams& p, int32_t storedVersion);
// The upgrade in the clip's handle: UpgradeRecord over kLayout (resized to 60 bytes; nothing
// written past the block if the resize fails; with stamp the current version). Returns the
// block's size afterwards.
int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp);
// The render's copy of a stored record (ReadAsStored over kLayout): the stored bytes, and the
// version fills only for what a shorter stored record lacks.
void ReadStored(const uint8_t* stored, int32_t storedSize, uint8_t* record);

// The frame from the record, for host renders and previews alike.
void RenderHook(const BlurParams& p, const PixelMap& source, const PixelMap& destination, bool preview);

// The record for the host's PiPL list, the parameter tool and the tests.
extern const RecordLayout kLayout;

}  // namespace blur
