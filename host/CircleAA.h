// Anti-aliased circles and circular arcs, one pixel wide, drawn into the current draw target
// through PlotPixel with the intensities of a ColorRamp (the pen itself is not used). Pixels are
// overwritten, not blended, so the figures suit a black or dark background.
//
// Geometry comes from a rectangle: radius r = (right - left) / 2 truncated, centre
// (left + r, top + r); the bottom is not used. These figures have y pointing up: a point (x, y)
// lands in picture row H - y of a target of height H, so a figure centred in its target stays
// centred. Points outside the target are dropped.
#pragma once

#include <cstdint>

#include "host/DrawAA.h"

void DrawCircleAA(const Rect32* rect, const ColorRamp* ramp);

// The arc counterclockwise (from +x towards +y) from start to end, in whole degrees. Angles equal
// modulo 360 draw nothing.
void DrawArcAA(const Rect32* rect, int32_t startDegrees, int32_t endDegrees, const ColorRamp* ramp);
