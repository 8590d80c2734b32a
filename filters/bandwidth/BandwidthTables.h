// The bandwidth limit filter's constant tables: the four sample rates and the recording-format
// presets, with the look-ups by (four-character code, table id) that the dialog and the design use.
#pragma once

#include <cstdint>

constexpr int32_t FourCC(char a, char b, char c, char d)
{
    return int32_t((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
                   uint32_t(uint8_t(d)));
}

constexpr int32_t kSampleRateCode = FourCC('S', 'M', 'P', 'R');  // id 128: SampleRateTable
constexpr int32_t kPresetCode = FourCC('V', 'T', 'B', 'W');      // id 128: luma, id 129: chroma (kHz)
constexpr int32_t kPresetLumaId = 128;
constexpr int32_t kPresetChromaId = 129;

enum : int32_t {
    kSampleRateCount = 4,
    kPresetCount = 11,
    kPresetOther = 11,           // 1-based "Other": leaves both limits alone
    kDefaultSampleRate = 13500000,
    kLumaTypedMin = 500,         // kHz
    kLumaTypedMax = 5750,
    kLumaTrackMin = 2000,
    kChromaTypedMin = 300,
    kChromaTypedMax = 3000,
};

extern const int32_t SampleRateTable[kSampleRateCount];         // Hz
extern const char* const SampleRateTexts[kSampleRateCount];
extern const int32_t BandwidthPresetLuma[kPresetCount];         // kHz, 0 = keep
extern const int32_t BandwidthPresetChroma[kPresetCount];
extern const char* const BandwidthPresetTexts[kPresetCount];

// value = table[index] for the known (code, id) pairs; false (value untouched) for any other pair
// or an index outside the table.
bool LookupTableValue(int32_t code, int32_t id, int32_t index, int32_t& value);
// The 0-based index of the first entry equal to value; false (index untouched) when none is.
bool FindTableIndex(int32_t code, int32_t id, int32_t& index, int32_t value);
