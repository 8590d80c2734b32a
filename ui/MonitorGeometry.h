// The picture monitor's arithmetic: zoom indices for a frame and picture size, pan limits, the
// zoom, hand, split and sample tools' steps, the painter's rectangles, the split markers and the
// zebra stripe pattern. Plain values in, plain values out; the window procedures of the docked
// monitor and of the floating preview call these and do only the Win32 part themselves.
//
// Coordinates: the docked monitor is a 162 x 122 control whose 160 x 120 picture starts at client
// (1, 1) inside a one-pixel black frame; mouse points are client coordinates, frame pixel included.
// Pans are in zoomed monitor pixels at the current factor: frame pixel = (pan + monitor point) /
// factor.
#pragma once

#include <cstdint>

#include "host/FixedPoint.h"
#include "host/HostRecords.h"

enum {
    kMonitorControlWidth = 162,
    kMonitorControlHeight = 122,
    kMonitorPictureWidth = 160,
    kMonitorPictureHeight = 120,
    // The largest zoom index any frame can have: index 1 fits, index k >= 2 shows factor
    // zoomBase + k - 2, and the last index is the first whose factor is 10.0 or more (factor 13 of
    // the table), reached at k = 15 when zoomBase is 0.
    kMaxZoomIndex = 15,
};

// The monitor's part of a settings dialog's state. At most one tool flag is set.
struct MonitorState {
    uint8_t sampleTool = 0;
    uint8_t zoomTool = 0;
    uint8_t handTool = 0;
    uint8_t splitTool = 0;
    int16_t zoomIndex = 1;      // 1 = fitted; k > 1 = ZoomFactors[zoomBase + k - 2]
    int16_t zoomBase = 0;       // first factor index at which the frame overfills the picture area
    int16_t zoomIndex100 = 0;   // the index whose factor is 1.0; 0 when no index shows 1.0
    int16_t zoomIndexMax = 1;   // the largest zoom index
    int16_t panX = 0;           // zoomed monitor pixels, 0 .. the pan limit of zoomIndex
    int16_t panY = 0;
    int32_t mouseX = 0;         // last mouse point of the monitor tools, client coordinates
    int32_t mouseY = 0;
    int32_t dragX = 0;          // the hand's last drag point
    int32_t dragY = 0;
};

struct ZoomIndices {
    int16_t zoomBase;
    int16_t zoomIndex100;
    int16_t zoomIndexMax;
};

// The zoom indices of a frameWidth x frameHeight frame shown in a pictureWidth x pictureHeight
// area. Every search stays inside the factor table:
//  - zoomBase is the first factor that makes the frame larger than the area in both directions,
//    or kZoomFactorCount when none does (in the docked monitor a frame 8 pixels wide or 6 high or
//    smaller): the monitor then only fits, zoomIndexMax is 1;
//  - with zoomBase 0 (frames above 1600 x 1200) index 1 stands for no factor of the table and the
//    searches start at index 2;
//  - zoomIndex100 is 0 when 1.0 lies below the factor of index 1 (frames narrower than 107 or
//    lower than 81 pixels); it only chooses the cursors.
ZoomIndices ComputeZoomIndices(int32_t frameWidth, int32_t frameHeight, int32_t pictureWidth, int32_t pictureHeight);

// Sets the state's zoom indices for the frame and area, and the fitted view with no pan.
void ResetMonitorZoom(MonitorState* state, int32_t frameWidth, int32_t frameHeight, int32_t pictureWidth,
                      int32_t pictureHeight);

// The factor zoom index k shows (k >= 2); the index into the table is held to its ends.
double ZoomFactorAt(const MonitorState& state, int32_t zoomIndex);

// The largest pan at each zoom index: x[k - 1], y[k - 1] for zoom index k. Index 1 (fitted) is 0,
// indices 2 .. zoomIndexMax are trunc(W x factor - w) and trunc(H x factor - h), computed in
// double and held to 0 .. 32767.
struct PanLimits {
    int16_t x[kMaxZoomIndex];
    int16_t y[kMaxZoomIndex];
    int16_t count;   // entries filled: zoomIndexMax, at most kMaxZoomIndex
};
PanLimits ComputePanLimits(const MonitorState& state, int32_t frameWidth, int32_t frameHeight, int32_t pictureWidth,
                           int32_t pictureHeight);
// The limits of zoom index k; 0 for an index with no entry (fitted, or outside the table).
int16_t PanLimitX(const PanLimits& limits, int32_t zoomIndex);
int16_t PanLimitY(const PanLimits& limits, int32_t zoomIndex);

// The geometry the tool steps need: the frame size (frameRect) and the picture area.
struct MonitorGeometry {
    int32_t frameWidth, frameHeight;
    int32_t pictureWidth, pictureHeight;
};

// A zoom tool click at state.mouseX, mouseY. Zoom out (Ctrl held) at index 1 and zoom in at
// zoomIndexMax change nothing and return false (the caller only resynchronises the tool strip).
// Otherwise the frame point under the mouse is centred in the picture at the next factor, the pan
// held to the new index's limits, the index stepped by one, and true returned (invalidate).
bool ZoomClick(MonitorState* state, bool zoomOut, const MonitorGeometry& geometry);

// A hand drag to the point (mouseX, mouseY), given as the low and high words of the message (so
// that a captured mouse left of or above the monitor arrives as a large value and the 16-bit
// deltas come out right). Pans by the delta, held to the current index's limits; an overshoot
// past a limit shifts the remembered point, so the picture stays still while the mouse comes
// back, until it is where the limit was reached. Returns true when it moved (invalidate); a move
// of 0, 0 changes nothing. The caller calls it only at zoomIndex > 1 with the preview docked.
bool HandDrag(MonitorState* state, int32_t mouseX, int32_t mouseY, const PanLimits& limits);

// The split line from a point: with across (Ctrl held) from y and the height, else from x and the
// width. The picture starts at `origin` (1 in the docked monitor, the frame pixel before it; 0 or
// 1 in the floating window, as the dialog's form has it): at or before origin 0 (no split), at or
// past origin + size 0x10000 (all source), else ((point - origin) x 65536) / size. Stores into
// *splitPos and *splitHorizontal and returns whether either changed (invalidate).
bool PlaceSplit(int32_t* splitPos, uint8_t* splitHorizontal, int32_t mouseX, int32_t mouseY, bool across,
                int32_t pictureWidth, int32_t pictureHeight, int32_t origin);

// The frame pixel the docked sample tool reads for state.mouseX, mouseY: the mapped point held to
// the frame. Returns false (take no sample) when the frame is empty or the point lies outside
// the source world of worldWidth x worldHeight (while the preview floats the world has the floating
// window's size and the docked mapping does not apply to it).
bool DockedSamplePoint(const MonitorState& state, const MonitorGeometry& geometry, int32_t worldWidth,
                       int32_t worldHeight, Point32* point);
// The floating window's sample: the client point is the world's pixel, held to the world.
// Returns false when the world is empty.
bool FloatingSamplePoint(int32_t mouseX, int32_t mouseY, int32_t worldWidth, int32_t worldHeight, Point32* point);

// The painter's rectangles. The picture rectangle R: docked, the client rectangle less its one-pixel
// frame; floating, the source world's bounds.
Rect32 DockedPictureRect(const Rect32& client);
// S, the frame part shown: at zoomIndex > 1 in the docked monitor from the factor and the pan
// (every conversion truncating toward zero), else the whole world (frameBounds).
Rect32 MonitorSourceRect(const MonitorState& state, bool floating, const Rect32& picture, const Rect32& frameBounds);

// A split picture: A and B are the destination and source rectangles of the source part (left or
// upper), C and D those of the filtered part.
struct SplitRects {
    Rect32 a, b, c, d;
};
SplitRects ComputeSplitRects(const Rect32& picture, const Rect32& source, int32_t splitPos, bool across);

// A marker polygon: a right-angled triangle with 7-pixel legs, or four corners when the source part
// is thinner than 7 pixels, so that it stays inside the part.
struct SplitMarker {
    Point32 points[4];
    int32_t count;   // 3 or 4
};
// The two markers at the ends of the split line, in the source part A: across, the right then the
// left end; down, the lower then the upper end.
void ComputeSplitMarkers(const Rect32& a, bool across, SplitMarker markers[2]);

// Rows of the 8 x 8 stripe pattern for a zebra tick: row r is 0x77, 0xEE, 0xDD, 0xBB at
// (r + tick) mod 4, diagonal lines one pixel wide every four pixels that move one step per tick.
// Tick 0 is also the hatch of the docked monitor while the preview floats.
void ZebraPatternRows(int32_t tick, uint8_t rows[8]);
