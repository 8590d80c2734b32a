// The adjustment filter's lookup tables: six curve tables and the saturation mix, built from the
// channel values, the saturation and the video levels. The pixel engine only reads them.
#pragma once

#include <cstdint>

#include "filters/adjust/AdjustParams.h"
#include "host/DrawAA.h"
#include "host/HostRecords.h"
#include "host/VideoLevels.h"

namespace adjust {

// Shapes one table that holds the identity by the channel's pedestal, gain, gamma, black stretch
// and knee; every entry ends in 0..255.
void BuildChannelCurve(const ChannelAdjust& c, int16_t table[kCurveEntries], int32_t white, int32_t black,
                       int32_t blackSetting);

// Rebuilds the record's six curve tables and (when saturation is not 100) its saturation mix
// from its channel values and saturation, with the levels given.
void BuildCurveTables(AdjustParams& p, int32_t white, int32_t black, int32_t blackSetting);

// Draws the curve of the dialog's channel tab (0 RGB, 1 Red, 2 Green, 3 Blue, 4 Luma, 5 Chroma)
// into `target` with anti-aliased lines of the ramp: a 128 x 128 plot of every second entry,
// centred in a plot area of width x height (the graph control's rectangle shrunk by 2 on every
// side), bottom-aligned as x0 = (width - 128) / 2, y0 = height - (height - 128) / 2. The draw
// target is restored afterwards; a tab index outside 0..5 draws nothing.
void DrawCurvePlot(PixMapHandle target, const AdjustParams& p, int32_t tabIndex, int32_t width, int32_t height,
                   const ColorRamp& ramp);

}  // namespace adjust
