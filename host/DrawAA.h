// Anti-aliased drawing straight into 32-bit host pixel maps: the current draw target and pen, the
// ramp of pen intensities, a plain pixel writer, a line clipper and Wu's anti-aliased line.
//
// Coordinates are picture pixels with y = 0 at the top row; targets have bounds (0, 0, width,
// height) and store their rows bottom-up. Pixels are written as 0xAARRGGBB with the fourth byte
// as each routine states. Nothing here writes outside the target.
//
// Calling order: save the target with GetDrawTarget, set your own with SetDrawTarget, set the pen
// and build a ramp, draw, and restore the saved target before returning.
#pragma once

#include <cstdint>

#include "host/ColorTables.h"
#include "host/HostRecords.h"

// 256 pen intensities: entry 0 is the pen at full strength, each following entry darker by 1/256
// of the pen, down to (almost) black at entry 255.
struct ColorRamp {
    Color16 entries[256];
};
static_assert(sizeof(ColorRamp) == 1536, "ColorRamp size");

// The current target and pen, one of each per plug-in, never reset.
extern PixMapHandle gDrawTarget;  // initially null; callers always set one before drawing
extern Color16 gPenColor;         // initially black

PixMapHandle GetDrawTarget();
PixMapHandle SetDrawTarget(PixMapHandle target);  // returns target
void SetPenColor(const Color16* color);
Color16* GetPenColor(Color16* out);                // returns out

// Entry i of each channel = P - i x (P >> 8) in 16-bit unsigned arithmetic, P the pen's channel.
void BuildColorRamp(ColorRamp* ramp);

// Overwrites pixel (x, y) with the colour's high bytes and fourth byte 0; nothing when x < 0,
// x >= bounds.right, y < 0 or y >= bounds.bottom.
void PlotPixel(int32_t x, int32_t y, Color16 color, uint8_t* base, int32_t rowBytes, const Rect32* bounds);

// Cohen-Sutherland clip of the line to left <= x <= right - 1, top <= y <= bottom - 1. True with
// the four values replaced by the clipped ends when some part lies inside; false, values
// untouched, when none does (a line passing outside a corner included).
bool ClipLine(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t left, int32_t top, int32_t right,
              int32_t bottom);

// One pixel of the anti-aliased line mixed with ramp entry k (0..255): each of red, green and blue
// becomes (old x f + entry) >> 8 held to 255, f = k except 256 for k = 255, so the old pixel keeps
// k/256 and the pen adds the rest; the fourth byte becomes the pen's coverage 255 - k.
uint32_t BlendCoverage(uint32_t pixel, uint32_t k, const Color16& entry);

// Wu's anti-aliased line between two picture points, drawn from both ends at once with the ramp's
// intensities into the current target; integer arithmetic only.
void DrawLineAA(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const ColorRamp* ramp);
