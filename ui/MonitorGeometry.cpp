/*
 * Works out the monitor's zoom, pan, split and painting numbers. ResetMonitorZoom sets the indices
 * in MonitorState first; ZoomClick and HandDrag then step the index and the pan, and
 * DockedSamplePoint and MonitorSourceRect turn the same state into frame pixels. Pan limits are
 * derived from those indices and the sizes passed in, so the indices must belong to the current
 * frame and picture. PlaceSplit stores the split as a fraction of 0x10000, which ComputeSplitRects
 * applies to both picture and source.
 */
#include "ui/MonitorGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Index k's factor index into ZoomFactors (may lie outside the table).
int32_t FactorIndex(int32_t zoomBase, int32_t zoomIndex) { return zoomBase + zoomIndex - 2; }

// The first zoom index k >= 1 whose factor passes `test`, searching only factors inside the
// table; 0 when none does.
template <class Test>
int16_t FirstZoomIndex(int32_t zoomBase, Test test)
{
    // With zoomBase 0, k = 1 gives factor index -1; it is passed over and the search goes on at k
    // = 2.
    for (int32_t k = 1; FactorIndex(zoomBase, k) < kZoomFactorCount; ++k) {
        const int32_t i = FactorIndex(zoomBase, k);
        if (i >= 0 && test(ZoomFactors[i]))
            return static_cast<int16_t>(k);
    }
    return 0;
}

// A pan computed wide, held to 0 .. limit before it becomes 16-bit (trunc toward zero).
int16_t HoldPan(double pan, int32_t limit)
{
    if (!(pan > 0))   // negative, or NaN
        return 0;
    // Compared as double before the cast, because converting a double outside the int16_t range is
    // undefined behaviour.
    if (pan >= limit)
        return static_cast<int16_t>(limit);
    return static_cast<int16_t>(pan);
}

int16_t PanLimit(double scaled, int32_t picture)
{
    // A picture larger than the scaled frame gives a negative difference and so a limit of 0. A
    // 4000-pixel frame at factor 10 less 160 would be 39840 and is held to 32767.
    return HoldPan(scaled - picture, 32767);
}

}  // namespace

ZoomIndices ComputeZoomIndices(int32_t frameWidth, int32_t frameHeight, int32_t pictureWidth, int32_t pictureHeight)
{
    ZoomIndices z;
    // Stays at the count when no factor overfills the picture; index 1 then stands for the table's
    // last entry.
    z.zoomBase = kZoomFactorCount;
    for (int32_t i = 0; i < kZoomFactorCount; ++i) {
        // Both tests are strict: a 320 x 240 frame at a factor of 0.5 fills 160 x 120 exactly and
        // does not pass.
        if (frameWidth * ZoomFactors[i] > pictureWidth && frameHeight * ZoomFactors[i] > pictureHeight) {
            z.zoomBase = static_cast<int16_t>(i);
            break;
        }
    }
    z.zoomIndex100 = FirstZoomIndex(z.zoomBase, [](double f) { return f == 1.0; });
    z.zoomIndexMax = FirstZoomIndex(z.zoomBase, [](double f) { return f >= 10.0; });
    // The table's last factor is 20.0 and index 1 reaches it for every zoomBase up to
    // kZoomFactorCount, so the search always finds one; 1 keeps the monitor fitted otherwise.
    if (z.zoomIndexMax < 1)
        z.zoomIndexMax = 1;
    return z;
}

void ResetMonitorZoom(MonitorState* state, int32_t frameWidth, int32_t frameHeight, int32_t pictureWidth,
                      int32_t pictureHeight)
{
    const ZoomIndices z = ComputeZoomIndices(frameWidth, frameHeight, pictureWidth, pictureHeight);
    state->zoomBase = z.zoomBase;
    state->zoomIndex100 = z.zoomIndex100;
    state->zoomIndexMax = z.zoomIndexMax;
    // Index and pan are reset together, because a pan is measured at the factor of its index and
    // means nothing at another one.
    state->zoomIndex = 1;
    state->panX = 0;
    state->panY = 0;
}

double ZoomFactorAt(const MonitorState& state, int32_t zoomIndex)
{
    int32_t i = FactorIndex(state.zoomBase, zoomIndex);
    // Held at both ends: zoomBase 0 with index 1 would read entry -1, and zoomBase equal to the
    // count with index 2 would read one past the end.
    i = i < 0 ? 0 : (i >= kZoomFactorCount ? kZoomFactorCount - 1 : i);
    return ZoomFactors[i];
}

PanLimits ComputePanLimits(const MonitorState& state, int32_t frameWidth, int32_t frameHeight, int32_t pictureWidth,
                           int32_t pictureHeight)
{
    PanLimits limits = {};
    // Held to the length of the x and y arrays, so the loop below stays inside them whatever
    // zoomIndexMax says.
    const int32_t last = std::min<int32_t>(std::max<int32_t>(state.zoomIndexMax, 1), kMaxZoomIndex);
    limits.count = static_cast<int16_t>(last);
    // Starts at 2 because entry 0, the fitted view, keeps the zero from the initialiser.
    for (int32_t k = 2; k <= last; ++k) {
        const double z = ZoomFactorAt(state, k);
        limits.x[k - 1] = PanLimit(frameWidth * z, pictureWidth);
        limits.y[k - 1] = PanLimit(frameHeight * z, pictureHeight);
    }
    return limits;
}

int16_t PanLimitX(const PanLimits& limits, int32_t zoomIndex)
{
    return zoomIndex >= 1 && zoomIndex <= limits.count ? limits.x[zoomIndex - 1] : 0;
}

int16_t PanLimitY(const PanLimits& limits, int32_t zoomIndex)
{
    return zoomIndex >= 1 && zoomIndex <= limits.count ? limits.y[zoomIndex - 1] : 0;
}

bool ZoomClick(MonitorState* state, bool zoomOut, const MonitorGeometry& g)
{
    // Limits for every index are needed here, since the new pan is held to those of the index
    // being stepped to, not of the current one.
    const PanLimits limits = ComputePanLimits(*state, g.frameWidth, g.frameHeight, g.pictureWidth, g.pictureHeight);
    const int32_t halfW = g.pictureWidth / 2;
    const int32_t halfH = g.pictureHeight / 2;
    if (zoomOut) {
        if (state->zoomIndex <= 1)
            return false;
        const int32_t next = state->zoomIndex - 1;
        double panX = 0, panY = 0;
        // Down to the fitted frame the pan is 0, 0 and no factor is read: with zoomBase 0 the one
        // below the first zoomed index would lie before the table.
        if (next > 1) {
            const double zc = ZoomFactorAt(*state, state->zoomIndex);
            const double zn = ZoomFactorAt(*state, next);
            // The frame point under the mouse, centred in the picture at the lower factor.
            const double fx = std::trunc((static_cast<double>(state->panX) + state->mouseX) / zc);
            const double fy = std::trunc((static_cast<double>(state->panY) + state->mouseY) / zc);
            // In a 160-wide picture at factor 2, pan 200 and mouse 80 give fx = 140. At factor 1
            // the pan becomes (140 - 80 / 1) x 1 = 60, which puts frame pixel 140 in the middle.
            panX = (fx - halfW / zn) * zn;
            panY = (fy - halfH / zn) * zn;
        }
        state->zoomIndex = static_cast<int16_t>(next);
        state->panX = HoldPan(panX, PanLimitX(limits, next));
        state->panY = HoldPan(panY, PanLimitY(limits, next));
        return true;
    }
    if (state->zoomIndex >= state->zoomIndexMax)
        return false;
    Point32 point;
    // This call must come before the index is stepped, so that it works from the current factor;
    // the pans are read from the state after it and held to the limits of the next index.
    PreviewPointToImage(*state, &point, 1, g.frameWidth, g.frameHeight, g.pictureWidth, g.pictureHeight, halfW, halfH,
                        ZoomFactors);
    const int32_t next = state->zoomIndex + 1;
    state->panX = HoldPan(state->panX, PanLimitX(limits, next));
    state->panY = HoldPan(state->panY, PanLimitY(limits, next));
    state->zoomIndex = static_cast<int16_t>(next);
    return true;
}

namespace {

// One axis of a hand step: the pan moved by -delta and held to 0 .. limit; the overshoot moves
// the remembered mouse coordinate with it.
void PanAxis(int16_t* pan, int32_t* mouse, int16_t delta, int32_t limit)
{
    // With pan 5, a drag from 100 to 120 gives p = -15: the pan stops at 0 and the remembered
    // mouse becomes 105, the point where the limit was reached. Coming back to 110 then still
    // leaves the pan at 0, and only going below 105 moves it.
    int32_t p = *pan - delta;
    if (p < 0) {
        *mouse += p;
        p = 0;
    } else if (p > limit) {
        *mouse += p - limit;
        p = limit;
    }
    *pan = static_cast<int16_t>(p);
}

// The 16-bit difference a - b (wrapping, as the message's words do).
int16_t Delta16(int32_t a, int32_t b)
{
    // A captured mouse at -3 arrives as 65533; less a drag point of 2 that is 65531, which as 16
    // bits reads -5. The unsigned subtraction also keeps extreme inputs from overflowing.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)));
}

}  // namespace

bool HandDrag(MonitorState* state, int32_t mouseX, int32_t mouseY, const PanLimits& limits)
{
    // The raw point must be stored first, because PanAxis corrects these same fields in place when
    // a limit is passed.
    state->mouseX = mouseX;
    state->mouseY = mouseY;
    const int16_t dx = Delta16(mouseX, state->dragX);
    const int16_t dy = Delta16(mouseY, state->dragY);
    if (dx == 0 && dy == 0)
        return false;
    PanAxis(&state->panX, &state->mouseX, dx, PanLimitX(limits, state->zoomIndex));
    PanAxis(&state->panY, &state->mouseY, dy, PanLimitY(limits, state->zoomIndex));
    // Taken after PanAxis, so the next delta counts from the corrected point and not from the raw
    // mouse.
    state->dragX = state->mouseX;
    state->dragY = state->mouseY;
    return true;
}

bool PlaceSplit(int32_t* splitPos, uint8_t* splitHorizontal, int32_t mouseX, int32_t mouseY, bool across,
                int32_t pictureWidth, int32_t pictureHeight, int32_t origin)
{
    // Held in 64 bits so that neither origin + size nor the product with 65536 overflows. Mouse 81
    // with origin 1 and width 160 gives 80 x 65536 / 160 = 0x8000, half way. With a size of 0 or
    // less the first two branches take every point, so the division is never reached.
    const int64_t point = across ? mouseY : mouseX;
    const int64_t size = across ? pictureHeight : pictureWidth;
    int32_t pos;
    if (point <= origin)
        pos = 0;
    else if (point >= origin + size)
        pos = 0x10000;
    else
        pos = static_cast<int32_t>((point - origin) * 65536 / size);   // here 0 < point - origin < size
    const uint8_t horizontal = across ? 1 : 0;
    // Compared before the stores below, which overwrite the old values.
    const bool changed = pos != *splitPos || horizontal != *splitHorizontal;
    *splitPos = pos;
    *splitHorizontal = horizontal;
    return changed;
}

namespace {

// Needs last >= 0: with last -1 a v of 0 would come back as -1. Both callers therefore refuse an
// empty size before they call it.
int32_t Hold(int32_t v, int32_t last) { return v < 0 ? 0 : (v > last ? last : v); }

}  // namespace

bool DockedSamplePoint(const MonitorState& state, const MonitorGeometry& g, int32_t worldWidth, int32_t worldHeight,
                       Point32* point)
{
    if (g.frameWidth <= 0 || g.frameHeight <= 0)
        return false;
    const MonitorZoom zoom = {state.zoomIndex, state.zoomBase, state.panX, state.panY, state.mouseX, state.mouseY};
    const Point32 p = MapMonitorPoint(zoom, false, g.frameWidth, g.frameHeight, g.pictureWidth, g.pictureHeight,
                                      g.pictureWidth / 2, g.pictureHeight / 2, ZoomFactors, nullptr, nullptr);
    // The frame pixel around the picture and its last column and row map one pixel past the frame.
    const Point32 held = {Hold(p.x, g.frameWidth - 1), Hold(p.y, g.frameHeight - 1)};
    // The point was held to the frame, not to the world, so a world smaller than the frame still
    // needs this test.
    if (held.x >= worldWidth || held.y >= worldHeight)
        return false;
    *point = held;
    return true;
}

bool FloatingSamplePoint(int32_t mouseX, int32_t mouseY, int32_t worldWidth, int32_t worldHeight, Point32* point)
{
    if (worldWidth <= 0 || worldHeight <= 0)
        return false;
    *point = {Hold(mouseX, worldWidth - 1), Hold(mouseY, worldHeight - 1)};
    return true;
}

Rect32 DockedPictureRect(const Rect32& client)
{
    return {client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
}

Rect32 MonitorSourceRect(const MonitorState& state, bool floating, const Rect32& picture, const Rect32& frameBounds)
{
    if (floating || state.zoomIndex <= 1)
        return frameBounds;
    const double z = ZoomFactorAt(state, state.zoomIndex);
    // The size is truncated before it is added to the pan, so the source keeps the same width at
    // every pan. At factor 3 with a 160-wide picture and panX 100, width is 53, left 33 and right
    // 86.
    const int32_t width = TruncateToInt32((static_cast<double>(picture.right) - picture.left) / z);
    const int32_t height = TruncateToInt32((static_cast<double>(picture.bottom) - picture.top) / z);
    Rect32 s;
    s.left = TruncateToInt32(state.panX / z);
    s.top = TruncateToInt32(state.panY / z);
    s.right = TruncateToInt32(state.panX / z + width);
    s.bottom = TruncateToInt32(state.panY / z + height);
    return s;
}

SplitRects ComputeSplitRects(const Rect32& picture, const Rect32& source, int32_t splitPos, bool across)
{
    // All four rectangles start whole and only the edges at the split move. With splitPos 0x8000
    // and a picture from 1 to 161, A ends at 81 and C begins there.
    SplitRects r = {picture, source, picture, source};
    if (across) {
        r.a.bottom = r.a.top + FixedMul16(picture.bottom - picture.top, splitPos);
        r.b.bottom = r.b.top + FixedMul16(source.bottom - source.top, splitPos);
        // Copied from A and B instead of being computed again, so the two parts meet without a gap
        // or an overlap.
        r.c.top = r.a.bottom;
        r.d.top = r.b.bottom;
    } else {
        r.a.right = r.a.left + FixedMul16(picture.right - picture.left, splitPos);
        r.b.right = r.b.left + FixedMul16(source.right - source.left, splitPos);
        r.c.left = r.a.right;
        r.d.left = r.b.right;
    }
    return r;
}

namespace {

void SetMarker(SplitMarker* m, Point32 p0, Point32 p1, Point32 p2)
{
    m->points[0] = p0;
    m->points[1] = p1;
    m->points[2] = p2;
    // The last corner is repeated so that all four points are set, though count tells the reader
    // to use three.
    m->points[3] = p2;
    m->count = 3;
}

void SetMarker(SplitMarker* m, Point32 p0, Point32 p1, Point32 p2, Point32 p3)
{
    // Called first because it sets points[3] and count for a triangle; both are then replaced.
    SetMarker(m, p0, p1, p2);
    m->points[3] = p3;
    m->count = 4;
}

}  // namespace

void ComputeSplitMarkers(const Rect32& a, bool across, SplitMarker markers[2])
{
    if (across) {
        const int32_t h = a.bottom - a.top;
        // In a thin part the triangle's slanted edge is cut off at a.top. With h = 4 the right
        // marker's cut lies at a.right - 3, four pixels in from a.right - 7.
        if (h < 7) {
            SetMarker(&markers[0], {a.right, a.bottom}, {a.right - 7, a.bottom}, {a.right - 7 + h, a.top},
                      {a.right, a.top});
            SetMarker(&markers[1], {a.left - 1, a.bottom}, {a.left + 6, a.bottom}, {a.left + 6 - h, a.top},
                      {a.left - 1, a.top});
        } else {
            SetMarker(&markers[0], {a.right, a.bottom}, {a.right - 7, a.bottom}, {a.right, a.bottom - 7});
            SetMarker(&markers[1], {a.left - 1, a.bottom}, {a.left + 6, a.bottom}, {a.left - 1, a.bottom - 7});
        }
        return;
    }
    const int32_t w = a.right - a.left;
    // The same cut for a narrow part, now at a.left: with w = 3 the lower marker's slanted edge
    // meets it at a.bottom - 4.
    if (w < 7) {
        SetMarker(&markers[0], {a.right, a.bottom}, {a.right, a.bottom - 7}, {a.left, a.bottom - 7 + w},
                  {a.left, a.bottom});
        SetMarker(&markers[1], {a.right, a.top - 1}, {a.right, a.top + 7}, {a.left, a.top + 6 - w},
                  {a.left, a.top - 1});
    } else {
        SetMarker(&markers[0], {a.right, a.bottom}, {a.right, a.bottom - 7}, {a.right - 7, a.bottom});
        SetMarker(&markers[1], {a.right, a.top - 1}, {a.right, a.top + 7}, {a.right - 7, a.top - 1});
    }
}

// Tick 1 starts row 0 at the second entry and tick 4 gives the same rows as tick 0, so the motion
// repeats every four ticks; rows 4 to 7 repeat rows 0 to 3.
void ZebraPatternRows(int32_t tick, uint8_t rows[8])
{
    static const uint8_t kStripes[4] = {0x77, 0xEE, 0xDD, 0xBB};
    // Unsigned, so that a negative or wrapped tick still picks (r + tick) mod 4.
    for (uint32_t r = 0; r < 8; ++r)
        rows[r] = kStripes[(r + static_cast<uint32_t>(tick)) & 3u];
}
