// The gaussian blur, sharpen and soften plug-ins rendering through their DLLs in the stand-in
// host, against the engines linked into this program and, on lines longer than a thousand
// pixels, against values worked by hand.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "filters/blur/BlurParams.h"
#include "filters/sharpen/SharpenParams.h"
#include "filters/soften/SoftenParams.h"
#include "standin/host/ClipHost.h"
#include "tests/wine/HostChecks.h"
#include "tools/PluginCatalog.h"
#include "tests/wine/PluginPath.h"

namespace {

// A new record with some fields set by name.
std::vector<uint8_t> Record(const PluginInfo& p, std::vector<std::pair<const char*, int32_t>> fields)
{
    const RecordLayout& l = *p.record;
    std::vector<uint8_t> r(size_t(l.size), 0);
    l.makeNew(r.data());
    for (const auto& f : fields) {
        const RecordField* rf = FindRecordField(l, f.first);
        EXPECT_NE(rf, nullptr) << f.first;
        if (rf != nullptr)
            std::memcpy(&r[size_t(rf->offset)], &f.second, size_t(rf->size));
    }
    return r;
}

// The engine's result for a record, computed in this program.
Frame NativeResult(const PluginInfo& p, const std::vector<uint8_t>& record, const Frame& src)
{
    Frame out(src.Width(), src.Height());
    std::vector<uint8_t> full(size_t(p.record->size));
    if (&p == &kGaussianBlurPlugin) {
        blur::ReadStored(record.data(), int32_t(record.size()), full.data());
        RenderRecordBytes<blur::BlurParams, blur::RenderHook>(full.data(), src.View(), out.View(), false);
    } else if (&p == &kSharpenPlugin) {
        sharpen::ReadStored(record.data(), int32_t(record.size()), full.data());
        RenderRecordBytes<sharpen::SharpenParams, sharpen::RenderHook>(full.data(), src.View(), out.View(), false);
    } else {
        soften::ReadStored(record.data(), int32_t(record.size()), full.data());
        RenderRecordBytes<soften::SoftenParams, soften::RenderHook>(full.data(), src.View(), out.View(), false);
    }
    return out;
}

struct RenderCase {
    const PluginInfo* plugin;
    std::vector<std::pair<const char*, int32_t>> fields;
    int32_t storedSize;  // 0: the whole record
};

class CompactRender : public testing::TestWithParam<RenderCase> {};

// Each render returns 0, writes what the engine writes (which differs from the source), and
// leaves the stored record as it was, also when that is an older, shorter one.
TEST_P(CompactRender, MatchesTheEngine)
{
    const RenderCase& c = GetParam();
    ClipHost host;
    std::string error;
    ASSERT_TRUE(host.Load(PluginFilePath(c.plugin->fileName), error)) << error;
    const Frame src = MakeTestFrame(96, 72, 2);
    host.SetFrames({src});
    std::vector<uint8_t> record = Record(*c.plugin, c.fields);
    if (c.storedSize > 0)
        record.resize(size_t(c.storedSize));
    ASSERT_TRUE(host.SetParamBytes(record));
    Frame out;
    ASSERT_EQ(host.Render(0, out), 0);
    EXPECT_TRUE(out == NativeResult(*c.plugin, record, src));
    EXPECT_FALSE(out == src) << "the case changes the frame";
    EXPECT_EQ(host.ParamBytes(), record) << "a render never writes the record";
    EXPECT_TRUE(CallsLeftNothing(host));
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, CompactRender,
    testing::Values(
        RenderCase{&kGaussianBlurPlugin, {{"radius", 50}}, 0},
        RenderCase{&kGaussianBlurPlugin, {{"radius", 2000}, {"channels", 3}, {"vertical", 0}}, 0},
        RenderCase{&kGaussianBlurPlugin, {{"radius", 120}, {"channels", 7}}, 0},
        RenderCase{&kGaussianBlurPlugin, {{"version", 0x101}, {"radius", 80}, {"channels", 5}}, 40},
        RenderCase{&kSharpenPlugin, {{"sharpness", 250}, {"threshold", 20}}, 0},
        RenderCase{&kSharpenPlugin, {{"sharpness", 300}, {"channels", 8}, {"horizontal", 0}}, 0},
        RenderCase{&kSharpenPlugin, {{"version", 0x101}, {"sharpness", 180}, {"channels", 4}}, 30},
        RenderCase{&kSoftenPlugin, {{"softness", 60}, {"softnessRange", 2}}, 0},
        RenderCase{&kSoftenPlugin, {{"softness", 100}, {"softnessRange", 4}, {"channels", 2}}, 0},
        RenderCase{&kSoftenPlugin, {{"softness", 40}, {"softnessRange", 3}, {"channels", 7}, {"vertical", 0}}, 0}));

// Lines far longer than a fixed buffer would hold, along the rows (1920 x 4) and the columns
// (4 x 1300), each frame a step from grey 40 to grey 200 at position 1500 or 1100 of the line
// (the other direction constant), against values worked by hand. The host's destination starts
// as a copy of the source, so positions a render leaves alone keep the step's own values.
uint32_t Grey(uint32_t v) { return 0xFF000000u | v * 0x010101u; }

// The grey at line position i of each plug-in's render of the step at `step`:
//  - soften Max at softness 100: the 15-tap box, (200 n + 40 (15 - n)) / 15 with n the taps at
//    or past the step;
//  - sharpen at 2.00, threshold 0: 2 x source - the 3-tap box, held to 0..255 (0 just before the
//    step, (2 x 200 x 100 - 146 x 100) / 100 = 254 at it);
//  - gaussian blur: 40 and 200 from 100 positions away (flat areas stay flat), strictly between
//    the two on either side of the step.
TEST(CompactRenderHd, LongLinesAgainstHandWorkedValues)
{
    struct Shape {
        int32_t width, height, step;
        bool rows;
    } shapes[] = {{1920, 4, 1500, true}, {4, 1300, 1100, false}};
    for (const Shape& shape : shapes) {
        Frame src(shape.width, shape.height);
        for (int32_t y = 0; y < shape.height; ++y)
            for (int32_t x = 0; x < shape.width; ++x)
                src.At(x, y) = Grey((shape.rows ? x : y) >= shape.step ? 200 : 40);
        const int32_t length = shape.rows ? shape.width : shape.height;
        const RenderCase cases[] = {
            {&kSoftenPlugin, {{"softness", 100}, {"softnessRange", 4}}, 0},
            {&kSharpenPlugin, {{"sharpness", 200}, {"threshold", 0}}, 0},
            {&kGaussianBlurPlugin, {{"radius", 100}}, 0},
        };
        for (const RenderCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.plugin->key << ", " << shape.width << "x" << shape.height);
            ClipHost host;
            std::string error;
            ASSERT_TRUE(host.Load(PluginFilePath(c.plugin->fileName), error)) << error;
            host.SetFrames({src});
            ASSERT_TRUE(host.SetParamBytes(Record(*c.plugin, c.fields)));
            Frame out;
            ASSERT_EQ(host.Render(0, out), 0);
            EXPECT_TRUE(CallsLeftNothing(host));
            for (int32_t i = 0; i < length; ++i) {
                const uint32_t got = shape.rows ? out.At(i, 1) : out.At(1, i);
                ASSERT_EQ(got, shape.rows ? out.At(i, 0) : out.At(0, i)) << "lines alike, at " << i;
                if (c.plugin == &kSoftenPlugin) {
                    const int32_t n = std::clamp(i - (shape.step - 8), 0, 15);
                    ASSERT_EQ(got, Grey(uint32_t(200 * n + 40 * (15 - n)) / 15)) << i;
                } else if (c.plugin == &kSharpenPlugin) {
                    const uint32_t want = i == shape.step - 1 ? 0 : i == shape.step ? 254 : i < shape.step ? 40 : 200;
                    ASSERT_EQ(got, Grey(want)) << i;
                } else {
                    ASSERT_EQ(got, Grey(got & 0xFF)) << i;
                    if (i < shape.step - 100 || i >= shape.step + 100) {
                        ASSERT_EQ(got, Grey(i < shape.step ? 40 : 200)) << i;
                    }
                    if (i == shape.step - 1 || i == shape.step) {
                        ASSERT_TRUE((got & 0xFF) > 40 && (got & 0xFF) < 200) << "between the greys, at " << i;
                    }
                }
            }
        }
    }
}

}  // namespace
