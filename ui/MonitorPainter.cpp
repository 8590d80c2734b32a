#include "ui/MonitorPainter.h"

namespace {

// The world's current map, or null when the world was never made (id 0) or its map is empty (a
// disposed world's handle, or one the host could not fill).
PixMapHandle LiveMap(const HostWorlds& worlds, int16_t id)
{
    if (id == 0)
        return nullptr;
    PixMapHandle pm = worlds.getWorldPixMap(id);
    return ViewOf(pm).Empty() ? nullptr : pm;
}

// Re-reads both maps into the frame; true when both are live.
bool RefreshMaps(DialogFrame& frame, const HostWorlds& worlds, const MonitorPaintRequest& request)
{
    PixMapHandle src = LiveMap(worlds, request.srcWorld);
    PixMapHandle dst = LiveMap(worlds, request.dstWorld);
    if (request.srcWorld != 0)
        frame.pmSrc = src;
    if (request.dstWorld != 0)
        frame.pmDst = dst;
    return src != nullptr && dst != nullptr;
}

}  // namespace

MonitorPaintResult PaintMonitorPicture(DialogFrame& frame, const MonitorState& monitor,
                                       const MonitorPaintRequest& request, const HostWorlds& worlds,
                                       const ClipView& clip, DeviceContextRef dc)
{
    MonitorPaintResult result;
    result.picture = request.floating ? request.client : DockedPictureRect(request.client);
    if (!RefreshMaps(frame, worlds, request))
        return result;

    const Rect32 srcBounds = (*frame.pmSrc)->bounds;
    if (frame.srcValid == 0) {
        if (clip.fetchFrame != nullptr) {
            clip.fetchFrame(clip.fetchContext, request.framePos, frame.pmSrc, srcBounds);
            result.fetched = true;
        }
        frame.srcValid = 1;
    }
    if (frame.dstValid == 0) {
        frame.dstValid = 1;
        if (request.render != nullptr)
            request.render(request.renderContext, frame.pmSrc, frame.pmDst);
        result.rendered = true;
    }
    // The fetch or the render may have made worlds, which re-issues every map: read them again
    // before drawing.
    if (!RefreshMaps(frame, worlds, request))
        return result;

    const Rect32 bounds = (*frame.pmSrc)->bounds;
    if (request.floating)
        result.picture = bounds;
    result.source = MonitorSourceRect(monitor, request.floating, result.picture, bounds);
    result.drewPicture = true;
    if (request.splitPos == 0) {
        worlds.drawPixMap(frame.pmDst, dc, result.source, result.picture);
        return result;
    }
    const bool across = request.splitHorizontal != 0;
    result.split = true;
    result.splitRects = ComputeSplitRects(result.picture, result.source, request.splitPos, across);
    worlds.drawPixMap(frame.pmSrc, dc, result.splitRects.b, result.splitRects.a);
    worlds.drawPixMap(frame.pmDst, dc, result.splitRects.d, result.splitRects.c);
    ComputeSplitMarkers(result.splitRects.a, across, result.markers);
    return result;
}
