// The adjustment pixel engine: one 32-bit frame through the record's curve tables, saturation
// and hue rotation. The plain mode only writes the destination (host renders); the analysis mode
// (the dialog's preview) also gathers the frame statistics, marks zebra and out-of-gamut pixels
// in 1-bit masks and processes the picked sample.
#pragma once

#include <cstdint>

#include "filters/adjust/AdjustParams.h"
#include "filters/shared/SampleStatistics.h"
#include "filters/shared/VectorCode.h"
#include "host/ColorTables.h"
#include "host/PixelMap.h"

namespace adjust {

// A 1-bit mask (header, then rows from byte 44, top picture row first) and the size of its block;
// a mask whose block or header is too small for the frame is left alone.
struct MaskBuffer {
    BitmapBuffer* buffer = nullptr;
    int32_t bytes = 0;
};

// What the analysis mode does besides the adjustment. Zebra types: 1 = luma, 0 = any channel.
struct AdjustAnalysis {
    bool zebraEnable = false;
    MaskBuffer zebraDst, zebraSrc;  // marks of the result and of the source
    uint8_t* zebraFound = nullptr;  // set to 1 when a pixel was marked
    int16_t zebraType = 1;
    int32_t zebraLevel = 100;       // percent of the code range
    bool gamutEnable = false;
    MaskBuffer gamutDst, gamutSrc;
    uint8_t* gamutFound = nullptr;
    int32_t gamutLevel = 120;       // IRE, upper composite limit (the lower one is -25)
    SampleStatistics* stats = nullptr;
};

// Adjusts src into dst (the picture area both maps have; each is walked with its own rowBytes).
// analysis null: the plain mode. The levels are the record's or the dialog's white, black and
// black setting, used for the IRE readouts and the gamut test.
void AdjustFrame(const PixelMap& src, const PixelMap& dst, const AdjustParams& p, const AdjustAnalysis* analysis,
                 int32_t white, int32_t black, int32_t blackSetting);
// The same with the given code for the pixel steps and the analysis (every code gives the same
// bytes; kPlainLoop is the step-by-step reference).
void AdjustFrameUsing(VectorCode code, const PixelMap& src, const PixelMap& dst, const AdjustParams& p,
                      const AdjustAnalysis* analysis, int32_t white, int32_t black, int32_t blackSetting);

// The straightforward form of the same adjustment (plain mode), step by step on the record's
// tables: the reference the fast loops of AdjustFrame are checked against.
void AdjustFrameReference(const PixelMap& src, const PixelMap& dst, const AdjustParams& p);

// Passes stats.sampleColor through the corrections into sampleResult, sampleIre and
// sampleOutOfGamut, in floating point for the rotation and the saturation.
void ProcessSample(SampleStatistics& stats, const AdjustParams& p, int32_t gamutLevel, int32_t white, int32_t black,
                   int32_t blackSetting);

}  // namespace adjust
