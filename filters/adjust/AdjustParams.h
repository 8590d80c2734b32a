// The video adjustment filter's per-clip parameter record, as the host stores it, and its record
// hooks: new records, defaults, the snapshot of the values the curve tables were built from, the
// change test and the upgrade of older stored records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/shared/SampleStatistics.h"
#include "filters/shared/ViewFields.h"
#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/RecordLayout.h"
#include "host/RecordUpgrade.h"

namespace adjust {

constexpr int32_t kParamsVersion = 262;
constexpr int32_t kParamsSize = 4622;
constexpr int32_t kCurveEntries = 256;

#pragma pack(push, 1)

// One channel's curve, in the units the settings dialog shows. The defaults (0, 100, 100, 100,
// 100, 100) make the curve the identity.
struct ChannelAdjust {
    int32_t pedestal;      // black pedestal, IRE
    int32_t blackStretch;  // exponent, hundredths
    int32_t gamma;         // hundredths
    int32_t gain;          // hundredths
    int32_t kneeLevel;     // IRE
    int32_t kneeSlope;     // hundredths
};
static_assert(sizeof(ChannelAdjust) == 24, "ChannelAdjust size");

// The order of the tables inside `curveTables`.
enum CurveIndex : int32_t { kCurveRed = 0, kCurveGreen, kCurveBlue, kCurveRgb, kCurveLuma, kCurveChroma, kCurveCount };

struct AdjustParams {
    int32_t version;
    ChannelAdjust rgb;       // applied to each colour channel after the channel's own curve
    ChannelAdjust red;
    int32_t reserved52;
    ChannelAdjust green;
    ChannelAdjust blue;
    ChannelAdjust luma;
    ChannelAdjust chroma;    // applied to the magnitudes of U and V
    ChannelAdjust rMinusY;   // carried for the host, never used
    ChannelAdjust bMinusY;
    int32_t saturation;      // percent, 100 = unchanged
    int32_t hue;             // rotation, tenths of a degree
    int16_t curveTables[kCurveCount][kCurveEntries];  // derived: red, green, blue, rgb, luma, chroma
    int16_t satMix[512];     // derived: [i] = i * s, [256 + i] = i * (1 - s)
    uint8_t wfmEnable;
    uint8_t vsEnable;
    uint8_t reserved4306[4];
    uint8_t curveEnable;
    uint8_t zebraEnable;
    uint8_t gamutWarnEnable;
    uint8_t sampleEnable;
    uint8_t reserved4314[4];
    SampleStatistics stats;
    int32_t snapshot[48];    // the 36 channel values of the last table build; slots 36-47 unused
    int32_t snapSaturation;
    int32_t snapHue;
    ScopeViewFields view;    // split position, levels, floating windows (4552-4621)
};

#pragma pack(pop)

static_assert(sizeof(AdjustParams) == kParamsSize, "AdjustParams size");
static_assert(offsetof(AdjustParams, version) == 0, "version");
static_assert(offsetof(AdjustParams, rgb) == 4, "rgb");
static_assert(offsetof(AdjustParams, red) == 28, "red");
static_assert(offsetof(AdjustParams, reserved52) == 52, "reserved 52");
static_assert(offsetof(AdjustParams, green) == 56, "green");
static_assert(offsetof(AdjustParams, blue) == 80, "blue");
static_assert(offsetof(AdjustParams, luma) == 104, "luma");
static_assert(offsetof(AdjustParams, chroma) == 128, "chroma");
static_assert(offsetof(AdjustParams, rMinusY) == 152, "rMinusY");
static_assert(offsetof(AdjustParams, bMinusY) == 176, "bMinusY");
static_assert(offsetof(AdjustParams, saturation) == 200, "saturation");
static_assert(offsetof(AdjustParams, hue) == 204, "hue");
static_assert(offsetof(AdjustParams, curveTables) == 208, "curveTables");
static_assert(offsetof(AdjustParams, satMix) == 3280, "satMix");
static_assert(offsetof(AdjustParams, wfmEnable) == 4304, "wfmEnable");
static_assert(offsetof(AdjustParams, vsEnable) == 4305, "vsEnable");
static_assert(offsetof(AdjustParams, reserved4306) == 4306, "reserved 4306");
static_assert(offsetof(AdjustParams, curveEnable) == 4310, "curveEnable");
static_assert(offsetof(AdjustParams, zebraEnable) == 4311, "zebraEnable");
static_assert(offsetof(AdjustParams, gamutWarnEnable) == 4312, "gamutWarnEnable");
static_assert(offsetof(AdjustParams, sampleEnable) == 4313, "sampleEnable");
static_assert(offsetof(AdjustParams, reserved4314) == 4314, "reserved 4314");
static_assert(offsetof(AdjustParams, stats) == 4318, "stats");
static_assert(offsetof(AdjustParams, snapshot) == 4352, "snapshot");
static_assert(offsetof(AdjustParams, snapSaturation) == 4544, "snapSaturation");
static_assert(offsetof(AdjustParams, snapHue) == 4548, "snapHue");
TW_ASSERT_SCOPE_VIEW(AdjustParams, 4552);

// The channel values, saturation and hue back at the identity (also the dialog's Reset).
void SetDefaults(AdjustParams& p);
// A complete new record in a zero-filled block: defaults, view fields, tables and snapshot.
void InitParams(AdjustParams& p);
// Copies the 36 channel values, saturation and hue into the snapshot.
void SnapshotAdjustParams(AdjustParams& p);
// True when saturation, hue or one of the 36 channel values differs from the snapshot, so the
// curve tables no longer match the values. Levels, view fields and R-Y/B-Y are not compared.
bool CurveValuesChanged(const AdjustParams& p);

// The upgrade of the record in the clip's handle (UpgradeRecord over kAdjustLayout): records of
// version 260 and below get the default levels, 261 and below unset floating windows; stamp
// writes version 262. Returns the block's size afterwards.
int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp);

// The record's description for the parameter tool and the host's PiPL list.
extern const RecordLayout kAdjustLayout;

}  // namespace adjust
