/*
 * Converts clip times between host units and the whole frames a scrollbar counts in, and works out
 * where the bar moves. Setting up the bar starts with the frame rate, because the marker queries
 * take it as an argument; start, end and position are then divided by the units of one frame. A
 * scroll event yields a new frame position, which is multiplied back into host units. No state is
 * kept between calls.
 */
#include "host/ClipTiming.h"

#include <cstdint>

namespace {

int32_t ClampToInt32(int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return int32_t(v);
}

}  // namespace

int32_t ClipFrameRate(const ClipView& clip)
{
    if (clip.hostVersion < 5)
        return clip.frameRate;
    // A host that gives 0 units per frame is read as 1 (UnitsPerFrame), so nothing divides by 0.
    const int32_t unitsPerFrame = clip.UnitsPerFrame();
    // Adding half a divisor first makes the truncating division round: 30000 units per second at
    // 1001 per frame gives (500 + 30000) / 1001 = 30, not 29.
    const uint32_t units = uint32_t(unitsPerFrame / 2) + uint32_t(clip.unitsPerSecond);
    return int32_t(units / uint32_t(unitsPerFrame));
}

ClipScrollSetup ClipScrollSetupFor(const ClipView& clip, int32_t clipRef, const ClipMarkerSource* markers)
{
    const int32_t fps = ClipFrameRate(clip);
    const int32_t offset = markers != nullptr ? markers->call(markers->context, clipRef, 2, fps) : -1;
    int64_t start = 0;
    if (offset != -1)
        start = markers->call(markers->context, clipRef, 0, int32_t(uint32_t(fps) - uint32_t(offset)));
    // In 64 bits: a marker near the end of the 32-bit range must not wrap the end around.
    const int64_t end = start + clip.duration;
    // Only the end is tested, so a position before the marked start passes through unchanged.
    const int64_t position = end < clip.currentPos ? start : clip.currentPos;

    const int32_t unitsPerFrame = clip.UnitsPerFrame();  // 1 below version 5
    ClipScrollSetup s;
    s.minimum = ClampToInt32(start / unitsPerFrame);
    s.maximum = ClampToInt32(end / unitsPerFrame);
    s.position = ClampToInt32(position / unitsPerFrame);
    return s;
}

int32_t ClipScrollPositionToHost(const ClipView& clip, int32_t barPosition)
{
    return ClampToInt32(int64_t(barPosition) * clip.UnitsPerFrame());
}

bool StepClipScrollPosition(uint32_t code, const ClipScrollState& bar, int32_t pageStep, int32_t* newPosition)
{
    // Held in 64 bits so that adding or subtracting a step near the int32 limits cannot overflow
    // before the range test.
    const int64_t position = bar.position;
    int64_t next;
    switch (code) {
    case kScrollLineUp:
        next = position - 1;
        if (next < bar.minimum)
            return false;
        break;
    case kScrollLineDown:
        next = position + 1;
        if (next > bar.maximum)
            return false;
        break;
    case kScrollPageUp:
        next = position - pageStep;
        if (next < bar.minimum)
            next = bar.minimum;
        break;
    case kScrollPageDown:
        next = position + pageStep;
        if (next > bar.maximum)
            next = bar.maximum;
        break;
    case kScrollThumbPosition:
    case kScrollThumbTrack:
        // Taken as it is, without a test against minimum and maximum.
        next = bar.trackPosition;
        break;
    default:
        return false;
    }
    *newPosition = int32_t(next);
    return true;
}
