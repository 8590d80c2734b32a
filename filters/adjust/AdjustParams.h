// The video adjustment filter's per-clip parameter record, as the host stores it, and its record
// hooks: new records, defaults, the snapshot of the values the curve tables were built from, the
// change test and the upgrade of older stored records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "filters/adjust/SampleStatistics.h"
#include "host/HostMemory.h"
#include "host/HostRecords.h"
#include "host/RecordLayout.h"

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
    int32_t splitPos;        // 16.16 fraction of the preview, 0 = no split
    int32_t levelsWhite;     // code of 100 IRE
    int32_t levelsBlack;     // code of the black level
    int32_t levelsBlackIre;  // black setting: 0, 200 (= 7.5 IRE) or IRE
    Rect32 previewRect;      // floating windows, screen coordinates; left -1 = unset
    Rect32 wfmRect;
    Rect32 vsRect;
    uint8_t previewFloating;
    uint8_t wfmFloating;
    uint8_t vsFloating;
    uint8_t chromaDisplay;
    uint8_t splitHorizontal;
    uint8_t peakIndicators;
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
static_assert(offsetof(AdjustParams, splitPos) == 4552, "splitPos");
static_assert(offsetof(AdjustParams, levelsWhite) == 4556, "levelsWhite");
static_assert(offsetof(AdjustParams, levelsBlack) == 4560, "levelsBlack");
static_assert(offsetof(AdjustParams, levelsBlackIre) == 4564, "levelsBlackIre");
static_assert(offsetof(AdjustParams, previewRect) == 4568, "previewRect");
static_assert(offsetof(AdjustParams, wfmRect) == 4584, "wfmRect");
static_assert(offsetof(AdjustParams, vsRect) == 4600, "vsRect");
static_assert(offsetof(AdjustParams, previewFloating) == 4616, "previewFloating");
static_assert(offsetof(AdjustParams, wfmFloating) == 4617, "wfmFloating");
static_assert(offsetof(AdjustParams, vsFloating) == 4618, "vsFloating");
static_assert(offsetof(AdjustParams, chromaDisplay) == 4619, "chromaDisplay");
static_assert(offsetof(AdjustParams, splitHorizontal) == 4620, "splitHorizontal");
static_assert(offsetof(AdjustParams, peakIndicators) == 4621, "peakIndicators");

// The channel values, saturation and hue back at the identity (also the dialog's Reset).
void SetDefaults(AdjustParams& p);
// A complete new record in a zero-filled block: defaults, view fields, tables and snapshot.
void InitParams(AdjustParams& p);
// Copies the 36 channel values, saturation and hue into the snapshot.
void SnapshotAdjustParams(AdjustParams& p);
// True when saturation, hue or one of the 36 channel values differs from the snapshot, so the
// curve tables no longer match the values. Levels, view fields and R-Y/B-Y are not compared.
bool CurveValuesChanged(const AdjustParams& p);

// Brings the record in `h` to the current size and fills the fields added since its stored
// version; `stamp` also writes the current version. The host's resize reports nothing, so the
// size is read back and nothing is written past it. Returns the record's size after the upgrade
// (0 for a missing handle or block; below 4 the version could not be read and nothing changed).
int32_t UpgradeParams(const HostMemory& mem, MemHandle h, bool stamp);

// The record's description for the parameter tool and the host's PiPL list.
extern const RecordLayout kAdjustLayout;

}  // namespace adjust
