// The picture monitor's painting pass over the host's world services: fetch the clip's frame into
// the source world while it is stale, have the filter render the destination world while that is
// stale, then draw the fitted, zoomed or split picture with the host's DrawPixMap. The Win32 painter
// calls it between BeginPaint and EndPaint and draws the frame, the split markers and the overlays
// itself from the rectangles it returns.
#pragma once

#include <cstdint>

#include "host/HostWorlds.h"
#include "ui/DialogFrame.h"
#include "ui/MonitorGeometry.h"

// The filter's render of the source world into the destination world in preview mode (the
// caller binds its dialog block and the preview flag into context).
typedef void (*MonitorRenderHook)(void* context, PixMapHandle source, PixMapHandle destination);

struct MonitorPaintRequest {
    int16_t srcWorld = 0;        // ids of pwSrc and pwDst; 0 = the world could not be made
    int16_t dstWorld = 0;
    bool floating = false;       // painting the floating window (whole world, no zoom)
    Rect32 client = {};          // docked: the monitor's client rectangle; floating: the client area
    int32_t framePos = 0;        // the frame scrollbar's position, fetched while srcValid is 0
    int32_t splitPos = 0;        // 16.16 fraction of the picture; 0 = no split
    uint8_t splitHorizontal = 0; // the split line runs across (source above)
    MonitorRenderHook render = nullptr;
    void* renderContext = nullptr;
};

struct MonitorPaintResult {
    bool drewPicture = false;    // false: a world is missing; the caller fills `picture` black
    bool fetched = false;        // this pass had the host fetch the source frame
    bool rendered = false;       // this pass rendered the destination (the scopes follow it)
    Rect32 picture = {};         // R, in the target window
    Rect32 source = {};          // S, in frame pixels
    bool split = false;
    SplitRects splitRects = {};  // with split: A, B, C, D
    SplitMarker markers[2] = {}; // with split: the two marker polygons in A
};

// One painting pass. Refreshes frame.pmSrc and frame.pmDst from the world ids (whose maps any new
// world re-issues), fetches when frame.srcValid is 0 and renders when frame.dstValid is 0 (setting
// each), and draws through worlds.drawPixMap into dc. A world with id 0 or an empty map (a failed
// or disposed world) stops the pass before any fetch, render or drawing, with the flags left as
// they were, so the next pass after the world is made again fetches and renders.
MonitorPaintResult PaintMonitorPicture(DialogFrame& frame, const MonitorState& monitor,
                                       const MonitorPaintRequest& request, const HostWorlds& worlds,
                                       const ClipView& clip, DeviceContextRef dc);
