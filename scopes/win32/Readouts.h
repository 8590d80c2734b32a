// The statistics readouts under the scopes of the full dialogs: the Max, Avg, Min and Sample rows
// of R, G, B and luma in IRE, the sample swatch and (video adjustment, gamut limit) the
// out-of-gamut mark.
#pragma once

#include <windows.h>

#include <cstdint>

#include "filters/shared/SampleStatistics.h"

// The controls of one dialog's readouts: the sixteen texts (Max R, G, B, Y, Avg ..., Min ...,
// Sample ...), the swatch and the mark.
struct ReadoutIds {
    int32_t firstText;   // 45 in the video adjustment dialog, 28 in the gamut limit dialog, 37 in skin detail
    int32_t swatch;      // 32 / 16 / 25
    int32_t mark;        // 68 / 50 / 0 (none)
};

// Writes the readouts of `stats` into the dialog.
void ShowStatistics(HWND dialog, const SampleStatistics& stats, const ReadoutIds& ids);

// The open full dialog's readouts (the hook's form: block and the preview-floating flag, unused).
void ShowSampleStatistics(HWND dialog, uint8_t* block, uint8_t previewFloats);
