// The skin detail filter's per-clip record (149 bytes, packed, little-endian, version 259) and
// its hooks. The host keeps the record as opaque bytes in the clip's parameter handle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/shared/SampleStatistics.h"
#include "filters/shared/ViewFields.h"
#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/PixelMap.h"
#include "host/RecordLayout.h"
#include "host/RecordUpgrade.h"

namespace skindetail {

enum : int32_t {
    kVersion = 259,
    kVersion258 = 258,
    kVersion257 = 257,
    kRecordSize = 149,
    kRecordSize258 = 94,  // through levelsBlackIre
    kRecordSize257 = 82,  // through splitPos
};

#pragma pack(push, 1)
struct SkinDetailParams {
    int32_t version;
    int32_t width;              // hue window width in degrees, 0..359
    int32_t lowerSatThreshold;  // 0..120
    int32_t upperSatThreshold;  // 1..120
    int32_t spare;
    int32_t detail;             // percent, 0..100; 100 leaves the picture unchanged
    int32_t reserved24;
    SampleStatistics stats;
    uint8_t wfmEnable;
    uint8_t vsEnable;
    int32_t reserved64;
    uint8_t previewSelection;   // the preview greys the pixels that are not blended
    uint8_t sampleEnable;
    int32_t reserved70;
    int32_t centerAngle;        // minus the knob angle, tenths of a degree; may lie outside one turn
    ScopeViewFields view;       // split position, levels, floating windows (78-147)
    uint8_t invertSelection;    // the blend goes to the pixels outside the window
};
#pragma pack(pop)

static_assert(sizeof(SkinDetailParams) == kRecordSize, "SkinDetailParams size");
static_assert(offsetof(SkinDetailParams, width) == 4, "width");
static_assert(offsetof(SkinDetailParams, lowerSatThreshold) == 8, "lowerSatThreshold");
static_assert(offsetof(SkinDetailParams, upperSatThreshold) == 12, "upperSatThreshold");
static_assert(offsetof(SkinDetailParams, spare) == 16, "spare");
static_assert(offsetof(SkinDetailParams, detail) == 20, "detail");
static_assert(offsetof(SkinDetailParams, reserved24) == 24, "reserved24");
static_assert(offsetof(SkinDetailParams, stats) == 28, "stats");
static_assert(offsetof(SkinDetailParams, wfmEnable) == 62, "wfmEnable");
static_assert(offsetof(SkinDetailParams, vsEnable) == 63, "vsEnable");
static_assert(offsetof(SkinDetailParams, reserved64) == 64, "reserved64");
static_assert(offsetof(SkinDetailParams, previewSelection) == 68, "previewSelection");
static_assert(offsetof(SkinDetailParams, sampleEnable) == 69, "sampleEnable");
static_assert(offsetof(SkinDetailParams, reserved70) == 70, "reserved70");
static_assert(offsetof(SkinDetailParams, centerAngle) == 74, "centerAngle");
TW_ASSERT_SCOPE_VIEW(SkinDetailParams, 78);
static_assert(offsetof(SkinDetailParams, invertSelection) == 148, "invertSelection");

extern const RecordLayout kSkinDetailLayout;

// A new record in a zero-filled block; the levels stay 0 until the dialog copies the preferences.
void InitParams(SkinDetailParams& p);
// The filter settings (width, thresholds, spare, detail, centre, inversion); also Reset.
void SetDefaults(SkinDetailParams& p);
// The upgrade of the record in the clip's handle (UpgradeRecord over kSkinDetailLayout): version
// 257 gets the default levels, 257 and 258 unset floating windows and no inverted selection;
// stamp writes version 259. Returns the block's size afterwards.
int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp);

// Filters the source into the destination. A host render (preview false) clears
// previewSelection in the record it is given and makes the full-strength blend; the preview
// form fills the record's statistics block.
void RenderHook(SkinDetailParams& p, const PixelMap& src, const PixelMap& dst, bool preview);

// Selector 0 over the clip's parameter handle: 1 when there is no record, else 0. The stored
// record's previewSelection is cleared (inside the block only).
int16_t RenderClip(const HostMemory& mem, MemHandle hParams, const PixelMap& src, const PixelMap& dst);

}  // namespace skindetail
