// The vectorscope: every sampled pixel's colour difference pair (U on the horizontal B-Y axis, V on
// the vertical R-Y axis) plotted around the centre of the scope world, over a graticule with the
// two axes, a circle and the six colour-bar targets, an optional overlay of the filter's own and a
// cross at the sampled pixel.
//
// Portable: the render draws straight into the scope world's pixel map; the Win32 scope windows
// hand it the window system's part of the graticule (the stored 160 x 120 picture, or the labels
// and calibration text at the larger sizes) and show the world afterwards.
//
// Geometry: the graticule is laid out in U/V code units of full-range video; one unit is
// uX = W x 19325 / 160 and uY = H x 19325 / 120 (16.16 pixels) for a world of W x H. The trace's
// gain follows the levels (255 codes of white over black at 100 %, 4/3 as much at 75 %).
#pragma once

#include <cstdint>

#include "filters/shared/SampleStatistics.h"
#include "host/ColorTables.h"
#include "host/DrawAA.h"
#include "host/HostRecords.h"
#include "host/PixelMap.h"
#include "host/VideoLevels.h"

// The vectorscope's fixed colours (8-bit channels are the high bytes).
extern const Color16 kVectorscopeCross;    // sample cross: magenta
extern const Color16 kVectorscopeAmber;    // axes, labels, texts, circle, target boxes
extern const Color16 kVectorscopeDimAmber; // target centre marks

// The six trace colours (0x00RRGGBB), brightest first; a point hit again steps up by the blue
// byte of the pixel it lands on.
constexpr int kVectorscopePaletteCount = 6;
extern const uint32_t kVectorscopePalette[kVectorscopePaletteCount];

// Fractions (16.16) added to the plotted coordinates, one (x, y) pair per plotted point, seven
// pairs in turn from the first at every render.
constexpr int kTraceJitterPairs = 7;
extern const int32_t kTraceJitter[kTraceJitterPairs][2];

// A colour-bar target: box size, hue angle (degrees counterclockwise from +B-Y) and magnitude as a
// fraction of the circle's radius.
struct VectorscopeTarget {
    double boxSize;
    double angle;
    double magnitude;
};
constexpr int kVectorscopeTargetCount = 6;
// Magenta, red, yellow, green, cyan, blue.
extern const VectorscopeTarget kVectorscopeTargets[kVectorscopeTargetCount];

// Drawn over the trace before the sample cross: the gains (16.16 pixels per U or V code), the
// scope's centre (column, picture row from the top) and the world drawn in (also the current draw
// target while it runs). `context` is the caller's.
typedef void (*VectorscopeOverlayProc)(const void* context, int32_t xGain, int32_t yGain, int32_t centreX,
                                       int32_t centreY, PixMapHandle world);

// Everything a render reads besides the two maps.
struct VectorscopeRequest {
    bool traceEnable = true;          // off: graticule only, no overlay, no cross
    int32_t fadeScale = 0x10000;      // 16.16 brightness of the trace palette
    const SampleStatistics* statistics = nullptr;  // read: sampleResult (none: no cross)
    bool sampleEnable = false;        // draw the sample cross
    int16_t calibration = 1;          // 0 = 100 %, 1 = 75 %; any other value counts as 75 %
    int16_t lineCount = 0;            // 0 = every line, -1 = startLine only, else about that many
    int16_t startLine = 0;            // stored row traced when lineCount is -1
    VectorscopeOverlayProc overlay = nullptr;
    const void* overlayContext = nullptr;
    VideoLevels levels = kDefaultVideoLevels;  // the black setting is not used
    bool colorTrace = false;          // plot the source pixels instead of the palette
    // The window system's part of the graticule, the world's size: at 160 pixels wide the whole
    // stored graticule picture; at other widths the labels and calibration text on black, under
    // the axes, circle and targets drawn here. An empty map stands for black.
    PixelMap graticule;
};

// The scope's gains and geometry for a world of W x H.
struct VectorscopeGeometry {
    int32_t width, height;
    int32_t centreX, centreY;  // W / 2, H / 2
    int32_t unitX, unitY;      // 16.16 pixels per graticule unit
    int32_t gainX, gainY;      // 16.16 pixels per U or V code of the trace
    int32_t uMax, vMax;        // points with |U| >= uMax or |V| >= vMax are not traced
};
// Levels that give no scale fall back to the defaults (UsableLevels); every divisor is at least 1.
VectorscopeGeometry VectorscopeGeometryFor(int32_t width, int32_t height, int16_t calibration,
                                           const VideoLevels& levels);

// n graticule units in pixels along an axis of `unit` (FixedMul16(n, unit)).
int32_t GraticulePixels(int32_t n, int32_t unit);

// One solid axis segment in picture coordinates, drawn as the window system draws a line: from
// (x0, y0) toward (x1, y1), the end point itself left out.
struct AxisSegment {
    int32_t x0, y0, x1, y1;
};
constexpr int kVectorscopeAxisCount = 6;
void VectorscopeAxes(const VectorscopeGeometry& g, AxisSegment out[kVectorscopeAxisCount]);

// Where the window system writes the graticule's texts (left-aligned, on the baseline), from the
// large font's ascent and descent and the widths it measures, and the text font's.
struct TextPlacement {
    int32_t x, y;
};
struct VectorscopeLabelMetrics {
    int32_t ascent, descent;   // large font
    // Large-font widths of "M", "R", "YL", "Y", "G", "CY", "C".
    int32_t widthM, widthR, widthYL, widthY, widthG, widthCY, widthC;
    int32_t textAscent;        // text font
    int32_t calibrationWidth;  // text-font width of the calibration text with five trailing spaces
};
enum VectorscopeText : int {
    kTextBY, kTextRY,          // "B-Y", "R-Y" (large font)
    kTextM, kTextG1,           // "M" large, "G" small
    kTextR,                    // "R"
    kTextY1, kTextL,           // "Y" large, "L" small
    kTextG2,                   // "G"
    kTextC, kTextY2,           // "C" large, "Y" small
    kTextB,                    // "B"
    kTextCalibration,          // "Target = 100%" or "Target = 75%" (text font)
    kVectorscopeTextCount
};
// The letter of each text and the font it uses (0 large, 1 small, 2 text).
extern const char* const kVectorscopeTexts[kVectorscopeTextCount];
extern const uint8_t kVectorscopeTextFont[kVectorscopeTextCount];
// "Target = 100%" for calibration 0, else "Target = 75%"; the measured form has five spaces more.
const char* VectorscopeCalibrationText(int16_t calibration);
const char* VectorscopeCalibrationMeasure(int16_t calibration);
void PlaceVectorscopeTexts(const VectorscopeGeometry& g, const VectorscopeLabelMetrics& m,
                           TextPlacement out[kVectorscopeTextCount]);

// The font sizes of the drawn graticule in tenths of a point (height, width), from the height.
struct FontSize {
    int32_t height, width;
};
FontSize VectorscopeLargeFont(int32_t h);
FontSize VectorscopeSmallFont(int32_t h);
FontSize VectorscopeTextFont(int32_t h);

// One colour-bar target's box into the current draw target: magnitude and angle as in the table,
// radius the circle's in pixels, the box drawn with the amber ramp and its centre mark with the
// dim ramp, about the centre (cx, cy) in picture coordinates.
void DrawTargetBox(double magnitude, double angle, int32_t radius, const ColorRamp* amber, const ColorRamp* dim,
                   double boxSize, int32_t cx, int32_t cy);

// The vectorscope of `source` into `scope` (the whole world is redrawn). Every point is drawn
// inside the world; the current draw target and pen are as they were afterwards.
void RenderVectorscope(const PixelMap& source, const PixelMap& scope, const VectorscopeRequest& request);

// The trace alone over what the world holds (used by RenderVectorscope; exposed for the speed
// comparison and the tests): returns the number of points plotted.
int64_t TraceVectorscope(const PixelMap& source, const PixelMap& scope, const VectorscopeGeometry& g,
                         const VectorscopeRequest& request);
