// The six compact plug-ins' settings dialogs, opened through the stand-in host's settings command
// and driven by dialog scripts: new and older records, OK and Cancel, every trackbar's range and
// typed entry, the monitor's zoom, hand and split tools through the DrawPixMap rectangles the
// stand-in records, floating and docking, the bandwidth limit's lists and the noise reduction's
// frame buffers. After OK the host's render of the stored record is compared with the engine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "filters/bandwidth/BandwidthInstance.h"
#include "filters/bandwidth/BandwidthParams.h"
#include "filters/blur/BlurParams.h"
#include "filters/dropout/DropoutRecord.h"
#include "filters/noise/NoiseRecord.h"
#include "filters/sharpen/SharpenParams.h"
#include "filters/soften/SoftenParams.h"
#include "host/RecordUpgrade.h"
#include "standin/core/StandinHeap.h"
#include "standin/host/SettingsSession.h"
#include "standin/preminfo/StandinControl.h"
#include "tests/wine/HostChecks.h"
#include "tests/wine/PluginPath.h"
#include "ui/MonitorGeometry.h"
#include "ui/NumberText.h"

namespace {

struct Slider {
    int32_t trackbar;  // value text trackbar + 1
    int32_t offset;
    int32_t trackMin, trackMax, typedMin, typedMax, decimals;
};

// A plug-in's render of a record natively, for comparison with its DLL's (null: not compared).
typedef Frame (*NativeRender)(const std::vector<uint8_t>& record, const std::vector<Frame>& clip);

struct PluginCase {
    const char* file;
    const RecordLayout* layout;
    UpgradeParamsFn upgrade;
    int32_t olderVersion;  // a version the dialog upgrades (0: none older)
    int32_t splitTool;
    int32_t splitPos, splitHorizontal, previewFloating, previewRect, levels;  // view field offsets
    std::vector<Slider> sliders;
    NativeRender render;
};

template <class Params, void (*Hook)(const Params&, const PixelMap&, const PixelMap&, bool)>
Frame RenderTyped(const std::vector<uint8_t>& record, const std::vector<Frame>& clip)
{
    Params p;
    std::memcpy(&p, record.data(), sizeof p);
    Frame out(clip[0].Width(), clip[0].Height());
    Hook(p, clip[0].View(), out.View(), false);
    return out;
}

Frame RenderDropout(const std::vector<uint8_t>& record, const std::vector<Frame>& clip)
{
    Frame out(clip[0].Width(), clip[0].Height());
    dropout::RenderHook(record.data(), clip[0].View(), out.View(), false);
    return out;
}

// Frame 0 of the clip: its own previous frame, frame 1 the next.
Frame RenderNoise(const std::vector<uint8_t>& record, const std::vector<Frame>& clip)
{
    Frame out(clip[0].Width(), clip[0].Height());
    noise::RenderFrame(record.data(), clip[0].View(), clip[0].View(), clip[1].View(), out.View());
    return out;
}

// The kernels the dialog designed into the record are those the render designs from the same
// limits.
Frame RenderBandwidth(const std::vector<uint8_t>& record, const std::vector<Frame>& clip)
{
    bandwidth::BandwidthParams p;
    std::memcpy(&p, record.data(), sizeof p);
    Frame out(clip[0].Width(), clip[0].Height());
    bandwidth::RenderHook(p, clip[0].View(), out.View(), p.lumaKernel, p.chromaKernel);
    return out;
}

#define VIEW_AT(P) \
    int32_t(offsetof(P, view)), int32_t(offsetof(P, view)) + 4, int32_t(offsetof(P, view)) + 5, \
        int32_t(offsetof(P, view)) + 6, int32_t(offsetof(P, view)) + 22

const std::vector<PluginCase>& Plugins()
{
    using bandwidth::BandwidthParams;
    using blur::BlurParams;
    using sharpen::SharpenParams;
    using soften::SoftenParams;
    static const std::vector<PluginCase> cases = {
        {"Fl-TWGaussianBlur", &blur::kLayout, blur::UpgradeParams, 0x101, 14, VIEW_AT(BlurParams),
         {{11, int32_t(offsetof(BlurParams, radius)), 0, 2000, 0, 10000, 1}},
         RenderTyped<BlurParams, blur::RenderHook>},
        {"Fl-TWBandwidth", &bandwidth::kBandwidthLayout, bandwidth::UpgradeParams, 0x100, 17,
         int32_t(offsetof(BandwidthParams, splitPos)), int32_t(offsetof(BandwidthParams, splitHorizontal)),
         int32_t(offsetof(BandwidthParams, previewFloating)), int32_t(offsetof(BandwidthParams, previewRect)),
         int32_t(offsetof(BandwidthParams, levelsWhite)),
         {{11, int32_t(offsetof(BandwidthParams, lumaBW)), 2000, 5750, 500, 5750, 3},
          {14, int32_t(offsetof(BandwidthParams, chromaBW)), 300, 3000, 300, 3000, 3}},
         RenderBandwidth},
        {"Fl-TWSharpen", &sharpen::kLayout, sharpen::UpgradeParams, 0x101, 17, VIEW_AT(SharpenParams),
         {{11, int32_t(offsetof(SharpenParams, sharpness)), 100, 300, 0, 1000, 2},
          {15, int32_t(offsetof(SharpenParams, threshold)), 0, 100, 0, 100, 0}},
         RenderTyped<SharpenParams, sharpen::RenderHook>},
        {"Fl-TWSoften", &soften::kLayout, soften::UpgradeParams, 0x101, 16, VIEW_AT(SoftenParams),
         {{11, int32_t(offsetof(SoftenParams, softness)), 0, 100, 0, 100, 2}},
         RenderTyped<SoftenParams, soften::RenderHook>},
        {"Fl-TWNoiseReduction", &kNoiseReductionLayout, noise::UpgradeParams, 0x0FF, 17,
         VIEW_AT(NoiseReductionParams),
         {{11, int32_t(offsetof(NoiseReductionParams, levelSens)), 0, 100, 0, 100, 0},
          {14, int32_t(offsetof(NoiseReductionParams, edgeSens)), 0, 100, 0, 100, 0}},
         RenderNoise},
        {"Fl-TWDropout", &kDropoutLayout, dropout::UpgradeParams, 0x100, 17, VIEW_AT(DropoutParams),
         {{11, int32_t(offsetof(DropoutParams, whiteSens)), 0, 100, 0, 100, 0},
          {14, int32_t(offsetof(DropoutParams, blackSens)), 0, 100, 0, 100, 0}},
         RenderDropout},
    };
    return cases;
}

int32_t ReadInt(const std::vector<uint8_t>& bytes, int32_t offset)
{
    int32_t v = 0;
    if (offset >= 0 && size_t(offset) + 4 <= bytes.size())
        std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

Rect32 ReadRect(const std::vector<uint8_t>& bytes, int32_t offset)
{
    return Rect32{ReadInt(bytes, offset), ReadInt(bytes, offset + 4), ReadInt(bytes, offset + 8),
                  ReadInt(bytes, offset + 12)};
}

bool SameRect(const Rect32& a, const Rect32& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const Rect32& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

std::vector<uint8_t> NewRecord(const PluginCase& c)
{
    std::vector<uint8_t> r(size_t(c.layout->size), 0);
    c.layout->makeNew(r.data());
    return r;
}

std::string Fixed(int32_t value, int32_t decimals)
{
    char text[kNumberTextBytes];
    FormatFixed(value, decimals, "", text);
    return text;
}

std::vector<uint32_t> TopDownPixels(const Frame& f)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < f.Height(); ++y)
        for (int32_t x = 0; x < f.Width(); ++x)
            pixels.push_back(f.At(x, y));
    return pixels;
}

class CompactDialog : public testing::Test {
protected:
    void Open(const PluginCase& c, int32_t width = 96, int32_t height = 64)
    {
        std::string error;
        host_.SetParams(nullptr);
        ASSERT_TRUE(host_.Load(PluginFilePath(c.file), error)) << error;
        clip_.clear();
        for (int32_t i = 0; i < 3; ++i)
            clip_.push_back(MakeTestFrame(width, height, i));
        host_.SetFrames(clip_);
        host_.SetProjectSize(width, height);
        heap_ = StandinHeapInstance();
    }

    SettingsOutcome Run(const std::string& source)
    {
        std::string error;
        EXPECT_TRUE(ParseDialogScript(source, script_, error)) << error;
        SettingsOptions options;
        options.script = &script_;
        heap_->ClearDraws();
        SettingsOutcome o = RunSettings(host_, main_.Handle(), options);
        EXPECT_FALSE(o.failed) << o.error;
        EXPECT_TRUE(o.dialogShown);
        EXPECT_TRUE(CallsLeftNothing(host_));
        return o;
    }

    // The destination and source rectangles of the last `n` DrawPixMap calls.
    std::vector<StandinDrawCall> LastDraws(size_t n) const
    {
        const std::vector<StandinDrawCall>& d = heap_->Draws();
        if (d.size() < n)
            return {};
        return std::vector<StandinDrawCall>(d.end() - long(n), d.end());
    }

    HostMainWindow main_{"Stand-in host - compact dialogs"};
    ClipHost host_;
    StandinHeap* heap_ = nullptr;
    std::vector<Frame> clip_;
    std::vector<ScriptStep> script_;
};

// A clip without a record: OK stores a new record of exactly the record's size, with the filter's
// defaults and a usable preview rectangle from the preferences; Cancel stores nothing.
TEST_F(CompactDialog, OkOnANewRecordStoresTheDefaultsAndCancelNothing)
{
    for (const PluginCase& c : Plugins()) {
        SCOPED_TRACE(c.file);
        Open(c);
        SettingsOutcome o = Run("cancel\n");
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(host_.Params(), nullptr);

        o = Run("wait 100\nok\n");
        EXPECT_EQ(o.result, 0);
        std::vector<uint8_t> stored = host_.ParamBytes();
        ASSERT_EQ(stored.size(), size_t(c.layout->size));
        EXPECT_EQ(ReadInt(stored, 0), c.layout->version);
        const Rect32 preview = ReadRect(stored, c.previewRect);
        EXPECT_NE(preview.left, -1);
        EXPECT_GT(preview.right - preview.left, 0);
        EXPECT_EQ(stored[size_t(c.previewFloating)], 0);
        // The rest is the new record (the bandwidth limit's kernels are designed by the dialog).
        std::vector<uint8_t> expected = NewRecord(c);
        std::copy(stored.begin() + c.previewRect, stored.begin() + c.levels + 12, expected.begin() + c.previewRect);
        if (std::string(c.file) == "Fl-TWBandwidth") {
            const int32_t taps = ReadInt(stored, int32_t(offsetof(bandwidth::BandwidthParams, lumaKernel)));
            EXPECT_TRUE(taps >= 11 && taps <= 49 && taps % 2 == 1) << taps;
            std::copy(stored.begin() + 32, stored.begin() + 248, expected.begin() + 32);
        }
        EXPECT_EQ(stored, expected);
    }
}

// A stored record of an older version is upgraded and stamped in the clip's handle when the
// dialog opens, as the filter's own upgrade does it, and stays so after Cancel.
TEST_F(CompactDialog, AnOlderRecordIsUpgradedInItsHandleEvenOnCancel)
{
    for (const PluginCase& c : Plugins()) {
        SCOPED_TRACE(c.file);
        Open(c);
        std::vector<uint8_t> old = NewRecord(c);
        const int32_t version = c.olderVersion;
        std::memcpy(old.data(), &version, 4);
        for (const Slider& s : c.sliders)
            std::memcpy(old.data() + s.offset, &s.typedMax, 4);
        const int32_t odd[7] = {0x4000, 11, 22, 33, 44, 1, 2};
        std::memcpy(old.data() + c.splitPos, &odd[0], 4);
        std::memcpy(old.data() + c.previewRect, &odd[1], 16);
        std::memcpy(old.data() + c.levels, &odd[5], 8);
        old[size_t(c.previewFloating)] = 0;

        StandinHeap native;
        native.Install();
        MemHandle h = native.NewHandle(int32_t(old.size()), false);
        std::memcpy(*h, old.data(), old.size());
        c.upgrade(StandinHeap::Services(), h, true);
        const std::vector<uint8_t> expected(reinterpret_cast<uint8_t*>(*h),
                                            reinterpret_cast<uint8_t*>(*h) + native.HandleSize(h));
        native.DisposeHandle(h);

        ASSERT_TRUE(host_.SetParamBytes(old));
        const SettingsOutcome o = Run("wait 100\ncancel\n");
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(host_.ParamBytes(), expected);
    }
}

// Every trackbar at both ends of its range, and typed values at both ends of the entry's limits
// (beyond the trackbar where the limits are wider); the host then renders with what was set.
TEST_F(CompactDialog, TrackbarRangesAndTypedValuesReachTheRecordAndTheRender)
{
    for (const PluginCase& c : Plugins()) {
        SCOPED_TRACE(c.file);
        Open(c);
        struct Pass {
            const char* what;
            int32_t Slider::*expected;
        };
        const Pass passes[] = {
            {"trackbar end", &Slider::trackMax}, {"trackbar start", &Slider::trackMin},
            {"typed maximum", &Slider::typedMax}, {"typed minimum", &Slider::typedMin},
        };
        for (const Pass& pass : passes) {
            SCOPED_TRACE(pass.what);
            std::string script = "wait 50\n";
            for (const Slider& s : c.sliders) {
                const int32_t value = s.*pass.expected;
                const std::string id = std::to_string(s.trackbar);
                if (pass.expected == &Slider::trackMax || pass.expected == &Slider::trackMin)
                    script += "scroll " + id + " TB_THUMBPOSITION " +
                              (pass.expected == &Slider::trackMax ? "32767\n" : "-32768\n");
                else
                    // The entry dialog shows once the dialog's thread is idle.
                    script += "click " + std::to_string(s.trackbar + 1) + "\nwait 100\ntext 7 " + Fixed(value, s.decimals) +
                              "\nok\n";
            }
            script += "wait 50\nok\n";
            const SettingsOutcome o = Run(script);
            EXPECT_EQ(o.result, 0);
            const std::vector<uint8_t> stored = host_.ParamBytes();
            for (const Slider& s : c.sliders)
                EXPECT_EQ(ReadInt(stored, s.offset), s.*pass.expected) << "trackbar " << s.trackbar;
            Frame out;
            ASSERT_EQ(host_.Render(0, out), 0);
            EXPECT_TRUE(out == c.render(stored, clip_)) << "the render uses the stored record";
            EXPECT_TRUE(CallsLeftNothing(host_));
        }
    }
}

// The split-screen tool of each plug-in places the split at its own view fields; with Ctrl the
// line runs across. The painter then draws the source part and the filtered part.
TEST_F(CompactDialog, TheSplitToolReachesEachRecordsViewFields)
{
    for (const PluginCase& c : Plugins()) {
        SCOPED_TRACE(c.file);
        Open(c);
        const std::string split = std::to_string(c.splitTool);
        SettingsOutcome o = Run("command " + split + "\nmouse 3 41 61\nwait 300\nok\n");
        std::vector<uint8_t> stored = host_.ParamBytes();
        EXPECT_EQ(ReadInt(stored, c.splitPos), 0x4000);
        EXPECT_EQ(stored[size_t(c.splitHorizontal)], 0);
        const std::vector<StandinDrawCall> last = LastDraws(2);
        ASSERT_EQ(last.size(), 2u);
        EXPECT_TRUE(SameRect(last[0].destination, Rect32{1, 1, 41, 121})) << Describe(last[0].destination);
        EXPECT_TRUE(SameRect(last[1].destination, Rect32{41, 1, 161, 121})) << Describe(last[1].destination);

        o = Run("command " + split + "\nmouse 3 81 91 ctrl\nwait 300\nok\n");
        stored = host_.ParamBytes();
        EXPECT_EQ(ReadInt(stored, c.splitPos), (90 * 65536) / 120);
        EXPECT_EQ(stored[size_t(c.splitHorizontal)], 1);
        o = Run("command " + split + "\nmouse 3 0 0\nwait 50\nok\n");
        EXPECT_EQ(ReadInt(host_.ParamBytes(), c.splitPos), 0) << "at the frame pixel: no split";
    }
}

// Zoom in at the monitor's centre, zoom out with Ctrl, and the hand: the rectangles the painter
// hands DrawPixMap are those of the monitor's arithmetic.
TEST_F(CompactDialog, ZoomAndHandDrawTheRectanglesOfTheMonitorArithmetic)
{
    const PluginCase& c = Plugins()[0];
    Open(c, 720, 486);
    const MonitorGeometry g = {720, 486, kMonitorPictureWidth, kMonitorPictureHeight};
    MonitorState m;
    ResetMonitorZoom(&m, 720, 486, kMonitorPictureWidth, kMonitorPictureHeight);
    ASSERT_EQ(m.zoomBase, 1);
    m.zoomTool = 1;
    m.mouseX = 81;
    m.mouseY = 61;
    ASSERT_TRUE(ZoomClick(&m, false, g));
    m.mouseX = 81;
    m.mouseY = 61;
    ASSERT_TRUE(ZoomClick(&m, false, g));
    const Rect32 picture = {1, 1, 161, 121};
    const Rect32 frame = {0, 0, 720, 486};
    const Rect32 zoomed = MonitorSourceRect(m, false, picture, frame);

    Run("wait 100\nmouse 3 0 0 ctrl\nmouse 3 81 61\nmouse 3 81 61\nwait 300\nok\n");
    std::vector<StandinDrawCall> last = LastDraws(1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_TRUE(SameRect(last[0].destination, picture)) << Describe(last[0].destination);
    EXPECT_TRUE(SameRect(last[0].source, zoomed)) << Describe(last[0].source) << " expected " << Describe(zoomed);

    // The hand drags the picture 40 right and 30 down; past the frame's edge it stops there.
    const PanLimits limits = ComputePanLimits(m, 720, 486, kMonitorPictureWidth, kMonitorPictureHeight);
    m.dragX = 81;
    m.dragY = 61;
    ASSERT_TRUE(HandDrag(&m, 41, 31, limits));
    const Rect32 panned = MonitorSourceRect(m, false, picture, frame);
    Run("wait 100\nmouse 3 81 61\nmouse 3 81 61\ncommand 8\ndrag 3 81 61 41 31\nwait 300\nok\n");
    last = LastDraws(1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_TRUE(SameRect(last[0].source, panned)) << Describe(last[0].source) << " expected " << Describe(panned);

    // Zoomed in twice and out twice with Ctrl: the whole frame again.
    Run("wait 100\nmouse 3 81 61\nmouse 3 81 61\nmouse 3 81 61 ctrl\nmouse 3 81 61 ctrl\nwait 300\nok\n");
    last = LastDraws(1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_TRUE(SameRect(last[0].source, frame)) << Describe(last[0].source);
}

// The preview floats at the record's rectangle with worlds of its client size, OK keeps it
// floating with the window's client rectangle, the next opening floats it again, and docking
// brings the worlds back to the frame.
TEST_F(CompactDialog, FloatingAndDockingThePreview)
{
    for (const PluginCase& c : Plugins()) {
        SCOPED_TRACE(c.file);
        Open(c);
        std::vector<uint8_t> record = NewRecord(c);
        const Rect32 at = {60, 70, 300, 250};  // 240 x 180
        std::memcpy(record.data() + c.previewRect, &at, sizeof at);
        ASSERT_TRUE(host_.SetParamBytes(record));

        Run("command 6\nwait 300\nok\n");
        std::vector<uint8_t> stored = host_.ParamBytes();
        EXPECT_EQ(stored[size_t(c.previewFloating)], 1);
        EXPECT_TRUE(SameRect(ReadRect(stored, c.previewRect), at)) << Describe(ReadRect(stored, c.previewRect));
        std::vector<StandinDrawCall> last = LastDraws(1);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_TRUE(SameRect(last[0].destination, Rect32{0, 0, 240, 180})) << Describe(last[0].destination);
        EXPECT_TRUE(SameRect(last[0].source, Rect32{0, 0, 240, 180})) << Describe(last[0].source);

        // Opened floating; the split tool works in the floating window from its left edge; docked.
        const std::string split = std::to_string(c.splitTool);
        Run("wait 300\ncommand " + split + "\ncommand 6\nwait 200\nok\n");
        stored = host_.ParamBytes();
        EXPECT_EQ(stored[size_t(c.previewFloating)], 0);
        EXPECT_TRUE(SameRect(ReadRect(stored, c.previewRect), at)) << "the docked window's rectangle is kept";
        last = LastDraws(1);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_TRUE(SameRect(last[0].destination, Rect32{1, 1, 161, 121})) << Describe(last[0].destination);
        EXPECT_TRUE(SameRect(last[0].source, Rect32{0, 0, 96, 64})) << Describe(last[0].source);
    }
}

// The bandwidth limit's lists act on a new selection only: a preset sets both limits, a limit set
// by hand selects "Other", a sample rate comes from the table, and any other notification of the
// lists (a click, a focus change) or a selection of no item leaves the limits the user set.
TEST_F(CompactDialog, BandwidthListsActOnASelectionOnly)
{
    const PluginCase& c = Plugins()[1];
    Open(c);
    using bandwidth::BandwidthParams;
    auto field = [&](const std::vector<uint8_t>& r, size_t offset) { return ReadInt(r, int32_t(offset)); };

    // A record whose limits are not its preset's (the host sets them as parameters): clicking the
    // lists or moving the focus to them changes nothing.
    std::vector<uint8_t> record = NewRecord(c);
    const int32_t limits[2] = {5000, 2000};
    std::memcpy(record.data() + offsetof(BandwidthParams, lumaBW), &limits[0], 4);
    std::memcpy(record.data() + offsetof(BandwidthParams, chromaBW), &limits[1], 4);
    ASSERT_TRUE(host_.SetParamBytes(record));
    Run("click 21\nclick 19\nwait 50\nok\n");
    std::vector<uint8_t> stored = host_.ParamBytes();
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, lumaBW)), 5000);
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, chromaBW)), 2000);
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, presetTarget)), 4);
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, sampleRate)), 13500000);

    // A list with nothing selected chooses nothing.
    Run("select 21 -1\nselect 19 -1\nwait 50\nok\n");
    stored = host_.ParamBytes();
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, presetTarget)), 4);
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, lumaBW)), 5000);
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, sampleRate)), 13500000);

    Run("select 21 1\nwait 50\nok\n");  // "DVCPRO 50"
    stored = host_.ParamBytes();
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, presetTarget)), 2);
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, lumaBW)), 5500);
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, chromaBW)), 2500);

    Run("scroll 14 TB_THUMBPOSITION 700\nselect 19 3\nwait 50\nok\n");
    stored = host_.ParamBytes();
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, chromaBW)), 700);
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, lumaBW)), 5500);
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, presetTarget)), 11) << "\"Other\"";
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, sampleRate)), 18000000);

    Run("select 21 10\nclick 22\nwait 50\nok\n");  // "Other" keeps both limits; luma off
    stored = host_.ParamBytes();
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, chromaBW)), 700);
    EXPECT_EQ(field(stored, offsetof(BandwidthParams, lumaBW)), 5500);
    EXPECT_EQ(stored[offsetof(BandwidthParams, lumaOn)], 0);
    Frame out;
    ASSERT_EQ(host_.Render(0, out), 0);
    EXPECT_TRUE(out == c.render(stored, clip_));
}

// The noise reduction's preview reads the frames around the monitor's position from its frame
// buffers, fetched with the source frame; a buffer that cannot be made is replaced by the source
// frame and nothing is fetched into it.
TEST_F(CompactDialog, NoiseReductionPreviewWithItsFrameBuffers)
{
    const PluginCase& c = Plugins()[4];
    Open(c);
    std::vector<uint8_t> record = NewRecord(c);
    const int32_t sens[2] = {100, 0};  // every pixel averaged with both neighbours
    std::memcpy(record.data() + offsetof(NoiseReductionParams, levelSens), &sens[0], 4);
    std::memcpy(record.data() + offsetof(NoiseReductionParams, edgeSens), &sens[1], 4);
    ASSERT_TRUE(host_.SetParamBytes(record));
    Frame expected(96, 64);
    noise::RenderFrame(record.data(), clip_[0].View(), clip_[0].View(), clip_[1].View(), expected.View());

    // The positions the host was asked for during the last run, in order of size.
    size_t before = host_.FetchedPositions().size();
    auto fetchedSince = [&]() {
        std::vector<int32_t> f(host_.FetchedPositions().begin() + long(before), host_.FetchedPositions().end());
        std::sort(f.begin(), f.end());
        before = host_.FetchedPositions().size();
        return f;
    };
    Run("wait 200\nok\n");
    std::vector<int32_t> fetched = fetchedSince();
    const int32_t step = host_.FramePosition(1);
    EXPECT_EQ(fetched, (std::vector<int32_t>{0, 0, step})) << "frame 0, its own previous frame, frame 1";
    std::vector<StandinDrawCall> last = LastDraws(1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].pixels, TopDownPixels(expected));

    // The frame bar moves on: source and both neighbours again; a trackbar only re-renders.
    Run("wait 100\nscroll 9 SB_LINEDOWN\nwait 150\nscroll 11 TB_THUMBPOSITION 50\nwait 150\ncancel\n");
    fetched = fetchedSince();
    EXPECT_EQ(fetched, (std::vector<int32_t>{0, 0, 0, step, step, 2 * step}));

    // The first frame buffer cannot be made (the third world of the dialog): its message is
    // answered, and the preview reads the source frame in its place.
    heap_->FailNext(StandinFailure::kNewPWorld, 1, 2);
    const SettingsOutcome o = Run("ok\nwait 200\nok\n");
    EXPECT_TRUE(o.notes.empty()) << "the first ok answered the message box, the second closed the dialog";
    fetched = fetchedSince();
    EXPECT_EQ(fetched, (std::vector<int32_t>{0, step})) << "nothing is fetched into the missing buffer";
    last = LastDraws(1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].pixels, TopDownPixels(expected));
    heap_->FailNext(StandinFailure::kNewPWorld, 0);
}

// What the host cannot give: without its block the dialog ends as Cancel at once; a record
// handle that cannot be made or grown at OK ends it as Cancel with the clip's record as it was;
// pixel worlds that cannot be made are reported and nothing is drawn from them.
TEST_F(CompactDialog, WhatTheHostCannotGiveEndsAsCancelOrDrawsNothing)
{
    const PluginCase& c = Plugins()[0];
    Open(c);
    heap_->FailNext(StandinFailure::kNewMemHandle, 1);
    SettingsOptions options;
    std::vector<ScriptStep> none;
    options.script = &none;
    SettingsOutcome o = RunSettings(host_, main_.Handle(), options);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(host_.Params(), nullptr);
    EXPECT_TRUE(CallsLeftNothing(host_));

    heap_->FailNext(StandinFailure::kNewMemHandle, 1, 1);  // the block, then the record at OK
    o = Run("wait 100\nok\n");
    EXPECT_EQ(o.result, 1) << "OK with nothing stored is not reported as OK";
    EXPECT_EQ(host_.Params(), nullptr);

    // A stored record of the current version but short: the resize at OK fails.
    std::vector<uint8_t> shortRecord = NewRecord(c);
    shortRecord.resize(40);
    ASSERT_TRUE(host_.SetParamBytes(shortRecord));
    heap_->FailNext(StandinFailure::kSetMemHandleSize, 1);
    o = Run("wait 100\nok\n");
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(host_.ParamBytes(), shortRecord);
    heap_->FailNext(StandinFailure::kSetMemHandleSize, 0);

    // Neither picture world: two messages answered, no drawing, no stale map used, OK stores.
    host_.SetParams(nullptr);
    heap_->FailNext(StandinFailure::kNewPWorld, 2);
    o = Run("ok\nok\nwait 200\nmouse 3 81 61\nwait 200\nok\n");
    EXPECT_TRUE(o.notes.empty());
    EXPECT_EQ(o.result, 0);
    EXPECT_TRUE(heap_->Draws().empty());
    EXPECT_EQ(host_.ParamBytes().size(), size_t(c.layout->size));
}

}  // namespace
