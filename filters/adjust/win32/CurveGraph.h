// The curve graph of the adjustment dialog: the selected channel's curve drawn over the graph
// background (bitmap 132) into the dialog's graph world, and that world shown in its static.
#pragma once

#include <windows.h>

#include <cstdint>

#include "filters/adjust/AdjustParams.h"
#include "host/DrawAA.h"
#include "host/HostRecords.h"

// Draws the background and, with drawCurve, the curve of tab tabIndex into a temporary 160 x 136
// world, copies it into the graph world curveWorld and shows it in static `graphId`. Returns the
// graph world's PixMap handle as it is after the temporary world came and went (null without a
// graph world). A temporary world the host cannot make skips the graph for this change.
PixMapHandle BuildCurveGraph(HWND dialog, int32_t graphId, int16_t curveWorld, const adjust::AdjustParams& p,
                             int32_t tabIndex, bool drawCurve, const ColorRamp& ramp);

// Draws the whole of pmCurve scaled into the static's rectangle shrunk by 2 pixels on every side.
void ShowCurveGraph(PixMapHandle pmCurve, HWND dialog, int32_t graphId, uint8_t curveEnable);
