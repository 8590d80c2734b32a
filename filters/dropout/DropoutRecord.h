// The dropout plug-in's per-clip parameter record (stored format: packed, little-endian), its
// upgrade from version 0x100 and its render hook.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/compact/CompactFields.h"
#include "host/HostMemory.h"
#include "host/PixelMap.h"
#include "host/RecordLayout.h"

#pragma pack(push, 1)
struct DropoutParams {
    static constexpr int32_t kVersion = 0x101;
    static constexpr int32_t kOldVersion = 0x100;  // same layout; its view fields were not kept

    int32_t version;
    uint8_t reserved4[4];
    int32_t whiteSens;      // percent 0..100: luma above whiteSens * 255 / 100 is repaired
    uint8_t reserved12[4];
    int32_t blackSens;      // percent 0..100: luma below blackSens * 255 / 100 is repaired
    uint8_t reserved20[4];
    CompactViewFields view;  // 24-57
};
#pragma pack(pop)
static_assert(sizeof(DropoutParams) == 58, "DropoutParams size");
static_assert(offsetof(DropoutParams, version) == 0, "version");
static_assert(offsetof(DropoutParams, whiteSens) == 8, "whiteSens");
static_assert(offsetof(DropoutParams, blackSens) == 16, "blackSens");
TW_ASSERT_COMPACT_VIEW(DropoutParams, 24);

// Fields, PiPL list (13 entries) and new record of the dropout plug-in.
extern const RecordLayout kDropoutLayout;

namespace dropout {

void SetDefaults(DropoutParams& p);  // whiteSens 95, blackSens 8
void InitParams(DropoutParams& p);   // the compact template with version 0x101

// The dialog's upgrade in the clip's handle (UpgradeRecord over kDropoutLayout): resized to 58
// bytes; a 0x100 record gets levels 255, 0, 0, an unset preview rectangle and a docked preview;
// with stamp, the version becomes 0x101. Writes only the bytes the block really has. Returns the
// block's size afterwards.
int32_t UpgradeParams(const HostMemory& mem, MemHandle params, bool stamp);

// The render's copy of the stored record (ReadAsStored over kDropoutLayout): the stored bytes,
// the version fills only for what a shorter block lacks, the version unchanged.
void ReadStored(const uint8_t* stored, int32_t storedSize, uint8_t* record);

// DropoutFrame with the record's sensitivities, for host renders and previews alike.
void RenderHook(const uint8_t* record, const PixelMap& source, const PixelMap& destination, bool preview);

}  // namespace dropout
