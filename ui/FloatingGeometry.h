// Where a floating window of the settings dialogs (the floating preview) lies for a client
// rectangle, and back: the window has a sizing frame and a caption, its client area sits inside
// them. Rectangles are left, top, right, bottom in screen pixels.
#pragma once

#include <cstdint>

#include "host/HostRecords.h"

// The system's frame width and height and caption height (SM_CXFRAME, SM_CYFRAME, SM_CYCAPTION).
struct FrameMetrics {
    int32_t frameX;
    int32_t frameY;
    int32_t caption;
};

// The window rectangle whose client area is exactly `client`.
Rect32 WindowRectForClient(const Rect32& client, const FrameMetrics& m);

// The client area in screen coordinates of a window at (windowLeft, windowTop) with a client
// area of width x height.
Rect32 ClientRectOfWindow(int32_t windowLeft, int32_t windowTop, int32_t width, int32_t height,
                          const FrameMetrics& m);

// The rectangle moved to the origin: 0, 0, width, height.
Rect32 AtOrigin(const Rect32& r);

bool SameRect(const Rect32& a, const Rect32& b);
