#include "scopes/Vectorscope.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "host/CircleAA.h"
#include "host/FixedPoint.h"

const Color16 kVectorscopeCross = {0xFFFF, 0x0000, 0xFFFF};
const Color16 kVectorscopeAmber = {0xCD00, 0x9200, 0x1900};
const Color16 kVectorscopeDimAmber = {0x7B00, 0x579A, 0x0F00};

const uint32_t kVectorscopePalette[kVectorscopePaletteCount] = {0x6DFFB9, 0x00FF84, 0x00CC6A,
                                                                0x00984E, 0x006635, 0x003219};

const int32_t kTraceJitter[kTraceJitterPairs][2] = {{0x2D73, 0x840C}, {0x15D2, 0xCD96}, {0x48AF, 0x133A},
                                                    {0xD89D, 0x386E}, {0xACE6, 0xBAA9}, {0x2D44, 0x87A8},
                                                    {0x7996, 0xD0CA}};

const VectorscopeTarget kVectorscopeTargets[kVectorscopeTargetCount] = {
    {30, 61, 0.82}, {30, 103, 0.88}, {25, 167, 0.62}, {30, 241, 0.82}, {30, 283, 0.88}, {25, 347, 0.62}};

const char* const kVectorscopeTexts[kVectorscopeTextCount] = {"B-Y", "R-Y", "M", "G", "R", "Y",
                                                              "L",   "G",   "C", "Y", "B", ""};
const uint8_t kVectorscopeTextFont[kVectorscopeTextCount] = {0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 2};

namespace {

// Gains at 100 % (255 codes from black to white span the graticule) and at 75 % (4/3 as much),
// in 16.16 pixels per code of a 160 x 120 world, before the division by the level range.
constexpr int64_t kGain100 = 4927875;
constexpr int64_t kGain75 = 6570585;
// One graticule unit of a 160 x 120 world in 16.16 pixels.
constexpr int64_t kUnit = 19325;
constexpr int32_t kStoredGraticuleWidth = 160;

const double kPi = 3.14159265358979323846;

// 0x00RRGGBB of a colour's high bytes.
uint32_t PackHighBytes(const Color16& c)
{
    return (static_cast<uint32_t>(c.red >> 8) << 16) | (static_cast<uint32_t>(c.green >> 8) << 8) | (c.blue >> 8);
}

// An int64 held to 1..INT32_MAX: a gain or unit that must divide.
int32_t PositiveInt32(int64_t v)
{
    return v < 1 ? 1 : ClampToInt32(v);
}

// (v + 0x8000) / 65536 rounded down, the 16.16 rounding of a product, for |v| < 2^46: the bias
// makes the dividend non-negative, so the division is a plain shift and a negative product rounds
// toward minus infinity as the rounding asks.
constexpr int64_t kRoundBias = int64_t(1) << 46;
inline int64_t Round16(int64_t v)
{
    return static_cast<int64_t>((static_cast<uint64_t>(v + 0x8000 + kRoundBias)) >> 16) - (kRoundBias >> 16);
}

// The palette entry a trace point takes over the pixel it lands on, by that pixel's blue byte
// (the unfaded palette's blues; anything else, black and the graticule's amber among them, starts
// low). A table, so that the trace loop has no branch on the data.
struct PaletteStepTable {
    uint8_t entry[256];
    constexpr PaletteStepTable() : entry()
    {
        for (int b = 0; b < 256; ++b)
            entry[b] = 3;
        entry[185] = 0;
        entry[132] = 0;
        entry[106] = 1;
        entry[78] = 2;
        entry[25] = 4;
    }
};
constexpr PaletteStepTable kPaletteStep;

uint32_t FadeByte(uint32_t byte, int32_t fadeScale)
{
    const int32_t v = FixedMul16(static_cast<int32_t>(byte), fadeScale);
    return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

uint32_t FadePixel(uint32_t pixel, int32_t fadeScale)
{
    return FadeByte(pixel >> 16 & 0xFF, fadeScale) << 16 | FadeByte(pixel >> 8 & 0xFF, fadeScale) << 8 |
           FadeByte(pixel & 0xFF, fadeScale);
}

// U and V of a pixel from the chroma terms T0..T5.
struct Chroma {
    int32_t u, v;
};
inline Chroma ChromaOf(const uint8_t* t, uint32_t red, uint32_t green, uint32_t blue)
{
    return Chroma{t[2 * 256 + blue] - t[0 * 256 + red] - t[1 * 256 + green],
                  t[3 * 256 + red] - t[4 * 256 + green] - t[5 * 256 + blue]};
}

// The host's PixMap over a pixel map, for the draw target and the overlay.
struct WorldHandle {
    HostPixMap pm{};
    HostPixMap* cell = &pm;

    explicit WorldHandle(const PixelMap& map)
    {
        pm.bounds = Rect32{0, 0, map.width, map.height};
        pm.rowBytes = map.rowBytes;
        pm.pixels = map.pixels;
    }
    WorldHandle(const WorldHandle&) = delete;
    WorldHandle& operator=(const WorldHandle&) = delete;
    PixMapHandle Handle() { return &cell; }
};

// Picture pixel (x, y) when it lies inside the map.
inline void PutPixel(const PixelMap& map, int64_t x, int64_t y, uint32_t value)
{
    if (x >= 0 && x < map.width && y >= 0 && y < map.height)
        map.Row(static_cast<int32_t>(y))[x] = value;
}

// A horizontal or vertical line as the window system draws it with a one-pixel pen: from the
// first point toward the second, the end point left out; the part outside the map is dropped.
void DrawAxisSegment(const PixelMap& map, const AxisSegment& s, uint32_t value)
{
    const int64_t dx = s.x1 > s.x0 ? 1 : (s.x1 < s.x0 ? -1 : 0);
    const int64_t dy = s.y1 > s.y0 ? 1 : (s.y1 < s.y0 ? -1 : 0);
    if (dx != 0 && dy != 0)
        return;  // the axes are horizontal or vertical
    for (int64_t x = s.x0, y = s.y0; x != s.x1 || y != s.y1; x += dx, y += dy)
        PutPixel(map, x, y, value);
}

// The window system's part of the graticule, copied over the area it shares with the world; the
// rest of the world black.
void CopyGraticulePicture(const PixelMap& world, const PixelMap& picture)
{
    const bool have = !picture.Empty();
    const int32_t w = have && picture.width < world.width ? picture.width : world.width;
    const int32_t h = have ? (picture.height < world.height ? picture.height : world.height) : 0;
    for (int32_t y = 0; y < world.height; ++y) {
        uint32_t* row = world.Row(y);
        if (y < h) {
            std::memcpy(row, picture.Row(y), static_cast<size_t>(w) * 4);
            std::memset(row + w, 0, static_cast<size_t>(world.width - w) * 4);
        } else {
            std::memset(row, 0, static_cast<size_t>(world.width) * 4);
        }
    }
}

// A point at angle a (degrees counterclockwise) and radii (rx, ry) about (cx, cy), y down.
struct PointD {
    double x, y;
};
PointD AtAngle(const VectorscopeGeometry& g, double degrees, double rx, double ry)
{
    const double t = -degrees * kPi / 180.0;
    return PointD{g.centreX + rx * std::cos(t), g.centreY + ry * std::sin(t)};
}

}  // namespace

int32_t GraticulePixels(int32_t n, int32_t unit) { return FixedMul16(n, unit); }

VectorscopeGeometry VectorscopeGeometryFor(int32_t width, int32_t height, int16_t calibration,
                                           const VideoLevels& levels)
{
    VectorscopeGeometry g{};
    g.width = width;
    g.height = height;
    g.centreX = width / 2;
    g.centreY = height / 2;
    g.unitX = ClampToInt32(static_cast<int64_t>(width) * kUnit / 160);
    g.unitY = ClampToInt32(static_cast<int64_t>(height) * kUnit / 120);

    const VideoLevels lv = UsableLevels(levels.white, levels.black, levels.blackSetting);
    const int64_t range = static_cast<int64_t>(lv.white) - lv.black;  // at least 1
    const int64_t t = (calibration == 0 ? kGain100 : kGain75) / range;
    g.gainX = PositiveInt32(static_cast<int64_t>(width) * t / 160);
    g.gainY = PositiveInt32(static_cast<int64_t>(height) * t / 120);
    g.uMax = ClampToInt32((static_cast<int64_t>(g.centreX) * 65536 + 0x7FFF) / g.gainX);
    g.vMax = ClampToInt32((static_cast<int64_t>(g.centreY) * 65536 + 0x7FFF) / g.gainY);
    return g;
}

void VectorscopeAxes(const VectorscopeGeometry& g, AxisSegment out[kVectorscopeAxisCount])
{
    const int32_t cx = g.centreX, cy = g.centreY;
    const int32_t x195 = GraticulePixels(195, g.unitX), x85 = GraticulePixels(85, g.unitX),
                  x10 = GraticulePixels(10, g.unitX);
    const int32_t y195 = GraticulePixels(195, g.unitY), y85 = GraticulePixels(85, g.unitY),
                  y10 = GraticulePixels(10, g.unitY);
    out[0] = {cx - x195, cy, cx - x85, cy};
    out[1] = {cx + x195, cy, cx + x85, cy};
    out[2] = {cx - x10, cy, cx + x10, cy};
    out[3] = {cx, cy - y195, cx, cy - y85};
    out[4] = {cx, cy + y195, cx, cy + y85};
    out[5] = {cx, cy - y10, cx, cy + y10};
}

const char* VectorscopeCalibrationText(int16_t calibration)
{
    return calibration == 0 ? "Target = 100%" : "Target = 75%";
}

const char* VectorscopeCalibrationMeasure(int16_t calibration)
{
    return calibration == 0 ? "Target = 100%     " : "Target = 75%     ";
}

void PlaceVectorscopeTexts(const VectorscopeGeometry& g, const VectorscopeLabelMetrics& m,
                           TextPlacement out[kVectorscopeTextCount])
{
    auto X = [&](int32_t n) { return static_cast<double>(GraticulePixels(n, g.unitX)); };
    auto Y = [&](int32_t n) { return static_cast<double>(GraticulePixels(n, g.unitY)); };
    auto at = [](double x, double y) { return TextPlacement{TruncateToInt32(x), TruncateToInt32(y)}; };
    const int32_t halfAsc = m.ascent / 2, halfDesc = m.descent / 2;

    out[kTextBY] = {g.centreX + GraticulePixels(190, g.unitX), g.centreY - m.descent};
    out[kTextRY] = {g.centreX + GraticulePixels(10, g.unitX), g.centreY - GraticulePixels(185, g.unitY)};

    PointD p = AtAngle(g, 51, X(147) - halfAsc, Y(147) - halfAsc);
    out[kTextM] = at(p.x, p.y);
    out[kTextG1] = at(p.x + m.widthM + 1, p.y);

    p = AtAngle(g, 103, X(128), Y(128));
    out[kTextR] = at(p.x - m.widthR / 2, p.y + halfAsc);

    p = AtAngle(g, 157, X(111) + m.widthYL / 2, Y(111) + m.widthYL / 2);
    out[kTextY1] = at(p.x, p.y);
    out[kTextL] = at(p.x + m.widthY, p.y);

    p = AtAngle(g, 231, X(147) + halfAsc, Y(147) + halfAsc);
    out[kTextG2] = at(p.x - m.widthG / 2, p.y);

    p = AtAngle(g, 283, X(128), Y(128));
    out[kTextC] = at(p.x - m.widthCY / 2, p.y - halfDesc);
    out[kTextY2] = at(p.x - m.widthCY / 2 + m.widthC, p.y - halfDesc);

    p = AtAngle(g, 347, X(136), Y(136));
    out[kTextB] = at(p.x, p.y + halfAsc);

    out[kTextCalibration] = {g.width - m.calibrationWidth, g.height - m.textAscent};
}

FontSize VectorscopeLargeFont(int32_t h) { return {TruncateToInt32(h * 0.37), TruncateToInt32(h * 0.37)}; }
FontSize VectorscopeSmallFont(int32_t h) { return {TruncateToInt32(h * 0.28), TruncateToInt32(h * 0.3)}; }
FontSize VectorscopeTextFont(int32_t h) { return {TruncateToInt32(h * 0.27), TruncateToInt32(h * 0.25)}; }

void DrawTargetBox(double magnitude, double angle, int32_t radius, const ColorRamp* amber, const ColorRamp* dim,
                   double boxSize, int32_t cx, int32_t cy)
{
    const double r = radius;
    // An arc of radius rr on the square of side 2 rr (truncated) about the centre.
    auto arc = [&](double rr, double from, double to, const ColorRamp* ramp) {
        const int32_t w = TruncateToInt32(2.0 * rr);
        const int32_t left = ClampToInt32(static_cast<int64_t>(cx) - w / 2);
        const int32_t top = ClampToInt32(static_cast<int64_t>(cy) - w / 2);
        const Rect32 square = {left, top, ClampToInt32(static_cast<int64_t>(left) + w),
                               ClampToInt32(static_cast<int64_t>(top) + w)};
        DrawArcAA(&square, TruncateToInt32(from), TruncateToInt32(to), ramp);
    };
    // A radial line at angle a from radius r1 to r2.
    auto radial = [&](double a, double r1, double r2, const ColorRamp* ramp) {
        const double t = -a * kPi / 180.0, c = std::cos(t), s = std::sin(t);
        DrawLineAA(TruncateToInt32(cx + r1 * c), TruncateToInt32(cy + r1 * s), TruncateToInt32(cx + r2 * c),
                   TruncateToInt32(cy + r2 * s), ramp);
    };

    // Inner box with its centre mark.
    const double inner = (magnitude - 0.045) * r, outer = (magnitude + 0.045) * r;
    arc(magnitude * r, angle - 3, angle + 3, dim);
    radial(angle, inner, outer, dim);
    arc(inner, angle - 3, angle + 3, amber);
    arc(outer, angle - 3, angle + 3, amber);
    radial(angle - 3, inner, outer, amber);
    radial(angle + 3.2, inner, outer, amber);

    // Corner marks of the outer box; a box reaching past the circle has no outer corner arcs and
    // its outer ticks start on the circle.
    const double half = boxSize * 0.005, tick = boxSize / 300;
    const bool outerInside = magnitude + half < 1;
    arc((magnitude - half) * r, angle - 10, angle - 7, amber);
    arc((magnitude - half) * r, angle + 7, angle + 10, amber);
    if (outerInside) {
        arc((magnitude + half) * r, angle - 10, angle - 7, amber);
        arc((magnitude + half) * r, angle + 7, angle + 10, amber);
    }
    const double outerStart = outerInside ? (magnitude + half) * r : r;
    for (const double a : {angle - 10, angle + 10}) {
        radial(a, (magnitude - half) * r, (magnitude - tick) * r, amber);
        radial(a, outerStart, (magnitude + tick) * r, amber);
    }
}

int64_t TraceVectorscope(const PixelMap& source, const PixelMap& scope, const VectorscopeGeometry& g,
                         const VectorscopeRequest& request)
{
    if (source.Empty() || scope.Empty())
        return 0;
    const int32_t srcW = source.width, srcH = source.height;

    // The pixel a palette point leaves, by the blue byte of the pixel it lands on.
    uint32_t palette[kVectorscopePaletteCount];
    for (int i = 0; i < kVectorscopePaletteCount; ++i)
        palette[i] = FadePixel(kVectorscopePalette[i], request.fadeScale);
    uint32_t next[256];
    for (int b = 0; b < 256; ++b)
        next[b] = palette[kPaletteStep.entry[b]];

    // Every cStep-th column from 0; stored rows (0 = the bottom picture line) from 0 every rowStep,
    // or the start line alone.
    int64_t cStep = (static_cast<int64_t>(srcW) + g.centreX) / g.width;
    cStep = cStep < 1 ? 1 : cStep;
    int32_t firstRow = 0, rowStep = 1;
    if (request.lineCount == -1) {
        firstRow = request.startLine;
        rowStep = 0x7FFF;
    } else if (request.lineCount != 0) {
        const int32_t step = (request.lineCount / 2 + srcH) / request.lineCount;
        rowStep = step < 1 ? 1 : step;
    }
    if (firstRow < 0 || firstRow >= srcH)
        return 0;

    const uint8_t* t = GetChromaTermTable();
    const int64_t gx = g.gainX, gy = g.gainY;
    const int32_t uMax = g.uMax, vMax = g.vMax;
    const int64_t cx = g.centreX, cy = g.centreY;
    // Local copies: the loop's stores cannot then be taken for writes to the maps' fields.
    const PixelMap in = source, out = scope;
    const int64_t w = out.width, h = out.height;
    const bool colorTrace = request.colorTrace;
    int jitter = 0;
    int64_t plotted = 0;
    for (int32_t r = firstRow; r < srcH; r += rowStep) {
        const uint32_t* row = in.Row(srcH - 1 - r);
        for (int64_t x = 0; x < srcW; x += cStep) {
            const uint32_t p = row[x];
            const Chroma c = ChromaOf(t, p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
            if (c.u <= -uMax || c.u >= uMax || c.v <= -vMax || c.v >= vMax)
                continue;
            const int32_t* j = kTraceJitter[jitter];
            jitter = jitter == kTraceJitterPairs - 1 ? 0 : jitter + 1;
            // The jitter and the rounding can carry a point just inside the bounds one or two
            // pixels past the world's edge: such points are dropped.
            const int64_t px = cx + Round16(c.u * gx + j[0]);
            const int64_t stored = cy + Round16(c.v * gy + j[1]);
            if (px < 0 || px >= w || stored < 0 || stored >= h)
                continue;
            uint32_t& dst = out.Row(static_cast<int32_t>(h - 1 - stored))[px];
            dst = colorTrace ? p : next[dst & 0xFF];
            ++plotted;
        }
    }
    return plotted;
}

namespace {

// The cross at the sampled pixel: arms of a pixels each way, no jitter, no bounds test but the
// world's edges.
void DrawSampleCross(const PixelMap& scope, const VectorscopeGeometry& g, const uint8_t sample[4])
{
    const Chroma c = ChromaOf(GetChromaTermTable(), sample[1], sample[2], sample[3]);
    const int64_t x = g.centreX + Round16(static_cast<int64_t>(c.u) * g.gainX);
    const int64_t stored = g.centreY + Round16(static_cast<int64_t>(c.v) * g.gainY);
    const int64_t y = static_cast<int64_t>(g.height) - 1 - stored;  // picture row
    const int64_t a = g.height <= 122 ? 2 : 4;
    const uint32_t colour = PackHighBytes(kVectorscopeCross);
    for (int64_t k = -a; k <= a; ++k) {
        PutPixel(scope, x, y + k, colour);
        PutPixel(scope, x + k, y, colour);
    }
}

void DrawGraticule(const PixelMap& scope, const VectorscopeGeometry& g, const PixelMap& picture)
{
    CopyGraticulePicture(scope, picture);
    if (g.width == kStoredGraticuleWidth)
        return;  // the stored picture is the whole graticule

    const uint32_t amber = PackHighBytes(kVectorscopeAmber);
    AxisSegment axes[kVectorscopeAxisCount];
    VectorscopeAxes(g, axes);
    for (const AxisSegment& s : axes)
        DrawAxisSegment(scope, s, amber);

    ColorRamp amberRamp, dimRamp;
    SetPenColor(&kVectorscopeDimAmber);
    BuildColorRamp(&dimRamp);
    SetPenColor(&kVectorscopeAmber);
    BuildColorRamp(&amberRamp);

    const int32_t cw = GraticulePixels(360, g.unitX), ch = GraticulePixels(360, g.unitY);
    const int32_t left = (g.width - cw) / 2, top = (g.height - ch) / 2;
    const Rect32 circle = {left, top, ClampToInt32(static_cast<int64_t>(left) + cw),
                           ClampToInt32(static_cast<int64_t>(top) + ch)};
    DrawCircleAA(&circle, &amberRamp);

    const int32_t radius = GraticulePixels(180, g.unitY);
    for (const VectorscopeTarget& target : kVectorscopeTargets)
        DrawTargetBox(target.magnitude, target.angle, radius, &amberRamp, &dimRamp, target.boxSize, g.centreX,
                      g.centreY);
}

}  // namespace

void RenderVectorscope(const PixelMap& source, const PixelMap& scope, const VectorscopeRequest& request)
{
    if (scope.Empty())
        return;
    const VectorscopeGeometry g =
        VectorscopeGeometryFor(scope.width, scope.height, request.calibration, request.levels);

    WorldHandle world(scope);
    const PixMapHandle savedTarget = GetDrawTarget();
    Color16 savedPen;
    GetPenColor(&savedPen);
    SetDrawTarget(world.Handle());

    DrawGraticule(scope, g, request.graticule);
    if (request.traceEnable) {
        TraceVectorscope(source, scope, g, request);
        if (request.overlay)
            request.overlay(request.overlayContext, g.gainX, g.gainY, g.centreX, g.centreY, world.Handle());
        if (request.sampleEnable && request.statistics)
            DrawSampleCross(scope, g, request.statistics->sampleResult);
    }

    SetPenColor(&savedPen);
    SetDrawTarget(savedTarget);
}
