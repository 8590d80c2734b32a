// The gaussian blur, sharpen and soften plug-ins rendering through their DLLs in the stand-in
// host, against the engines linked into this program.
#include <windows.h>

#include <gtest/gtest.h>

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

// An HD frame through each plug-in: lines far longer than a fixed buffer would hold.
TEST(CompactRenderHd, LongLines)
{
    const Frame src = MakeTestFrame(1920, 1080, 1);
    const RenderCase cases[] = {
        {&kGaussianBlurPlugin, {{"radius", 100}}, 0},
        {&kSharpenPlugin, {{"sharpness", 200}}, 0},
        {&kSoftenPlugin, {{"softness", 100}, {"softnessRange", 4}}, 0},
    };
    for (const RenderCase& c : cases) {
        SCOPED_TRACE(c.plugin->key);
        ClipHost host;
        std::string error;
        ASSERT_TRUE(host.Load(PluginFilePath(c.plugin->fileName), error)) << error;
        host.SetFrames({src});
        const std::vector<uint8_t> record = Record(*c.plugin, c.fields);
        ASSERT_TRUE(host.SetParamBytes(record));
        Frame out;
        ASSERT_EQ(host.Render(0, out), 0);
        EXPECT_TRUE(out == NativeResult(*c.plugin, record, src));
        EXPECT_TRUE(CallsLeftNothing(host));
    }
}

}  // namespace
