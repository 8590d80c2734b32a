// The waveform monitor's picture: level scale and layout, graticule, trace, palette steps, fade,
// chroma envelope, peak bars, sample cross, the 2:1 average, and renders at every standard scope
// size and extreme levels that must stay inside their maps.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "filters/shared/SampleStatistics.h"
#include "host/FixedPoint.h"
#include "scopes/Waveform.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

const int32_t kMax = std::numeric_limits<int32_t>::max();
const int32_t kMin = std::numeric_limits<int32_t>::min();

constexpr uint32_t kGrat = kWaveformGraticuleColor;
constexpr uint32_t kSetup = kWaveformSetupLineColor;

uint32_t Grey(uint32_t g) { return Px(g, g, g, 0); }

// A scope world and the work map it is built in, both with guard words and row padding.
struct Scope {
    TestPixelMap scope;
    TestPixelMap work;
    Scope(int32_t width, int32_t height, int32_t scale)
        : scope(width, height, 0x11111111u, {3, 8, 0x5A5A5A5Au}),
          work(width * (scale == 2 ? 2 : 1), height * (scale == 2 ? 2 : 1), 0x22222222u, {5, 8, 0x5A5A5A5Au})
    {
    }
    // Pixel of the work map at column x, stored row s (0 = bottom).
    uint32_t Work(int32_t x, int32_t s) const { return work.At(x, work.Height() - 1 - s); }
    bool Intact() const { return scope.GuardIntact() && work.GuardIntact(); }
};

bool Render(const TestPixelMap& source, Scope& s, const WaveformRequest& r, WaveformLabelPainter painter = nullptr,
            void* context = nullptr)
{
    return RenderWaveform(source.View(), s.scope.View(), s.work.View(), r, painter, context);
}

WaveformRequest Docked()
{
    WaveformRequest r;
    r.scale = 2;
    return r;
}

// Colours in a source of `columns` columns (at most the narrowest trace area's 142, so that every
// column is read), one per pixel, with channel values from `values`.
TestPixelMap ColourFrame(const std::vector<uint32_t>& values, int32_t columns)
{
    const size_t n = values.size();
    const size_t count = n * n * n;
    TestPixelMap f(columns, int32_t((count + size_t(columns) - 1) / size_t(columns)));
    PixelMap v = f.View();
    for (size_t i = 0; i < size_t(v.width) * size_t(v.height); ++i) {
        const size_t c = i % count;
        uint32_t* row = reinterpret_cast<uint32_t*>(v.pixels + int64_t(i / size_t(columns)) * v.rowBytes);
        row[i % size_t(columns)] = Px(values[c / (n * n)], values[c / n % n], values[c % n], 0);
    }
    return f;
}

std::vector<uint32_t> ChannelValues(uint32_t step)
{
    std::vector<uint32_t> v;
    for (uint32_t x = 0; x < 256; x += step)
        v.push_back(x);
    if (v.back() != 255)
        v.push_back(255);
    return v;
}

// --- level scale and layout ------------------------------------------------------------------

struct LayoutCase {
    const char* what;
    VideoLevels levels;
    int32_t w, h, sourceWidth;
    int64_t gratLow, gratHigh, black0;
    int32_t labelX, graticuleHeight, bottom, endX;
    int64_t offset;
};

TEST(WaveformLayout, WorkedExamples)
{
    const LayoutCase cases[] = {
        {"default levels, docked", {255, 0, 0}, 320, 240, 160, 0, 100, 0, 29, 220, 10, 310, 0},
        {"235/16 at 0 IRE, docked", {235, 16, 0}, 320, 240, 160, -10, 110, 16, 29, 216, 12, 310, 6},
        {"235/16 at 7.5 IRE, docked", {235, 16, 200}, 320, 240, 160, 0, 110, -1, 29, 220, 10, 310, 1},
        {"default levels, floating 160x120", {255, 0, 0}, 160, 120, 160, 0, 100, 0, 14, 110, 5, 155, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveformLayout l = ComputeWaveformLayout(c.levels, c.w, c.h, c.sourceWidth);
        EXPECT_FALSE(l.scale.fellBack);
        EXPECT_EQ(l.scale.gratLow, c.gratLow);
        EXPECT_EQ(l.scale.gratHigh, c.gratHigh);
        EXPECT_EQ(l.scale.black0, c.black0);
        EXPECT_EQ(l.labelX, c.labelX);
        EXPECT_EQ(l.graticuleHeight, c.graticuleHeight);
        EXPECT_EQ(l.bottom, c.bottom);
        EXPECT_EQ(l.endX, c.endX);
        EXPECT_EQ(l.offset, c.offset);
    }
    // Luma 0 and 255 of the default docked layout: stored rows 10 and 230 (window rows 229, 9).
    const WaveformLayout l = ComputeWaveformLayout(kDefaultVideoLevels, 320, 240, 160);
    EXPECT_EQ(WaveformRowOf(l, 0), 10);
    EXPECT_EQ(WaveformRowOf(l, 255), 230);
    EXPECT_EQ(l.ceiling, 255);
}

// Levels from records and the registry that give no scale, or one with more intervals than the
// work map has rows, fall back to 255 / 0 / 0 IRE.
TEST(WaveformLayout, UnusableLevelsFallBackToTheDefaults)
{
    const WaveformLayout reference = ComputeWaveformLayout(kDefaultVideoLevels, 320, 240, 160);
    const struct {
        const char* what;
        VideoLevels levels;
    } cases[] = {
        {"white equal to black", {128, 128, 0}},
        {"white below black", {16, 235, 0}},
        {"black at 100 IRE", {255, 0, 100}},
        {"black above 100 IRE", {255, 0, 150}},
        {"2550 intervals in 224 rows", {255, 254, 0}},
        {"IRE per code below one unit", {kMax, 0, 0}},
        {"int32 extremes", {kMax, kMin, kMin}},
        {"black setting at the int32 minimum", {255, 0, kMin}},
        {"black setting at the int32 maximum", {255, 0, kMax}},
        {"no interval (code 255 at 0 IRE)", {100000, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WaveformLayout l = ComputeWaveformLayout(c.levels, 320, 240, 160);
        EXPECT_TRUE(l.scale.fellBack);
        EXPECT_EQ(l.scale.levels.white, 255);
        EXPECT_EQ(l.scale.levels.black, 0);
        EXPECT_EQ(l.scale.levels.blackSetting, 0);
        EXPECT_EQ(l.graticuleHeight, reference.graticuleHeight);
        EXPECT_EQ(l.pixelsPerCode, reference.pixelsPerCode);
        EXPECT_EQ(l.offset, reference.offset);
    }
    // Odd but usable levels keep their own scale.
    EXPECT_FALSE(ComputeWaveformLayout({1000, 0, 0}, 320, 240, 160).scale.fellBack);
    EXPECT_FALSE(ComputeWaveformLayout({255, 0, 99}, 320, 240, 160).scale.fellBack);
    EXPECT_FALSE(ComputeWaveformLayout({255, 0, -50}, 320, 240, 160).scale.fellBack);
}

TEST(WaveformLayout, DivisorsStayAtLeastOne)
{
    // Too low for the defaults' ten intervals, a source of no columns, a work map one pixel wide.
    for (const int32_t h : {1, 2, 8, 11})
        for (const int32_t w : {1, 2, 11})
            for (const int32_t sw : {0, 1, 100000}) {
                const WaveformLayout l = ComputeWaveformLayout({255, 254, 0}, w, h, sw);
                EXPECT_GE(l.pixelsPerCode, 1);
                EXPECT_GE(l.sourceStep, 1);
            }
}

// --- graticule ---------------------------------------------------------------------------------

struct LabelLog {
    std::vector<WaveformLabel> labels;
    int32_t fontTenths = 0;
};

void LogLabels(void* context, const PixelMap&, const WaveformLabels& labels)
{
    LabelLog* log = static_cast<LabelLog*>(context);
    log->labels.assign(labels.labels, labels.labels + labels.count);
    log->fontTenths = labels.fontTenths;
}

// Window row y of the work map (from the top) carries the colour from x0 up to x1.
void ExpectLine(const Scope& s, int32_t y, int32_t x0, int32_t x1, uint32_t color)
{
    EXPECT_EQ(s.work.At(x0 - 1, y), 0u) << "row " << y;
    EXPECT_EQ(s.work.At(x0, y), color) << "row " << y;
    EXPECT_EQ(s.work.At(x1 - 1, y), color) << "row " << y;
    EXPECT_EQ(s.work.At(x1, y), 0u) << "row " << y;
}

TEST(WaveformGraticule, DefaultLevelsDocked)
{
    Scope s(160, 120, 2);
    WaveformRequest r = Docked();
    r.traceEnable = 0;
    LabelLog log;
    const TestPixelMap source(160, 120, Grey(100));
    ASSERT_TRUE(Render(source, s, r, LogLabels, &log));
    // Lines every 10 IRE on odd window rows, two rows thick; labelled ones from the trace area's
    // left edge, the others from x = 10, all ending before endX = 310.
    const int32_t rows[] = {229, 207, 185, 163, 141, 119, 97, 75, 53, 31, 9};
    for (int i = 0; i < 11; ++i) {
        const int32_t x0 = i % 2 == 0 ? 29 : 10;
        ExpectLine(s, rows[i], x0, 310, kGrat);
        ExpectLine(s, rows[i] - 1, x0, 310, kGrat);
        EXPECT_EQ(s.work.At(100, rows[i] + 1), 0u);
        EXPECT_EQ(s.work.At(100, rows[i] - 2), 0u);
    }
    ExpectLine(s, 213, 29, 310, kSetup);
    ExpectLine(s, 212, 29, 310, kSetup);
    ASSERT_EQ(log.labels.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(log.labels[size_t(i)].value, 20 * i);
        EXPECT_EQ(log.labels[size_t(i)].x, 27);
        EXPECT_EQ(log.labels[size_t(i)].baseline, rows[2 * i] + 6);
    }
    EXPECT_EQ(log.fontTenths, 120);
    // The scope: each pair of rows averaged into one; a line pair shows at full colour.
    EXPECT_EQ(s.scope.At(50, 114), kGrat);  // window rows 228-229
    EXPECT_EQ(s.scope.At(50, 106), kSetup); // window rows 212-213
    EXPECT_EQ(s.scope.At(50, 113), 0u);
    EXPECT_TRUE(s.Intact());
}

TEST(WaveformGraticule, StudioLevelsAndFloating)
{
    {
        SCOPED_TRACE("235/16, docked: -10 to 110 IRE, labels 0..100");
        Scope s(160, 120, 2);
        WaveformRequest r = Docked();
        r.levels = {235, 16, 0};
        LabelLog log;
        ASSERT_TRUE(Render(TestPixelMap(1, 1), s, r, LogLabels, &log));
        ASSERT_EQ(log.labels.size(), 6u);
        EXPECT_EQ(log.labels.front().value, 0);
        EXPECT_EQ(log.labels.back().value, 100);
        ExpectLine(s, 195, 29, 310, kSetup);
        // 13 lines: count the rows lit at the short lines' first column, x = 10.
        int lit = 0;
        for (int32_t y = 0; y < 240; ++y)
            lit += s.work.At(10, y) == kGrat;
        EXPECT_EQ(lit, 2 * 7);  // the seven unlabelled lines (-10, 10, ..., 110)
    }
    {
        SCOPED_TRACE("floating 160x120: one-pixel lines, the 7.5 IRE line two pixels");
        Scope s(160, 120, 1);
        WaveformRequest r;
        r.scale = 1;
        LabelLog log;
        ASSERT_TRUE(Render(TestPixelMap(1, 1), s, r, LogLabels, &log));
        EXPECT_EQ(log.fontTenths, 60);
        // 0 IRE: 120 - 0 - 5 = 115, bit 0 cleared, minus one: row 113.
        ExpectLine(s, 113, 14, 155, kGrat);
        EXPECT_EQ(s.work.At(50, 112), 0u);
        const WaveformLayout l = ComputeWaveformLayout(kDefaultVideoLevels, 160, 120, 1);
        const int64_t setup = WaveformGraticuleRow(l, 19);
        ExpectLine(s, int32_t(setup), 14, 155, kSetup);
        ExpectLine(s, int32_t(setup) - 1, 14, 155, kSetup);
        EXPECT_TRUE(s.scope.SamePixels(s.work));
    }
}

// --- trace ---------------------------------------------------------------------------------------

// Grey 100 plots in stored row 96 (window row 143, clear of the lines) of the default docked
// layout; each hit of one pixel steps it one palette entry brighter, up to the brightest.
TEST(WaveformTrace, FlatGreyStepsThePalette)
{
    const struct {
        int16_t lineCount;
        uint32_t expected;
    } cases[] = {
        {-1, 0x00984Eu},  // one line: one hit
        {2, 0x00CC6Au},   // step (1 + 120) / 2 = 60: rows 0 and 60
        {3, 0x00FF84u},   // step 40: three hits
        {4, 0x6DFFB9u},   // four hits: the brightest
        {0, 0x6DFFB9u},   // every line: stays the brightest
    };
    const TestPixelMap source(160, 120, Grey(100));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lineCount);
        Scope s(160, 120, 2);
        WaveformRequest r = Docked();
        r.lineCount = c.lineCount;
        ASSERT_TRUE(Render(source, s, r));
        for (int32_t x = 29; x <= 310; ++x)
            ASSERT_EQ(s.Work(x, 96), c.expected) << x;
        EXPECT_EQ(s.Work(28, 96), 0u);
        EXPECT_EQ(s.Work(311, 96), 0u);
        EXPECT_EQ(s.Work(100, 95), 0u);
        EXPECT_EQ(s.Work(100, 97), 0u);
        EXPECT_EQ(gPeakMin, 100u);
        EXPECT_EQ(gPeakMax, 100u);
    }
}

TEST(WaveformTrace, HitsOnTheGraticuleAndLineSelection)
{
    // Grey 128 plots on the 50 IRE line (stored row 120): amber first gives the dim entry, and the
    // end column past the line's end starts from black.
    {
        Scope s(160, 120, 2);
        WaveformRequest r = Docked();
        r.lineCount = -1;
        ASSERT_TRUE(Render(TestPixelMap(160, 120, Grey(128)), s, r));
        EXPECT_EQ(s.Work(100, 120), 0x006635u);
        EXPECT_EQ(s.Work(310, 120), 0x00984Eu);
    }
    // lineCount 80 on 120 lines: every second stored row from row 0, so only the even rows' grey.
    {
        TestPixelMap source(160, 120);
        for (int32_t y = 0; y < 120; ++y)
            for (int32_t x = 0; x < 160; ++x)
                source.At(x, y) = Grey((119 - y) % 2 == 0 ? 200 : 100);
        Scope s(160, 120, 2);
        WaveformRequest r = Docked();
        r.lineCount = 80;
        ASSERT_TRUE(Render(source, s, r));
        EXPECT_EQ(s.Work(100, 96), 0u);  // grey 100 is on the odd rows
        EXPECT_EQ(gPeakMin, 200u);
        // lineCount -1 plots only the bottom picture line (stored row 0), which is grey 200.
        r.lineCount = -1;
        ASSERT_TRUE(Render(source, s, r));
        EXPECT_EQ(gPeakMax, 200u);
        EXPECT_EQ(gPeakMin, 200u);
        // A start line outside the source plots nothing.
        r.startLine = 120;
        ASSERT_TRUE(Render(source, s, r));
        EXPECT_EQ(gPeakMin, 0x8000u);
        EXPECT_EQ(gPeakMax, 0u);
    }
}

TEST(WaveformTrace, ColourTracePlotsTheSourcePixels)
{
    Scope s(160, 120, 2);
    WaveformRequest r = Docked();
    r.colorTrace = 1;
    const uint32_t px = Px(0, 0, 255, 0x7F);  // blue: luma 29, stored row 35
    ASSERT_TRUE(Render(TestPixelMap(160, 120, px), s, r));
    EXPECT_EQ(s.Work(100, 35), px);
    EXPECT_EQ(s.Work(100, 36), 0u);
}

TEST(WaveformTrace, TraceOffLeavesTheGraticuleAndTheHeldPeaks)
{
    gHeldPeakMin = 40;
    gHeldPeakMax = 90;
    Scope s(160, 120, 2);
    WaveformRequest r = Docked();
    r.traceEnable = 0;
    r.peakIndicators = 1;
    r.sampleEnable = 1;
    ASSERT_TRUE(Render(TestPixelMap(160, 120, Grey(100)), s, r));
    EXPECT_EQ(s.Work(100, 96), 0u);
    EXPECT_EQ(s.Work(318, 50), 0u);
    EXPECT_EQ(gPeakMin, 0x8000u);
    EXPECT_EQ(gPeakMax, 0u);
    EXPECT_EQ(gHeldPeakMin, 40u);
    EXPECT_EQ(gHeldPeakMax, 90u);
    ResetHeldPeaks();
    EXPECT_EQ(gHeldPeakMin, 0x8000u);
    EXPECT_EQ(gHeldPeakMax, 0u);
}

// --- fade, envelope and cross -------------------------------------------------------------------

// Pure blue: luma 29 (stored row 35), |U| 111, |V| 26, chroma 114: the envelope covers stored
// rows 10 (the bottom line, left lit) up to the row of 143, 133. The cross of grey 200 at column
// 80: stored row 183, column 169.
TEST(WaveformFade, TraceEnvelopeAndCrossAtEachScale)
{
    const struct {
        int32_t fade;
        uint32_t trace, envelope, cross;
    } cases[] = {
        {0x2000, 0x00130Au, 0x001007u, 0x1F001Fu},
        {0x4000, 0x002614u, 0x00200Fu, 0x3F003Fu},
        {0x8000, 0x004C27u, 0x00401Fu, 0x7F007Fu},
        {0x10000, 0x00984Eu, 0x007F3Fu, 0xFF00FFu},
    };
    SampleStatistics stats{};
    stats.sampleResult[1] = stats.sampleResult[2] = stats.sampleResult[3] = 200;
    stats.sampleX = 80;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fade);
        Scope s(160, 120, 2);
        WaveformRequest r = Docked();
        r.fadeScale = c.fade;
        r.lineCount = -1;
        r.chromaDisplay = 1;
        SetWaveformSample(r, stats, 1);
        ASSERT_TRUE(Render(TestPixelMap(160, 1, Px(0, 0, 255)), s, r));
        EXPECT_EQ(s.Work(100, 35), c.trace);
        EXPECT_EQ(s.Work(100, 20), c.envelope);
        EXPECT_EQ(s.Work(100, 132), c.envelope);
        EXPECT_EQ(s.Work(100, 133), 0u);
        EXPECT_EQ(s.Work(100, 10), kGrat);  // lit pixels keep their colour
        // The cross: two rows of nine columns and two columns of nine rows, overwriting.
        for (int32_t d = -4; d <= 4; ++d) {
            EXPECT_EQ(s.Work(169 + d, 183), c.cross);
            EXPECT_EQ(s.Work(169 + d, 184), c.cross);
            EXPECT_EQ(s.Work(169, 183 + d), c.cross);
            EXPECT_EQ(s.Work(170, 183 + d), c.cross);
        }
        EXPECT_NE(s.Work(174, 183), c.cross);
        EXPECT_NE(s.Work(169, 188), c.cross);
        // The graticule is not faded.
        EXPECT_EQ(s.work.At(50, 229), kGrat);
    }
}

TEST(WaveformFade, RepeatedHitsDuringTheFadeTakeTheFourthEntry)
{
    Scope s(160, 120, 2);
    WaveformRequest r = Docked();
    r.fadeScale = 0x4000;
    r.lineCount = 2;  // two hits: the faded first entry's blue is not a palette blue
    ASSERT_TRUE(Render(TestPixelMap(160, 120, Grey(100)), s, r));
    EXPECT_EQ(s.Work(100, 96), 0x002614u);
}

TEST(WaveformCross, PlacedLeftWithoutSampleAndClippedFarAway)
{
    for (const int32_t sampleX : {-1, 100000, kMax, kMin}) {
        SCOPED_TRACE(sampleX);
        Scope s(160, 120, 2);
        WaveformRequest r = Docked();
        r.sampleEnable = 1;
        r.sampleX = sampleX;
        r.sampleResult[1] = r.sampleResult[2] = r.sampleResult[3] = 200;
        ASSERT_TRUE(Render(TestPixelMap(160, 120, Grey(100)), s, r));
        if (sampleX == -1) {
            EXPECT_EQ(s.Work(27, 183), 0xFF00FFu);  // 29 + floor(-1.76) = 27
        }
        EXPECT_TRUE(s.Intact());
    }
}

// The envelope counted per column and filled after the trace against the sample-by-sample fill,
// on random and edge frames, at the fade steps and at fades where a faded colour changes the
// palette step (the render then fills sample by sample).
TEST(WaveformEnvelope, CountedFillEqualsTheSampleBySampleFill)
{
    const TestPixelMap frames[] = {RandomFrame(97, 61, 5), RandomFrame(400, 300, 6), EdgeFrame(160, 120),
                                   ColourFrame(ChannelValues(17), 128)};
    for (const TestPixelMap& source : frames)
        for (const int32_t fade : {0x2000, 0x4000, 0x6600, 0x8000, 0x10000, 0x100})
            for (const int32_t scale : {1, 2}) {
                SCOPED_TRACE(testing::Message() << source.Width() << "x" << source.Height() << " fade " << fade
                                                << " scale " << scale);
                WaveformRequest r;
                r.scale = scale;
                r.fadeScale = fade;
                r.chromaDisplay = 1;
                r.lineCount = 40;
                Scope counted(240, 180, scale), reference(240, 180, scale);
                ASSERT_TRUE(Render(source, counted, r));
                gWaveformEnvelopePerSample = true;
                ASSERT_TRUE(Render(source, reference, r));
                gWaveformEnvelopePerSample = false;
                EXPECT_TRUE(counted.work.SamePixels(reference.work));
                EXPECT_TRUE(counted.scope.SamePixels(reference.scope));
            }
}

// --- peak bars ------------------------------------------------------------------------------------

TEST(WaveformPeaks, CurrentAndHeldBars)
{
    ResetHeldPeaks();
    TestPixelMap twoGreys(160, 120);
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            twoGreys.At(x, y) = Grey(y < 60 ? 50 : 200);
    Scope s(160, 120, 2);
    WaveformRequest r = Docked();
    r.peakIndicators = 1;
    ASSERT_TRUE(Render(twoGreys, s, r));
    // Grey 50 at stored row 53, grey 200 at 183: both bars fill 53..182.
    for (const int32_t x : {314, 315}) {
        EXPECT_EQ(s.Work(x, 52), 0u);
        EXPECT_EQ(s.Work(x, 53), 0xA547FFu);
        EXPECT_EQ(s.Work(x, 182), 0xA547FFu);
        EXPECT_EQ(s.Work(x, 183), 0u);
    }
    for (const int32_t x : {317, 318}) {
        EXPECT_EQ(s.Work(x, 53), 0xFF47FFu);
        EXPECT_EQ(s.Work(x, 182), 0xFF47FFu);
    }
    EXPECT_EQ(s.Work(316, 100), 0u);
    EXPECT_EQ(s.Work(319, 100), 0u);
    // A flat frame: no current bar (its minimum is not below its maximum), the held one stays.
    ASSERT_TRUE(Render(TestPixelMap(160, 120, Grey(100)), s, r));
    EXPECT_EQ(s.Work(314, 100), 0u);
    EXPECT_EQ(s.Work(317, 60), 0xFF47FFu);
    EXPECT_EQ(gHeldPeakMin, 50u);
    EXPECT_EQ(gHeldPeakMax, 200u);
    ResetHeldPeaks();
}

// Held peaks gathered under other levels (or left by another plug-in dialog) lie far above the
// graticule of the present levels: the bar is cut at the work map's top.
TEST(WaveformPeaks, HeldPeaksFromOtherLevelsStayInsideTheMap)
{
    ResetHeldPeaks();
    Scope s(160, 120, 2);
    WaveformRequest r = Docked();
    r.peakIndicators = 1;
    r.levels = {255, 0, 99};  // trace offset 2295
    ASSERT_TRUE(Render(TestPixelMap(160, 120, Grey(255)), s, r));
    EXPECT_GT(gHeldPeakMax, 2000u);
    r.levels = kDefaultVideoLevels;
    ASSERT_TRUE(Render(TestPixelMap(160, 120, Grey(0)), s, r));
    EXPECT_TRUE(s.Intact());
    EXPECT_EQ(s.Work(317, 239), 0xFF47FFu);
    for (const uint32_t high : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
        gHeldPeakMin = 0;
        gHeldPeakMax = high;
        ASSERT_TRUE(Render(TestPixelMap(160, 120, Grey(0)), s, r));
        EXPECT_TRUE(s.Intact());
    }
    ResetHeldPeaks();
}

// --- the result in the scope ----------------------------------------------------------------------

void PaintBlock(void*, const PixelMap& work, const WaveformLabels&)
{
    // Stored rows 0 and 1, columns 0 and 1 (left of every line).
    work.Row(work.height - 1)[0] = 0x00FF0304u;
    work.Row(work.height - 1)[1] = 0x00010203u;
    work.Row(work.height - 2)[0] = 0x00000001u;
    work.Row(work.height - 2)[1] = 0xFF0000FFu;
}

TEST(WaveformResult, DockedAveragesTwoByTwoFloatingCopies)
{
    Scope s(160, 120, 2);
    WaveformRequest r = Docked();
    r.traceEnable = 0;
    ASSERT_TRUE(Render(TestPixelMap(1, 1), s, r, PaintBlock));
    // Red (0xFF + 0x01 + 0 + 0) / 4 = 64, green (3 + 2) / 4 = 1, blue (4 + 3 + 1 + 0xFF) / 4 = 65;
    // the fourth byte 0.
    EXPECT_EQ(s.scope.At(0, 119), 0x00400141u);

    // Floating with the scope as its own work map.
    TestPixelMap world(160, 120, 0x33333333u, {2, 4, 0x5A5A5A5Au});
    r.scale = 1;
    r.traceEnable = 1;
    ASSERT_TRUE(RenderWaveform(TestPixelMap(160, 120, Grey(100)).View(), world.View(), world.View(), r));
    EXPECT_EQ(world.At(50, 113), kGrat);
    EXPECT_TRUE(world.GuardIntact());
}

TEST(WaveformResult, RefusesWorkMapsOfTheWrongSize)
{
    TestPixelMap scope(160, 120, 0x44444444u), small(160, 120), none(0, 0);
    WaveformRequest r = Docked();
    gPeakMax = 7;
    EXPECT_FALSE(RenderWaveform(TestPixelMap(4, 4).View(), scope.View(), small.View(), r));
    EXPECT_FALSE(RenderWaveform(TestPixelMap(4, 4).View(), scope.View(), scope.View(), r));
    EXPECT_FALSE(RenderWaveform(TestPixelMap(4, 4).View(), none.View(), none.View(), r));
    EXPECT_EQ(scope.At(0, 0), 0x44444444u);
    EXPECT_EQ(gPeakMax, 0u);  // the current peaks are reset even so
}

// --- every colour at every size and at extreme levels, under the sanitizers -----------------------

void ExpectFullRange(const TestPixelMap& source, int32_t w, int32_t h, int32_t scale, uint8_t colour)
{
    SCOPED_TRACE(testing::Message() << w << "x" << h << " scale " << scale << " colour trace " << int(colour));
    Scope s(w, h, scale);
    WaveformRequest r;
    r.scale = scale;
    r.colorTrace = colour;
    r.peakIndicators = 1;
    r.sampleEnable = 1;
    r.sampleX = 64;
    ASSERT_TRUE(Render(source, s, r));
    EXPECT_EQ(gPeakMin, 0u);
    EXPECT_EQ(gPeakMax, 255u);
    EXPECT_TRUE(s.Intact());
}

TEST(WaveformSweep, EveryColourAtEveryStandardSize)
{
    // Every 24-bit colour once, at the smallest and the largest size; at every size the colours
    // whose channels step by 4 (and 255).
    const TestPixelMap every = ColourFrame(ChannelValues(1), 128);
    ExpectFullRange(every, 160, 120, 1, 1);
    ExpectFullRange(every, 640, 480, 2, 0);
    const TestPixelMap coarse = ColourFrame(ChannelValues(4), 128);
    for (int i = 1; i <= 7; ++i)
        for (const int32_t scale : {1, 2})
            for (const uint8_t colour : {0, 1})
                ExpectFullRange(coarse, ScopeSizes.widths[i], ScopeSizes.heights[i], scale, colour);
    ResetHeldPeaks();
}

TEST(WaveformSweep, EveryGreyAtExtremeLevels)
{
    TestPixelMap greys(256, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 256; ++x)
            greys.At(x, y) = y < 2 ? Grey(uint32_t(x)) : Px(uint32_t(x), 255 - uint32_t(x), uint32_t(x) / 2, 0);
    const VideoLevels levels[] = {{255, 0, 0},  {235, 16, 200}, {255, 254, 0},  {128, 128, 0}, {255, 0, 99},
                                  {255, 0, -99}, {1000, 0, 0},  {1, 0, 0},      {255, 0, 100}, {kMax, kMin, kMin},
                                  {kMin, kMax, kMax}, {0, -255, 0}, {255, 0, -1000}};
    for (const VideoLevels& lv : levels)
        for (int i = 1; i <= 7; ++i)
            for (const int32_t scale : {1, 2}) {
                SCOPED_TRACE(testing::Message() << lv.white << "/" << lv.black << "/" << lv.blackSetting << " size "
                                                << i << " scale " << scale);
                Scope s(ScopeSizes.widths[i], ScopeSizes.heights[i], scale);
                WaveformRequest r;
                r.scale = scale;
                r.levels = lv;
                r.chromaDisplay = 1;
                r.peakIndicators = 1;
                r.sampleEnable = 1;
                r.sampleX = 128;
                ASSERT_TRUE(Render(greys, s, r));
                EXPECT_TRUE(s.Intact());
            }
    // Maps below the standard sizes, where not even the default levels' intervals fit.
    for (const int32_t w : {1, 2, 5})
        for (const int32_t h : {1, 3, 6})
            for (const int32_t scale : {1, 2}) {
                Scope s(w, h, scale);
                WaveformRequest r;
                r.scale = scale;
                r.chromaDisplay = 1;
                r.peakIndicators = 1;
                r.sampleEnable = 1;
                r.sampleX = 3;
                ASSERT_TRUE(Render(greys, s, r));
                EXPECT_TRUE(s.Intact());
            }
    ResetHeldPeaks();
}

}  // namespace
