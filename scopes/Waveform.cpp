#include "scopes/Waveform.h"

#include <cstring>

#include "filters/shared/EngineAllocator.h"
#include "filters/shared/SampleStatistics.h"
#include "host/ColorTables.h"
#include "host/FixedPoint.h"

uint32_t gPeakMin = 0x8000, gPeakMax = 0;
uint32_t gHeldPeakMin = 0x8000, gHeldPeakMax = 0;
bool gWaveformEnvelopePerSample = false;

void ResetHeldPeaks()
{
    gHeldPeakMin = 0x8000;
    gHeldPeakMax = 0;
}

void SetWaveformSample(WaveformRequest& request, const SampleStatistics& statistics, uint8_t sampleEnable)
{
    request.sampleEnable = sampleEnable;
    std::memcpy(request.sampleResult, statistics.sampleResult, 4);
    request.sampleX = statistics.sampleX;
}

namespace {

// a / 65536 rounded down: the arithmetic right shift by 16 of the 16.16 rule, written as a
// division so that negative values are well defined.
int64_t FloorDiv16(int64_t a) { return a >= 0 ? a / 65536 : -((-a + 65535) / 65536); }
// 16.16 to the nearest integer, halves up.
int64_t Round16(int64_t a) { return FloorDiv16(a + 0x8000); }

// a x b held to +-2^62: far beyond any row or column of a pixel map, and safe to add to.
int64_t HeldProduct(int64_t a, int64_t b)
{
    constexpr int64_t kLimit = int64_t(1) << 62;
    int64_t p;
    if (__builtin_mul_overflow(a, b, &p) || p > kLimit || p < -kLimit)
        return (a < 0) != (b < 0) ? -kLimit : kLimit;
    return p;
}

int32_t UsableHeight(int32_t height) { return height - 2 * (height / 30); }

// The level scale of one set of levels; false when they give none that fits the work height.
bool TryScale(const VideoLevels& levels, int32_t workHeight, WaveformScale& s)
{
    s = WaveformScale{};
    s.levels = levels;
    const int64_t range = int64_t(levels.white) - levels.black;
    if (range < 1)
        return false;
    // The black level in 16.16 IRE: exact for the 7.5 IRE setting (75 tenths) and whole IREs.
    const int64_t e = BlackLevelTenths(levels.blackSetting) * 65536 / 10;
    const int64_t aboveBlack = 0x640000 - e;
    if (aboveBlack < 1)
        return false;  // black at or above 100 IRE: no IRE scale
    s.irePerCode = aboveBlack / range;
    if (s.irePerCode < 1)
        return false;
    s.black0 = levels.black - e / s.irePerCode;
    s.span = levels.white - s.black0;
    int64_t low, high;
    if (__builtin_mul_overflow(-s.black0, s.irePerCode, &low) ||
        __builtin_mul_overflow(255 - s.black0, s.irePerCode, &high) || low > INT64_MAX / 2 ||
        high > INT64_MAX / 2)
        return false;
    const int64_t ireLow = Round16(low), ireHigh = Round16(high);
    s.gratLow = 10 * ((ireLow - 9) / 10);
    s.gratHigh = 10 * ((ireHigh + 9) / 10);
    s.gratSpan = s.gratHigh - s.gratLow;
    s.intervals = s.gratSpan / 10;
    if (s.intervals < 1 || s.intervals > UsableHeight(workHeight))
        return false;  // no interval, or more intervals than rows to draw them on
    int64_t scaled;
    if (__builtin_mul_overflow(s.span, s.gratSpan, &scaled) || scaled / 100 < 1)
        return false;
    return true;
}

}  // namespace

WaveformScale ComputeWaveformScale(const VideoLevels& levels, int32_t workHeight)
{
    WaveformScale s;
    if (TryScale(levels, workHeight, s))
        return s;
    // The defaults always give a scale; in a work map too low for their ten intervals the layout
    // still holds its divisors at 1.
    TryScale(kDefaultVideoLevels, 1 << 30, s);
    s.fellBack = true;
    return s;
}

WaveformLayout ComputeWaveformLayout(const VideoLevels& levels, int32_t workWidth, int32_t workHeight,
                                     int32_t sourceWidth)
{
    WaveformLayout l;
    l.scale = ComputeWaveformScale(levels, workHeight);
    const WaveformScale& s = l.scale;
    l.width = workWidth;
    l.height = workHeight;
    l.labelX = workWidth / 11;

    const int64_t usable = UsableHeight(workHeight);
    l.graticuleHeight = int32_t(usable / s.intervals * s.intervals);
    l.bottom = (workHeight + 1 - l.graticuleHeight) / 2;

    const int64_t traceWidth = workWidth - l.labelX - l.labelX / 3;
    const int64_t sourceUnits = int64_t(sourceWidth > 0 ? sourceWidth : 1) * 65536;
    l.sourceStep = sourceUnits / (traceWidth > 0 ? traceWidth : 1);
    if (l.sourceStep < 1)
        l.sourceStep = 1;
    l.endX = ClampToInt32(sourceUnits / l.sourceStep + l.labelX - 1);

    const int64_t codesShown = s.span * s.gratSpan / 100;
    l.pixelsPerCode = (int64_t(l.graticuleHeight) * 65536) / codesShown;
    if (l.pixelsPerCode < 1)
        l.pixelsPerCode = 1;
    l.offset = (-s.gratLow * s.span - 100 * s.black0 + 50) / 100;
    l.ceiling = (int64_t(l.graticuleHeight) * 65536 + 0x7FFF) / l.pixelsPerCode;
    return l;
}

int64_t WaveformRowOf(const WaveformLayout& layout, int64_t v)
{
    return layout.bottom + Round16(HeldProduct(v, layout.pixelsPerCode));
}

int64_t WaveformGraticuleRow(const WaveformLayout& layout, int64_t codes)
{
    const int64_t row = layout.height - Round16(HeldProduct(codes, layout.pixelsPerCode)) - layout.bottom;
    return (row & ~int64_t(1)) - 1;
}

void WaveformWorkSize(const PixelMap& scope, int32_t scale, int32_t* width, int32_t* height)
{
    const int32_t k = scale == 2 ? 2 : 1;
    *width = scope.width * k;
    *height = scope.height * k;
}

namespace {

// The six trace colours, brightest first, and the palette step of a pixel hit by the trace: the
// entry that follows the one it shows, found by its blue byte (the unfaded palette's blues).
constexpr uint32_t kTracePalette[6] = {0x6DFFB9u, 0x00FF84u, 0x00CC6Au, 0x00984Eu, 0x006635u, 0x003219u};

struct PaletteStep {
    uint8_t next[256];
    PaletteStep()
    {
        for (int b = 0; b < 256; ++b)
            next[b] = 3;  // black, 53, the 7.5 IRE line, labels, envelope
        next[185] = 0;
        next[132] = 0;
        next[106] = 1;
        next[78] = 2;
        next[25] = 4;
    }
};
const PaletteStep kPaletteStep;

// 16-bit colours of the chroma envelope and the sample cross, before the fade.
constexpr Color16 kEnvelopeColor = {0x0000, 0x7FFF, 0x3FCB};
constexpr Color16 kCrossColor = {0xFFFF, 0x0000, 0xFFFF};
// The peak bars, each 16-bit channel divided by 257.
constexpr uint32_t kCurrentPeakColor = 0xA547FFu;
constexpr uint32_t kHeldPeakColor = 0xFF47FFu;

int32_t Faded(int32_t value, int32_t fade, int32_t maximum)
{
    const int32_t v = FixedMul16(value, fade);
    return v < 0 ? 0 : (v > maximum ? maximum : v);
}

uint32_t FadedPixel(uint32_t pixel, int32_t fade)
{
    return uint32_t(Faded(int32_t(pixel >> 16 & 0xFF), fade, 255)) << 16 |
           uint32_t(Faded(int32_t(pixel >> 8 & 0xFF), fade, 255)) << 8 | uint32_t(Faded(int32_t(pixel & 0xFF), fade, 255));
}

// A faded 16-bit colour as a pixel, each channel made 8-bit by `toByte`.
template <class ToByte>
uint32_t FadedColor(const Color16& c, int32_t fade, ToByte toByte)
{
    return toByte(Faded(c.red, fade, 0xFFFF)) << 16 | toByte(Faded(c.green, fade, 0xFFFF)) << 8 |
           toByte(Faded(c.blue, fade, 0xFFFF));
}

uint32_t* StoredRow(const PixelMap& m, int64_t s)
{
    return reinterpret_cast<uint32_t*>(m.pixels + static_cast<ptrdiff_t>(s) * m.rowBytes);
}

void Fill(const PixelMap& m, int64_t x0, int64_t x1, int64_t s0, int64_t s1, uint32_t color)
{
    x0 = x0 < 0 ? 0 : x0;
    x1 = x1 > m.width ? m.width : x1;
    s0 = s0 < 0 ? 0 : s0;
    s1 = s1 > m.height ? m.height : s1;
    for (int64_t s = s0; s < s1; ++s) {
        uint32_t* row = StoredRow(m, s);
        for (int64_t x = x0; x < x1; ++x)
            row[x] = color;
    }
}

// A window line on window row y from x0 up to, not including, x1, drawn with a pen `pen` pixels
// wide: rows y - pen / 2 .. y - pen / 2 + pen - 1 (window rows from the top).
void GraticuleLine(const PixelMap& work, int64_t x0, int64_t x1, int64_t y, int32_t pen, uint32_t color)
{
    const int64_t top = y - pen / 2;
    // Window rows top..top + pen - 1 are stored rows height - top - pen .. height - 1 - top.
    Fill(work, x0, x1, work.height - top - pen, work.height - top, color);
}

void DrawGraticule(const PixelMap& work, const WaveformLayout& l, int32_t scale, WaveformLabels& labels)
{
    const WaveformScale& s = l.scale;
    labels.count = 0;
    labels.fontTenths = l.height / 2;
    for (int64_t k = 0; k <= s.gratSpan; k += 10) {
        const int64_t ire = s.gratLow + k;
        const int64_t y = WaveformGraticuleRow(l, k * s.span / 100);
        if (ire % 20 == 0) {
            GraticuleLine(work, l.labelX, l.endX, y, scale, kWaveformGraticuleColor);
            if (labels.count < WaveformLabels::kMax)
                labels.labels[labels.count++] = {int32_t(ire), l.labelX - 2, ClampToInt32(y + 6)};
        } else {
            GraticuleLine(work, l.width - l.endX, l.endX, y, scale, kWaveformGraticuleColor);
        }
    }
    const int64_t setup = WaveformGraticuleRow(l, (75 - 10 * s.gratLow) * s.span / 1000);
    GraticuleLine(work, l.labelX, l.endX, setup, 2, kWaveformSetupLineColor);
}

struct TraceColors {
    uint32_t palette[6];
    uint32_t envelope;
    uint32_t cross;
};

TraceColors FadeColors(int32_t fade)
{
    TraceColors c;
    for (int i = 0; i < 6; ++i)
        c.palette[i] = FadedPixel(kTracePalette[i], fade);
    c.envelope = FadedColor(kEnvelopeColor, fade, [](int32_t v) { return uint32_t(v) >> 8; });
    c.cross = FadedColor(kCrossColor, fade, [](int32_t v) { return uint32_t(v) / 257; });
    return c;
}

// What the trace loop reads, prepared once per render.
struct TracePlan {
    const PixelMap* work;
    const WaveformLayout* layout;
    int32_t firstColumn, lastColumn;   // trace columns inside the work map
    int64_t firstSourceUnits;          // 16.16 source column of firstColumn
    int64_t sourceStep;                // 16.16 source columns per trace column
    int64_t rowBytesOf[256];           // byte offset of each luma's stored row, -1 outside
    TraceColors colors;
    bool lumaSeen[256];
    // Envelope rows gathered per trace column instead of filled per sample: +1 at the first row
    // of each sample's span, -1 at the row after it ((height + 1) counts per column).
    int32_t* envelopeCounts;
};

// The envelope fill of a pixel depends on the order of the samples only in two ways: it needs the
// pixel to be zero when the span reaches it, and a later trace hit steps from the envelope
// colour instead of from black. In palette mode, with no faded entry 0 and the envelope's blue
// stepping like black's, neither shows: a pixel that ends zero was never hit and takes the
// envelope when any span covers it, and a hit pixel ends the same from black or the envelope.
// The spans can then be counted per column and filled once after the trace.
bool EnvelopeCanWait(const WaveformRequest& request, const TraceColors& colors)
{
    if (request.colorTrace)
        return false;
    for (const uint32_t entry : colors.palette)
        if (entry == 0)
            return false;
    return kPaletteStep.next[colors.envelope & 0xFF] == kPaletteStep.next[0];
}

// The envelope of one sample: the zero pixels of column j from the row of v - C up to, not
// including, the row of v + C (held to the graticule's top).
void EnvelopeColumn(const TracePlan& p, int32_t j, int64_t v, int32_t chroma)
{
    const WaveformLayout& l = *p.layout;
    const int64_t lowV = v - chroma > 0 ? v - chroma : 0;
    const int64_t highV = v + chroma < l.ceiling ? v + chroma : l.ceiling;
    int64_t s0 = WaveformRowOf(l, lowV), s1 = WaveformRowOf(l, highV);
    s0 = s0 < 0 ? 0 : s0;
    s1 = s1 > l.height ? l.height : s1;
    for (int64_t s = s0; s < s1; ++s) {
        uint32_t* px = StoredRow(*p.work, s) + j;
        if (*px == 0)
            *px = p.colors.envelope;
    }
}

void CountEnvelope(const TracePlan& p, int32_t j, int64_t v, int32_t chroma)
{
    const WaveformLayout& l = *p.layout;
    const int64_t lowV = v - chroma > 0 ? v - chroma : 0;
    const int64_t highV = v + chroma < l.ceiling ? v + chroma : l.ceiling;
    int64_t s0 = WaveformRowOf(l, lowV), s1 = WaveformRowOf(l, highV);
    s0 = s0 < 0 ? 0 : s0;
    s1 = s1 > l.height ? l.height : s1;
    if (s0 >= s1)
        return;
    int32_t* counts = p.envelopeCounts + int64_t(j - p.firstColumn) * (l.height + 1);
    ++counts[s0];
    --counts[s1];
}

void FillCountedEnvelope(const TracePlan& p)
{
    const int32_t height = p.layout->height;
    for (int32_t j = p.firstColumn; j <= p.lastColumn; ++j) {
        const int32_t* counts = p.envelopeCounts + int64_t(j - p.firstColumn) * (height + 1);
        int32_t covering = 0;
        for (int32_t s = 0; s < height; ++s) {
            covering += counts[s];
            uint32_t* px = StoredRow(*p.work, s) + j;
            if (covering > 0 && *px == 0)
                *px = p.colors.envelope;
        }
    }
}

enum class Envelope { kNone, kPerSample, kCounted };

// One stored source row into the work map. The flags pick the loop once per render.
template <bool kColorTrace, Envelope kEnvelope>
void TraceRow(TracePlan& p, const uint32_t* row)
{
    const uint8_t* luma = GetLumaWeightTable();
    const uint8_t* t = GetChromaTermTable();
    const uint8_t* magnitude = GetChromaMagnitudeTable();
    uint8_t* base = p.work->pixels;
    int64_t units = p.firstSourceUnits;
    for (int32_t j = p.firstColumn; j <= p.lastColumn; ++j, units += p.sourceStep) {
        const uint32_t px = row[units >> 16];  // units >= 0
        const uint32_t r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
        const uint32_t y = luma[r] + luma[256 + g] + luma[512 + b];
        p.lumaSeen[y] = true;
        const int64_t at = p.rowBytesOf[y];
        if (at >= 0) {
            uint32_t* dst = reinterpret_cast<uint32_t*>(base + at) + j;
            *dst = kColorTrace ? px : p.colors.palette[kPaletteStep.next[*dst & 0xFF]];
        }
        if (kEnvelope != Envelope::kNone) {
            const int32_t u = int32_t(t[2 * 256 + b]) - t[0 * 256 + r] - t[1 * 256 + g];
            const int32_t v = int32_t(t[3 * 256 + r]) - t[4 * 256 + g] - t[5 * 256 + b];
            const int32_t c = magnitude[(u < 0 ? -u : u) * kChromaMagnitudeSide + (v < 0 ? -v : v)];
            if (c > 0) {
                if (kEnvelope == Envelope::kCounted)
                    CountEnvelope(p, j, int64_t(y) + p.layout->offset, c);
                else
                    EnvelopeColumn(p, j, int64_t(y) + p.layout->offset, c);
            }
        }
    }
}

void DrawTrace(const PixelMap& source, const PixelMap& work, const WaveformLayout& l, const WaveformRequest& request,
               const TraceColors& colors)
{
    TracePlan p;
    p.work = &work;
    p.layout = &l;
    p.colors = colors;
    p.firstColumn = l.labelX > 0 ? l.labelX : 0;
    p.lastColumn = l.endX < work.width - 1 ? l.endX : work.width - 1;
    if (p.lastColumn < p.firstColumn)
        return;
    // Trace column j reads source column ((j - labelX) x K) >> 16, below the source width for
    // every j up to endX (K = (sourceWidth << 16) / trace width, endX = labelX - 1 + that / K).
    p.sourceStep = l.sourceStep;
    p.firstSourceUnits = (int64_t(p.firstColumn) - l.labelX) * l.sourceStep;
    for (int y = 0; y < 256; ++y) {
        const int64_t s = WaveformRowOf(l, y + l.offset);
        p.rowBytesOf[y] = s >= 0 && s < work.height ? s * work.rowBytes : -1;
        p.lumaSeen[y] = false;
    }

    // The counted envelope needs (columns x (height + 1)) counts; without them the spans are
    // filled per sample.
    const int64_t countsSize = int64_t(p.lastColumn - p.firstColumn + 1) * (int64_t(work.height) + 1);
    const bool countEnvelope = request.chromaDisplay && !gWaveformEnvelopePerSample && EnvelopeCanWait(request, colors);
    EngineBuffer<int32_t> counts(countEnvelope ? countsSize : 0);
    p.envelopeCounts = counts.Get();
    if (p.envelopeCounts != nullptr)
        std::memset(p.envelopeCounts, 0, size_t(countsSize) * sizeof(int32_t));
    void (*traceRow)(TracePlan&, const uint32_t*) = TraceRow<false, Envelope::kNone>;
    if (request.colorTrace)
        traceRow = request.chromaDisplay ? TraceRow<true, Envelope::kPerSample> : TraceRow<true, Envelope::kNone>;
    else if (request.chromaDisplay)
        traceRow = p.envelopeCounts != nullptr ? TraceRow<false, Envelope::kCounted> : TraceRow<false, Envelope::kPerSample>;
    // Rows are stored rows of the source: row 0 is the bottom picture line.
    if (request.lineCount == -1) {
        if (request.startLine >= 0 && request.startLine < source.height)
            traceRow(p, StoredRow(source, request.startLine));
    } else {
        int32_t step = 1;
        if (request.lineCount != 0) {
            step = (request.lineCount / 2 + source.height) / request.lineCount;
            step = step < 1 ? 1 : step;
        }
        for (int32_t s = 0; s < source.height; s += step)
            traceRow(p, StoredRow(source, s));
    }

    if (p.envelopeCounts != nullptr)
        FillCountedEnvelope(p);

    // The extremes of the trace values v = luma + X, compared unsigned.
    for (int y = 0; y < 256; ++y) {
        if (!p.lumaSeen[y])
            continue;
        const uint32_t v = uint32_t(int64_t(y) + l.offset);
        gPeakMin = v < gPeakMin ? v : gPeakMin;
        gPeakMax = v > gPeakMax ? v : gPeakMax;
        gHeldPeakMin = v < gHeldPeakMin ? v : gHeldPeakMin;
        gHeldPeakMax = v > gHeldPeakMax ? v : gHeldPeakMax;
    }
}

// A peak bar two columns wide from the row of `low` up to, not including, the row of `high`.
void PeakBar(const PixelMap& work, const WaveformLayout& l, int64_t column, uint32_t low, uint32_t high,
             uint32_t color)
{
    if (low >= high)
        return;
    Fill(work, column, column + 2, WaveformRowOf(l, low), WaveformRowOf(l, high), color);
}

void SampleCross(const PixelMap& source, const PixelMap& work, const WaveformLayout& l,
                 const WaveformRequest& request, int32_t scale, uint32_t color)
{
    const uint8_t* luma = GetLumaWeightTable();
    const uint8_t* rgb = request.sampleResult;  // red, green, blue in bytes 1-3
    const int64_t v = int64_t(luma[rgb[1]]) + luma[256 + rgb[2]] + luma[512 + rgb[3]] + l.offset;
    const int64_t r = WaveformRowOf(l, v);
    const int64_t cx = (int64_t(l.endX) - l.labelX) * 65536 / source.width;
    const int64_t c = l.labelX + FloorDiv16(HeldProduct(request.sampleX, cx));
    const int32_t thick = scale == 2 ? 2 : 1;
    Fill(work, c - 4, c + 5, r, r + thick, color);
    Fill(work, c, c + thick, r - 4, r + 5, color);
}

// Docked: each scope pixel the mean of a 2 x 2 block of the work map (per channel, truncated,
// fourth byte 0). Floating: a copy.
void ShowInScope(const PixelMap& work, const PixelMap& scope, int32_t scale)
{
    if (scale != 2) {
        if (work.pixels != scope.pixels)
            for (int32_t s = 0; s < scope.height; ++s)
                std::memcpy(StoredRow(scope, s), StoredRow(work, s), size_t(scope.width) * 4);
        return;
    }
    for (int32_t k = 0; k < scope.height; ++k) {
        const uint32_t* a = StoredRow(work, 2 * k);
        const uint32_t* b = StoredRow(work, 2 * k + 1);
        uint32_t* out = StoredRow(scope, k);
        for (int32_t m = 0; m < scope.width; ++m) {
            const uint32_t p0 = a[2 * m], p1 = a[2 * m + 1], p2 = b[2 * m], p3 = b[2 * m + 1];
            const uint32_t redBlue = (p0 & 0xFF00FFu) + (p1 & 0xFF00FFu) + (p2 & 0xFF00FFu) + (p3 & 0xFF00FFu);
            const uint32_t green = (p0 & 0xFF00u) + (p1 & 0xFF00u) + (p2 & 0xFF00u) + (p3 & 0xFF00u);
            out[m] = (redBlue >> 2 & 0xFF00FFu) | (green >> 2 & 0xFF00u);
        }
    }
}

}  // namespace

bool RenderWaveform(const PixelMap& source, const PixelMap& scope, const PixelMap& work,
                    const WaveformRequest& request, WaveformLabelPainter painter, void* painterContext)
{
    gPeakMin = 0x8000;
    gPeakMax = 0;
    const int32_t scale = request.scale == 2 ? 2 : 1;
    int32_t width = 0, height = 0;
    WaveformWorkSize(scope, scale, &width, &height);
    if (scope.Empty() || work.Empty() || work.width != width || work.height != height)
        return false;
    if (scale == 2 && work.pixels == scope.pixels)
        return false;

    const WaveformLayout l = ComputeWaveformLayout(request.levels, width, height, source.width);
    for (int32_t s = 0; s < height; ++s)
        std::memset(StoredRow(work, s), 0, size_t(width) * 4);
    WaveformLabels labels;
    DrawGraticule(work, l, scale, labels);
    if (painter != nullptr)
        painter(painterContext, work, labels);

    if (request.traceEnable && !source.Empty()) {
        const TraceColors colors = FadeColors(request.fadeScale);
        DrawTrace(source, work, l, request, colors);
        if (request.peakIndicators) {
            PeakBar(work, l, int64_t(l.endX) + 4, gPeakMin, gPeakMax, kCurrentPeakColor);
            PeakBar(work, l, int64_t(l.endX) + 7, gHeldPeakMin, gHeldPeakMax, kHeldPeakColor);
        }
        if (request.sampleEnable)
            SampleCross(source, work, l, request, scale, colors.cross);
    }
    ShowInScope(work, scope, scale);
    return true;
}
