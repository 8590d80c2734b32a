// The arithmetic of the floating windows' own resize loops: the corner that stays fixed for a
// sizing border, the outline rectangles, the scope windows' standard outer sizes with their
// one-step snapping, the preview's free outline with its minimum and optional 4:3 shape, and the
// strips of the XOR outline. Sizes here are outer window sizes; the frame extent (the window's
// outer size less its client size) converts between outer and client sizes.
#pragma once

#include <cstdint>

#include "host/FixedPoint.h"
#include "host/HostRecords.h"

// The sizing-border hit-test codes of WM_NCLBUTTONDOWN.
enum : int32_t {
    kHitLeft = 10,
    kHitRight = 11,
    kHitTop = 12,
    kHitTopLeft = 13,
    kHitTopRight = 14,
    kHitBottom = 15,
    kHitBottomLeft = 16,
    kHitBottomRight = 17,
};

// The corner that stays put during a drag. Mode 1: the anchor is the top-right corner, 2 the
// top-left, 3 the bottom-right, 4 the bottom-left.
struct ResizeAnchor {
    int32_t x = 0, y = 0;   // screen coordinates
    int32_t mode = 2;
    int32_t hitCode = 0;
};

// The anchor for a drag started on hitCode with the window at `window` (screen coordinates).
// False for a code outside the sizing borders (caption, system menu, close box...).
bool AnchorForHit(int32_t hitCode, const Rect32& window, ResizeAnchor* anchor);

// An outline (or the window) of width x height placed at the anchor.
Rect32 OutlineAt(const ResizeAnchor& anchor, int32_t width, int32_t height);

// The seven standard scope client sizes (ScopeSizes entries 1-7) as outer window sizes.
struct ScopeOutlineSizes {
    int32_t width[7];
    int32_t height[7];
};
ScopeOutlineSizes MakeScopeOutlineSizes(int32_t extentWidth, int32_t extentHeight);

// The entry equal to the outer size in both directions; 0 when none matches.
int32_t FindScopeSizeIndex(const ScopeOutlineSizes& sizes, int32_t width, int32_t height);
// For the side edges (codes 10 and 11) the entry with the largest width below `width`, for the
// other borders the one with the largest height below `height`; -1 when there is none.
int32_t NextSmallerScopeSize(const ScopeOutlineSizes& sizes, int32_t hitCode, int32_t width, int32_t height);
// The same with the smallest width or height above; -1 when there is none.
int32_t NextLargerScopeSize(const ScopeOutlineSizes& sizes, int32_t hitCode, int32_t width, int32_t height);

// One mouse move of the scope loop at the screen point: the entry to draw from now on (`drawn`
// when the outline stays). Each move changes the outline by at most one size step: it settles on
// the largest entry whose width (side edges) or height (other borders) the mouse's distance from
// the anchor reaches, never below the first; for the top and bottom edges and the corners a
// shrinking step also needs the mouse no farther than the drawn width from the anchor horizontally.
int32_t ScopeResizeMove(const ScopeOutlineSizes& sizes, const ResizeAnchor& anchor, int32_t drawn, Point32 mouse);

struct OutlineSize {
    int32_t width = 0, height = 0;
};

// One mouse move of the preview loop: the new outer size for the screen point. The side edges keep
// the height and the top and bottom edges the width; the client never gets below 160 x 120; with
// keep43 the client is made 4:3, led by the height for the top and bottom edges and by the width
// otherwise.
OutlineSize PreviewResizeMove(const ResizeAnchor& anchor, OutlineSize current, Point32 mouse, int32_t extentWidth,
                              int32_t extentHeight, bool keep43);

// The four strips of a frame-thick outline of r (cx wide at the sides, cy high at the top and the
// bottom) in the order top, left, bottom, right. They do not overlap, so inverting them twice
// restores the screen.
void OutlineStrips(const Rect32& r, int32_t cx, int32_t cy, Rect32 strips[4]);
