/*
 * Turns mouse positions during a border drag into outer window sizes and rectangles by arithmetic
 * alone; no window is touched. AnchorForHit fixes the corner that stays put, then each move goes
 * through ScopeResizeMove, which picks one of seven table entries, or PreviewResizeMove, which
 * gives a free size. OutlineAt places that size at the anchor and OutlineStrips cuts the rectangle
 * into its border. Nothing is kept between calls, so the anchor and the last entry or size must be
 * passed in again at each move.
 */
#include "ui/ResizeTracking.h"

#include <cstdlib>

namespace {

bool SideEdge(int32_t hitCode) { return hitCode == kHitLeft || hitCode == kHitRight; }

// The difference is taken in 64 bits because two int32 coordinates can lie further apart than an
// int32 holds. It has no sign, so a mouse dragged past the anchor makes the outline grow again on
// its original side.
int32_t Distance(int32_t a, int32_t b)
{
    const int64_t d = int64_t(a) - int64_t(b);
    return ClampToInt32(d < 0 ? -d : d);
}

}  // namespace

bool AnchorForHit(int32_t hitCode, const Rect32& window, ResizeAnchor* anchor)
{
    // Filled locally so that *anchor stays untouched when the code is refused.
    ResizeAnchor a;
    a.hitCode = hitCode;
    switch (hitCode) {
    case kHitRight:
    case kHitBottom:
    case kHitBottomRight:
        a.x = window.left, a.y = window.top, a.mode = 2;
        break;
    case kHitLeft:
    case kHitTop:
    case kHitTopLeft:
        a.x = window.right, a.y = window.bottom, a.mode = 3;
        break;
    case kHitBottomLeft:
        a.x = window.right, a.y = window.top, a.mode = 1;
        break;
    case kHitTopRight:
        a.x = window.left, a.y = window.bottom, a.mode = 4;
        break;
    default:
        return false;
    }
    *anchor = a;
    return true;
}

Rect32 OutlineAt(const ResizeAnchor& anchor, int32_t width, int32_t height)
{
    Rect32 r;
    // Modes 1 and 3 anchor the right side, 1 and 2 the top. Mode 3 at (500, 400) with 200 x 100
    // gives left 300, top 300, right 500, bottom 400.
    r.left = anchor.mode == 1 || anchor.mode == 3 ? anchor.x - width : anchor.x;
    r.top = anchor.mode == 1 || anchor.mode == 2 ? anchor.y : anchor.y - height;
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

ScopeOutlineSizes MakeScopeOutlineSizes(int32_t extentWidth, int32_t extentHeight)
{
    ScopeOutlineSizes s;
    for (int i = 0; i < 7; ++i) {
        s.width[i] = ScopeSizes.widths[i + 1] + extentWidth;
        s.height[i] = ScopeSizes.heights[i + 1] + extentHeight;
    }
    return s;
}

int32_t FindScopeSizeIndex(const ScopeOutlineSizes& sizes, int32_t width, int32_t height)
{
    for (int32_t i = 0; i < 7; ++i)
        if (sizes.width[i] == width && sizes.height[i] == height)
            return i;
    return 0;
}

int32_t NextSmallerScopeSize(const ScopeOutlineSizes& sizes, int32_t hitCode, int32_t width, int32_t height)
{
    const bool side = SideEdge(hitCode);
    // The strict comparison with `best` keeps the first of equal entries.
    int32_t found = -1, best = 0;
    for (int32_t i = 0; i < 7; ++i) {
        const int32_t v = side ? sizes.width[i] : sizes.height[i];
        if (v < (side ? width : height) && v > best) {
            best = v;
            found = i;
        }
    }
    return found;
}

int32_t NextLargerScopeSize(const ScopeOutlineSizes& sizes, int32_t hitCode, int32_t width, int32_t height)
{
    const bool side = SideEdge(hitCode);
    int32_t found = -1, best = 10000;
    for (int32_t i = 0; i < 7; ++i) {
        const int32_t v = side ? sizes.width[i] : sizes.height[i];
        if (v > (side ? width : height) && v < best) {
            best = v;
            found = i;
        }
    }
    return found;
}

int32_t ScopeResizeMove(const ScopeOutlineSizes& sizes, const ResizeAnchor& anchor, int32_t drawn, Point32 mouse)
{
    // Both arrays are indexed with `drawn` below, so an index outside 0 to 6 becomes 0 first.
    if (drawn < 0 || drawn > 6)
        drawn = 0;
    const int32_t dx = Distance(mouse.x, anchor.x);
    const int32_t dy = Distance(mouse.y, anchor.y);
    const int32_t w = sizes.width[drawn], h = sizes.height[drawn];
    const bool side = SideEdge(anchor.hitCode);
    // Shrinking starts as soon as the mouse is inside the drawn size: with widths 200 and 300 and
    // 300 drawn, a side drag at 299 drops to 200. Growing back waits until the distance reaches
    // 300.
    if (side ? dx < w : dy < h) {
        const int32_t k = NextSmallerScopeSize(sizes, anchor.hitCode, w, h);
        if (k == -1 || dx > w || k == drawn)
            return drawn;
        return k;
    }
    const int32_t k = NextLargerScopeSize(sizes, anchor.hitCode, w, h);
    if (k == -1)
        return drawn;
    if (side ? dx < sizes.width[k] || k == drawn : dy < sizes.height[k])
        return drawn;
    return k;
}

OutlineSize PreviewResizeMove(const ResizeAnchor& anchor, OutlineSize current, Point32 mouse, int32_t extentWidth,
                              int32_t extentHeight, bool keep43)
{
    const int32_t code = anchor.hitCode;
    OutlineSize s;
    s.height = SideEdge(code) ? current.height : Distance(mouse.y, anchor.y);
    s.width = code == kHitTop || code == kHitBottom ? current.width : Distance(mouse.x, anchor.x);
    // The minimum is applied to the outer size before the 4:3 step: with an extent of 30, a
    // distance of 90 becomes 150.
    if (s.height <= extentHeight + 120)
        s.height = extentHeight + 120;
    if (s.width <= extentWidth + 160)
        s.width = extentWidth + 160;
    if (keep43) {
        // The ratio holds for the client, so the extents come off first and go back on afterwards.
        // The leading side is recomputed from its partner too, so that both sides come from the
        // same rounding.
        int32_t ch = s.height - extentHeight, cw = s.width - extentWidth;
        if (code == kHitTop || code == kHitBottom) {
            cw = WidthFromHeight43(ch);
            ch = HeightFromWidth43(cw);
        } else {
            ch = HeightFromWidth43(cw);
            cw = WidthFromHeight43(ch);
        }
        s.height = ClampToInt32(int64_t(ch) + extentHeight);
        s.width = ClampToInt32(int64_t(cw) + extentWidth);
    }
    return s;
}

void OutlineStrips(const Rect32& r, int32_t cx, int32_t cy, Rect32 strips[4])
{
    // Top takes both upper corners, left the lower left one, bottom the lower right one. For 0, 0,
    // 100, 80 with 4 x 4, left is 0, 4, 4, 80 and right is 96, 4, 100, 76.
    strips[0] = Rect32{r.left, r.top, r.right, r.top + cy};
    strips[1] = Rect32{r.left, r.top + cy, r.left + cx, r.bottom};
    strips[2] = Rect32{r.left + cx, r.bottom - cy, r.right, r.bottom};
    strips[3] = Rect32{r.right - cx, r.top + cy, r.right, r.bottom - cy};
}
