// The waveform monitor's picture: an IRE graticule (a line every 10 IRE, labelled every 20 IRE,
// and the 7.5 IRE set-up line), the luma of the sampled picture lines plotted against their
// column in stepped phosphor greens or in the picture's own colours, an optional chroma envelope,
// the current and held peak bars and the cross at the sampled pixel.
//
// Everything is drawn into 32-bit pixel maps, no window system types inside. The caller (the
// Win32 scope windows) hands over:
//   - the frame the scope shows (source),
//   - the scope's pixel world (scope), the result,
//   - a work map of WaveformWorkSize(scope, scale) pixels (the host's temporary pixel world),
//     where the picture is built at full size before it is averaged 2:1 (docked, scale 2) or
//     copied (floating, scale 1) into the scope. With scale 1 the work map may be the scope
//     itself;
//   - a WaveformRequest with what the dialog state, the clip's record and the preferences say.
// The scope window then shows the scope world in its window as it does for any re-show.
//
// The graticule's numbers are text in a scaled window-system font (Arial bold, H / 2 tenths of a
// point, measured at the device's physical size). They are the one part left to the Win32 layer:
// the render computes where each label goes (WaveformLabel: the value, its right edge and its
// baseline in work-map rows counted from the top) and calls the caller's WaveformLabelPainter
// with the work map after the graticule lines and before the trace, so that the trace's palette
// steps over label pixels as over any other lit pixel. A painter draws each value with "%d",
// aligned right and on the baseline, with a transparent background in kWaveformGraticuleColor,
// for instance into a device-independent section over a copy of the work map whose lit pixels it
// then copies back. Without a painter (null) the graticule has no numbers.
//
// The level scale divides by the video levels; levels that give no usable scale (white not above
// black, black at or above 100 IRE, or a graticule with more 10 IRE intervals than the work map
// has rows for) are replaced by the default levels 255 / 0 / 0 IRE, and every other divisor is
// held at 1 or more, so that no levels from a record or the registry divide by zero. Every pixel
// written (graticule, trace, envelope, bars, cross) is clipped to the work map.
#pragma once

#include <cstdint>

#include "host/PixelMap.h"
#include "host/VideoLevels.h"

struct SampleStatistics;

// Trace values (luma code plus the graticule's offset) of the last render's extremes, reset to
// 0x8000 / 0 at every render, and of the extremes since the peak indicators were last switched
// on (ResetHeldPeaks); compared unsigned. They live as long as the plug-in.
extern uint32_t gPeakMin, gPeakMax;
extern uint32_t gHeldPeakMin, gHeldPeakMax;

// The chroma envelope is filled sample by sample, as the trace goes, or (in palette mode, where
// the result is the same) counted per column and filled once after the trace. Set, the render
// always takes the sample-by-sample fill: the reference the tests compare the counted one with.
extern bool gWaveformEnvelopePerSample;

// gHeldPeakMin = 0x8000, gHeldPeakMax = 0.
void ResetHeldPeaks();

// The fixed colours (0x00RRGGBB) of the graticule lines and labels and of the 7.5 IRE line.
constexpr uint32_t kWaveformGraticuleColor = 0x00CD9219u;
constexpr uint32_t kWaveformSetupLineColor = 0x007B570Fu;

struct WaveformRequest {
    int32_t scale = 2;             // 2 docked (built at twice the scope's size), else 1 floating
    uint8_t traceEnable = 1;       // draw the trace and everything on it; 0 leaves the graticule
    int32_t fadeScale = 0x10000;   // 16.16 brightness of the trace, envelope and cross
    uint8_t sampleEnable = 0;      // draw the sample cross
    uint8_t sampleResult[4] = {};  // the sample colour, red, green, blue in bytes 1-3
    int32_t sampleX = -1;          // sample column in source pixels (-1: none taken)
    int16_t lineCount = 0;         // 0 every source line, -1 only startLine, else about that many
    int16_t startLine = 0;         // stored source row plotted when lineCount is -1
    uint8_t chromaDisplay = 0;     // draw the chroma envelope
    VideoLevels levels = kDefaultVideoLevels;
    uint8_t colorTrace = 0;        // plot the source pixels' own colours instead of the palette
    uint8_t peakIndicators = 0;    // draw the current and held peak bars
};

// The sample's part of the request from the record's statistics block.
void SetWaveformSample(WaveformRequest& request, const SampleStatistics& statistics, uint8_t sampleEnable);

// The level scale of the graticule: gratLow..gratHigh IRE in 10 IRE intervals, black0 the code
// value of 0 IRE and span the codes per 100 IRE.
struct WaveformScale {
    VideoLevels levels;      // the levels used: the requested ones or the 255 / 0 / 0 fallback
    bool fellBack = false;   // the requested levels gave no usable scale
    int64_t irePerCode = 0;  // 16.16
    int64_t black0 = 0;
    int64_t span = 0;
    int64_t gratLow = 0, gratHigh = 0, gratSpan = 0, intervals = 0;
};

// Where everything lies in a work map of width x height for a source sourceWidth wide; stored
// rows count from the bottom of the work map.
struct WaveformLayout {
    WaveformScale scale;
    int32_t width = 0, height = 0;
    int32_t labelX = 0;         // first trace column; labels end 2 pixels left of it
    int32_t graticuleHeight = 0;
    int32_t bottom = 0;         // stored row of the graticule's bottom line (J)
    int64_t sourceStep = 1;     // 16.16 source columns per trace column (K)
    int32_t endX = 0;           // last trace column
    int64_t pixelsPerCode = 1;  // 16.16 (L)
    int64_t offset = 0;         // trace value = luma + offset (X)
    int64_t ceiling = 0;        // trace value of the graticule's top (O)
};

WaveformScale ComputeWaveformScale(const VideoLevels& levels, int32_t workHeight);
WaveformLayout ComputeWaveformLayout(const VideoLevels& levels, int32_t workWidth, int32_t workHeight,
                                     int32_t sourceWidth);

// Stored row of trace value v: bottom + round(v x L), halves up.
int64_t WaveformRowOf(const WaveformLayout& layout, int64_t v);
// Window row (counted from the top) of the graticule line `codes` above the graticule's bottom,
// on an odd row so that a 2-pixel pen covers one pair of rows of the 2:1 average.
int64_t WaveformGraticuleRow(const WaveformLayout& layout, int64_t codes);

// One graticule number: drawn aligned right at x (exclusive) with its baseline on row baseline
// (rows of the work map counted from the top).
struct WaveformLabel {
    int32_t value;
    int32_t x;
    int32_t baseline;
};
struct WaveformLabels {
    enum { kMax = 64 };
    WaveformLabel labels[kMax];
    int32_t count = 0;
    int32_t fontTenths = 0;   // font height and width in tenths of a point (work height / 2)
    uint32_t color = kWaveformGraticuleColor;
};
// Draws the labels into the work map (window system text); context is the caller's.
typedef void (*WaveformLabelPainter)(void* context, const PixelMap& work, const WaveformLabels& labels);

// Size of the work map: scale x the scope's size (scale 2 docked, else 1).
void WaveformWorkSize(const PixelMap& scope, int32_t scale, int32_t* width, int32_t* height);

// Renders the waveform of source into scope through work. False, with the scope left as it was,
// when the scope or the work map is empty or the work map does not have WaveformWorkSize; the
// current peaks are reset in any case. An empty source gives the bare graticule.
bool RenderWaveform(const PixelMap& source, const PixelMap& scope, const PixelMap& work,
                    const WaveformRequest& request, WaveformLabelPainter painter = nullptr,
                    void* painterContext = nullptr);
