// The window system's part of the vectorscope's graticule, drawn into the pixel map that
// RenderVectorscope takes as its graticule picture: at 160 x 120 the stored graticule picture
// (bitmap IDB_VS_GRATICULE of the plug-in's resources), at the larger sizes the axis labels, the
// target letters and the calibration text in amber on black. The axes, circle and targets are
// drawn over it by RenderVectorscope.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/PixelMap.h"

// Fills `picture` (the scope world's size) for a render at that size and calibration. `dc` is the
// window's device context the scope is shown in; `module` holds the stored picture. False, with
// the picture black, when the window system refused a context, bitmap or font.
bool PaintVectorscopeGraticule(HDC dc, HINSTANCE module, int16_t calibration, const PixelMap& picture);
