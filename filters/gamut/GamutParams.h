// The gamut limit filter's per-clip record (139 bytes, packed, little-endian, version 258) and
// its hooks. The host keeps the record as opaque bytes in the clip's parameter handle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/shared/SampleStatistics.h"
#include "filters/shared/ViewFields.h"
#include "host/ColorTables.h"
#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/RecordLayout.h"
#include "host/RecordUpgrade.h"

namespace gamut {

enum : int32_t {
    kVersion = 258,
    kVersion257 = 257,
    kRecordSize = 139,
    kRecordSize257 = 73,  // bytes 0-72 of the current layout, through splitPos
};

#pragma pack(push, 1)
struct GamutParams {
    int32_t version;
    SampleStatistics stats;
    int32_t reserved38;
    int32_t maxChromaLevel;   // IRE, 90..130
    int32_t videoSystem;      // 0 NTSC, 1 PAL (other values act as PAL)
    int32_t limitMethod;      // 0 Reduce Luma, 1 Reduce Saturation (other values act as 1)
    int32_t reserved54;
    uint8_t allowPedestal;    // allow for a 7.5 IRE pedestal
    uint8_t wfmEnable;
    uint8_t vsEnable;
    int32_t reserved61;
    uint8_t spare65;
    uint8_t zebraEnable;
    uint8_t gamutWarnEnable;
    uint8_t sampleEnable;
    ScopeViewFields view;     // split position, levels, floating windows (69-138)
};
#pragma pack(pop)

static_assert(sizeof(GamutParams) == kRecordSize, "GamutParams size");
static_assert(offsetof(GamutParams, version) == 0, "version");
static_assert(offsetof(GamutParams, stats) == 4, "stats");
static_assert(offsetof(GamutParams, reserved38) == 38, "reserved38");
static_assert(offsetof(GamutParams, maxChromaLevel) == 42, "maxChromaLevel");
static_assert(offsetof(GamutParams, videoSystem) == 46, "videoSystem");
static_assert(offsetof(GamutParams, limitMethod) == 50, "limitMethod");
static_assert(offsetof(GamutParams, reserved54) == 54, "reserved54");
static_assert(offsetof(GamutParams, allowPedestal) == 58, "allowPedestal");
static_assert(offsetof(GamutParams, wfmEnable) == 59, "wfmEnable");
static_assert(offsetof(GamutParams, vsEnable) == 60, "vsEnable");
static_assert(offsetof(GamutParams, reserved61) == 61, "reserved61");
static_assert(offsetof(GamutParams, spare65) == 65, "spare65");
static_assert(offsetof(GamutParams, zebraEnable) == 66, "zebraEnable");
static_assert(offsetof(GamutParams, gamutWarnEnable) == 67, "gamutWarnEnable");
static_assert(offsetof(GamutParams, sampleEnable) == 68, "sampleEnable");
TW_ASSERT_SCOPE_VIEW(GamutParams, 69);

// The record by field name (parameter tool, tests, upgrades); no PiPL.
extern const RecordLayout kGamutLayout;

// A complete new record in a zero-filled block: version, defaults and view fields. The levels
// are the dialog's placeholders (0, 255, 0) until it copies the preferences over them.
void InitParams(GamutParams& p);
// The filter settings, also the Reset button's action.
void SetDefaults(GamutParams& p);
// The upgrade of the record in the clip's handle (UpgradeRecord over kGamutLayout): a version-257
// record gets the default levels and unset floating windows; stamp writes version 258. Returns
// the block's size afterwards.
int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp);

// What a preview render marks and gathers besides the frame (the dialog's masks and figures).
struct GamutAnalysis {
    BitmapBuffer* zebraMaskDst = nullptr;  // 1-bit masks of the frame's size, or null
    BitmapBuffer* zebraMaskSrc = nullptr;
    uint8_t* zebraMaskValid = nullptr;
    int16_t zebraType = 0;             // 0 any of R, G, B, 1 luma
    int32_t zebraLevel = 100;          // percent
    BitmapBuffer* gamutMaskDst = nullptr;
    BitmapBuffer* gamutMaskSrc = nullptr;
    uint8_t* gamutMaskValid = nullptr;
};

// Limits the source into the destination with the record. A host render passes preview false
// (no marking, no figures); the dialog's monitor passes preview true with its masks and the
// record's own statistics block is filled.
void RenderHook(GamutParams& p, const PixelMap& src, const PixelMap& dst, bool preview, const GamutAnalysis* analysis);

// Selector 0 over the clip's parameter handle: 1 when there is no record, else 0 after the
// record (upgraded unstamped when it is of another version) has limited the frame.
int16_t RenderClip(const HostMemory& mem, MemHandle hParams, const PixelMap& src, const PixelMap& dst);

}  // namespace gamut
