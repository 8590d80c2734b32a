#include "host/CircleAA.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// Degrees to radians as the figures have always converted them (3.141592654 / 180).
const double kRadiansPerDegree = 0.017453292522222223;

// D[j] for j = 0..r: the distance from the true circle out to the pixel at ceil(s), in 255ths of a
// pixel, with s = sqrt(r^2 - j^2). Sized from the radius, so any radius has its table.
std::vector<uint8_t> CoverageTable(int64_t r)
{
    std::vector<uint8_t> d;
    if (r < 0)
        return d;
    d.resize(static_cast<size_t>(r) + 1);
    const double rr = static_cast<double>(r) * static_cast<double>(r);
    for (int64_t j = 0; j <= r; ++j) {
        const double s = std::sqrt(rr - static_cast<double>(j) * static_cast<double>(j));
        d[static_cast<size_t>(j)] = static_cast<uint8_t>(std::floor(255.0 * (std::ceil(s) - s) + 0.5));
    }
    return d;
}

// The stepping of one octant from (r, 0) towards the diagonal: j the minor coordinate, i the
// major one; i drops when the coverage stops growing.
struct OctantStepper {
    const uint8_t* table;
    int64_t i, j;
    int t = 0;

    OctantStepper(const std::vector<uint8_t>& d, int64_t r) : table(d.data()), i(r), j(0) {}

    // One step; returns its coverage D (outer pixel entry D, inner pixel entry 255 - D).
    int Step()
    {
        ++j;
        const int d = table[j];
        if (d <= t)
            --i;
        t = d;
        return d;
    }
    // The step just taken reached or crossed the diagonal (the last of the octant).
    bool Crossed() const { return i <= j; }
};

// Where octant k (0..7, counterclockwise from +x) puts the point (i, j) of the first octant.
struct Octant {
    int sx, sy;
    bool swap;
};
const Octant kOctants[8] = {{1, 1, false},  {1, 1, true},   {-1, 1, true}, {-1, 1, false},
                            {-1, -1, false}, {-1, -1, true}, {1, -1, true}, {1, -1, false}};

struct FigureCanvas {
    uint8_t* base;
    int32_t rowBytes;
    Rect32 bounds;
    int64_t height;
    int64_t cx, cy;
    const ColorRamp* ramp;

    FigureCanvas(const Rect32& rect, int64_t r, const ColorRamp* rampIn) : ramp(rampIn)
    {
        const HostPixMap& pm = **GetDrawTarget();
        base = pm.pixels;
        rowBytes = pm.rowBytes;
        bounds = pm.bounds;
        height = static_cast<int64_t>(bounds.bottom) - bounds.top;
        cx = rect.left + r;
        cy = rect.top + r;
    }

    // Point (x, y) with y up, relative to the centre; dropped when it lies outside the target
    // (the range test keeps far points from being narrowed).
    void Plot(int64_t dx, int64_t dy, int entry) const
    {
        const int64_t x = cx + dx, row = height - (cy + dy);
        if (x < 0 || x > std::numeric_limits<int32_t>::max() || row < 0 || row > std::numeric_limits<int32_t>::max())
            return;
        PlotPixel(static_cast<int32_t>(x), static_cast<int32_t>(row), ramp->entries[entry], base, rowBytes, &bounds);
    }

    void PlotInOctant(int k, int64_t i, int64_t j, int entry) const
    {
        const Octant& o = kOctants[k];
        if (o.swap)
            Plot(o.sx * j, o.sy * i, entry);
        else
            Plot(o.sx * i, o.sy * j, entry);
    }

    // A step's pair in octant k: the outer pixel at (i, j) with entry D, then the inner one at
    // (i - 1, j) with entry 255 - D. The step that reaches or crosses the diagonal draws its outer
    // pixel only: its inner pixel falls on a pixel the neighbouring octant has already drawn on
    // the circle, and drawing it there would leave a dark hole.
    void PlotPair(int k, const OctantStepper& s, int d) const
    {
        PlotInOctant(k, s.i, s.j, d);
        if (!s.Crossed())
            PlotInOctant(k, s.i - 1, s.j, 255 - d);
    }
};

int64_t RadiusOf(const Rect32& rect) { return (static_cast<int64_t>(rect.right) - rect.left) / 2; }

}  // namespace

void DrawCircleAA(const Rect32* rect, const ColorRamp* ramp)
{
    const int64_t r = RadiusOf(*rect);
    const std::vector<uint8_t> table = CoverageTable(r);
    const FigureCanvas canvas(*rect, r, ramp);

    // The four axis points, each the j = 0 point of two octants.
    for (int k = 0; k < 8; ++k)
        canvas.PlotInOctant(k, r, 0, 0);
    if (r <= 0)
        return;
    OctantStepper s(table, r);
    do {
        const int d = s.Step();
        for (int k = 0; k < 8; ++k)
            canvas.PlotPair(k, s, d);
    } while (s.i > s.j);
}

namespace {

int32_t ReduceDegrees(int32_t a)
{
    a %= 360;
    return a < 0 ? a + 360 : a;
}

int64_t RadiusTimesSin(int64_t r, int32_t degrees)
{
    return static_cast<int64_t>(static_cast<double>(r) * std::sin(degrees * kRadiansPerDegree));
}

}  // namespace

void DrawArcAA(const Rect32* rect, int32_t startDegrees, int32_t endDegrees, const ColorRamp* ramp)
{
    int32_t start = startDegrees, end = endDegrees;
    if (end < 0 && start > 0) {
        start = endDegrees;
        end = startDegrees;
    }
    start = ReduceDegrees(start);
    end = ReduceDegrees(end);
    if (start == end)
        return;

    const int64_t r = RadiusOf(*rect);
    const std::vector<uint8_t> table = CoverageTable(r);
    const FigureCanvas canvas(*rect, r, ramp);

    for (int k = 0; k < 8; ++k) {
        const int32_t from = 45 * k, to = 45 * (k + 1);
        const bool takesPart = start < end ? (from < end && to > start) : (from < end || to > start);
        if (!takesPart)
            continue;

        // Limits on j. Even octants count j from their starting angle, odd ones from their ending
        // angle backwards, so the roles of the limits swap between them.
        int64_t jmin = 0, jmax = 999999;
        if (k == start / 45) {
            const int32_t a = start % 45;
            if (k % 2 == 0)
                jmin = RadiusTimesSin(r, a);
            else
                jmax = RadiusTimesSin(r, 45 - a);
        }
        if (k == end / 45) {
            const int32_t b = end % 45;
            if (k % 2 == 0)
                jmax = RadiusTimesSin(r, b);
            else
                jmin = RadiusTimesSin(r, 45 - b);
        }

        OctantStepper s(table, r);
        if (jmin < jmax || jmin <= 0) {
            // Plain form: the steps from jmin to jmax + 1.
            if (jmin <= 0)
                canvas.PlotInOctant(k, r, 0, 0);
            while (s.i > s.j && s.j <= jmax) {
                const int d = s.Step();
                if (s.j >= jmin)
                    canvas.PlotPair(k, s, d);
            }
        } else if (r > 0) {
            // Split form: start and end in this one octant, the arc covering almost the whole
            // circle, so the octant is drawn outside the gap between jmax and jmin.
            do {
                const int d = s.Step();
                if (s.j >= jmin || s.j <= jmax)
                    canvas.PlotPair(k, s, d);
            } while (s.i > s.j);
        }
    }
}
