/*
 * Keeps the sample rates and preset limits in constant arrays and answers two opposite questions
 * about them: the value at an index, and the first index holding a value. Both look-ups resolve
 * their (code, id) pair through FindTable, so a new table needs a branch there before either can
 * reach it.
 */
#include "filters/bandwidth/BandwidthTables.h"

const int32_t SampleRateTable[kSampleRateCount] = {12272700, 13500000, 14750000, 18000000};
const char* const SampleRateTexts[kSampleRateCount] = {
    "12.2727 MHz (NTSC square pixel)",
    "13.5 MHz (Rec. 601)",
    "14.75 MHz (PAL square pixel)",
    "18.0 MHz (D5)",
};

// An index means the same preset here, in the chroma table and in the texts, so an entry must be
// added or moved in all three.
const int32_t BandwidthPresetLuma[kPresetCount] = {5500, 5500, 4500, 4000, 5000, 5000, 4100, 3100, 4000, 3000, 0};
const int32_t BandwidthPresetChroma[kPresetCount] = {1000, 2500, 1500, 1000, 600, 600, 600, 600, 600, 600, 0};
const char* const BandwidthPresetTexts[kPresetCount] = {
    "DV",
    "DVCPRO 50",
    "BetaSP (PVW)",
    "BetaSP (UVW)",
    "S-VHS",
    "Hi8",
    "3/4\" U-Matic SP",
    "3/4\" U-Matic",
    "Video-8",
    "VHS",
    "Other",
};

namespace {

struct TableRef {
    const int32_t* values;
    int32_t count;
};

bool FindTable(int32_t code, int32_t id, TableRef& table)
{
    if (code == kSampleRateCode && id == 128)
        table = {SampleRateTable, kSampleRateCount};
    else if (code == kPresetCode && id == kPresetLumaId)
        table = {BandwidthPresetLuma, kPresetCount};
    else if (code == kPresetCode && id == kPresetChromaId)
        table = {BandwidthPresetChroma, kPresetCount};
    else
        return false;
    return true;
}

}  // namespace

bool LookupTableValue(int32_t code, int32_t id, int32_t index, int32_t& value)
{
    TableRef t;
    if (!FindTable(code, id, t) || index < 0 || index >= t.count)
        return false;
    value = t.values[index];
    return true;
}

bool FindTableIndex(int32_t code, int32_t id, int32_t& index, int32_t value)
{
    TableRef t;
    if (!FindTable(code, id, t))
        return false;
    // Duplicates resolve to the lowest index: 600 in the chroma table gives 4, although entries 4
    // to 9 share it.
    for (int32_t i = 0; i < t.count; ++i)
        if (t.values[i] == value) {
            index = i;
            return true;
        }
    return false;
}
