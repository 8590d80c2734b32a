/*
 * Converts between client and window rectangles by adding or removing the frame and caption
 * margins. With frameX 4, frameY 4 and caption 19, client 100, 100, 300, 250 gives window 96, 77,
 * 304, 254, and ClientRectOfWindow(96, 77, 200, 150) gives the client back.
 */
#include "ui/FloatingGeometry.h"

Rect32 WindowRectForClient(const Rect32& client, const FrameMetrics& m)
{
    return Rect32{client.left - m.frameX, client.top - m.caption - m.frameY, client.right + m.frameX,
                  client.bottom + m.frameY};
}

Rect32 ClientRectOfWindow(int32_t windowLeft, int32_t windowTop, int32_t width, int32_t height,
                          const FrameMetrics& m)
{
    const int32_t left = windowLeft + m.frameX;
    const int32_t top = windowTop + m.caption + m.frameY;
    return Rect32{left, top, left + width, top + height};
}

Rect32 AtOrigin(const Rect32& r) { return Rect32{0, 0, r.right - r.left, r.bottom - r.top}; }

bool SameRect(const Rect32& a, const Rect32& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
