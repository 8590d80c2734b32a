// Fl-TWAdjust in the stand-in host: a stored record renders the same bytes as the engine linked
// into this program, the host's block gets its rebuilt tables, and older records are upgraded at
// every render without being stamped.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/adjust/AdjustEngine.h"
#include "filters/adjust/AdjustParams.h"
#include "filters/adjust/CurveTables.h"
#include "standin/host/ClipHost.h"
#include "tests/wine/HostChecks.h"
#include "tests/wine/PluginPath.h"

namespace adjust {
namespace {

std::string PluginPath() { return PluginFilePath("Fl-TWAdjust"); }

AdjustParams BusyRecord()
{
    AdjustParams p;
    std::memset(&p, 0, sizeof p);
    InitParams(p);
    // Every step of the engine, with the snapshot still of the defaults.
    p.rgb.gamma = 130, p.rgb.kneeLevel = 90, p.rgb.kneeSlope = 50;
    p.red.gain = 110, p.blue.pedestal = -4, p.luma.blackStretch = 140;
    p.chroma.gain = 125, p.saturation = 140, p.hue = 150;
    return p;
}

std::vector<uint8_t> Bytes(const AdjustParams& p, size_t size)
{
    std::vector<uint8_t> b(size, 0);
    std::memcpy(b.data(), &p, size < sizeof p ? size : sizeof p);
    return b;
}

class AdjustPlugin : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host_.Load(PluginPath(), error)) << error;
        host_.SetFrames({MakeTestFrame(96, 64, 1)});
    }
    // Every render of a test left nothing live in the host and misused nothing.
    void TearDown() override { EXPECT_TRUE(CallsLeftNothing(host_)); }
    Frame Native(const AdjustParams& p)
    {
        Frame out(96, 64, 0);
        AdjustFrame(MakeTestFrame(96, 64, 1).View(), out.View(), p, nullptr, p.view.levelsWhite, p.view.levelsBlack,
                    p.view.levelsBlackIre);
        return out;
    }
    ClipHost host_;
};

TEST_F(AdjustPlugin, RendersTheNativeEnginesBytes)
{
    AdjustParams built = BusyRecord();
    ASSERT_TRUE(host_.SetParamBytes(Bytes(built, sizeof built)));
    Frame out;
    ASSERT_EQ(host_.Render(0, out), 0);
    BuildCurveTables(built, 255, 0, 0);
    SnapshotAdjustParams(built);
    EXPECT_TRUE(out == Native(built));
    EXPECT_FALSE(out == MakeTestFrame(96, 64, 1));
    EXPECT_EQ(host_.ParamBytes(), Bytes(built, sizeof built)) << "tables and snapshot rebuilt in the host's block";
    // The second render finds the snapshot current and gives the same frame.
    Frame again;
    ASSERT_EQ(host_.Render(0, again), 0);
    EXPECT_TRUE(again == out);
}

TEST_F(AdjustPlugin, OlderRecordIsUpgradedAtEveryRender)
{
    AdjustParams p = BusyRecord();
    p.version = 261;
    ASSERT_TRUE(host_.SetParamBytes(Bytes(p, 4568)));
    Frame out;
    ASSERT_EQ(host_.Render(0, out), 0);
    const std::vector<uint8_t> stored = host_.ParamBytes();
    ASSERT_EQ(stored.size(), size_t(kParamsSize));
    AdjustParams after;
    std::memcpy(&after, stored.data(), sizeof after);
    EXPECT_EQ(+after.version, 261);
    EXPECT_EQ(+after.view.previewRect.left, -1);
    EXPECT_TRUE(out == Native(after));
}

TEST_F(AdjustPlugin, ShortRecordRendersNothing)
{
    ASSERT_TRUE(host_.SetParamBytes(Bytes(BusyRecord(), 4000)));
    Frame out;
    EXPECT_EQ(host_.Render(0, out), 1);
    EXPECT_TRUE(out == MakeTestFrame(96, 64, 1));
    EXPECT_EQ(host_.ParamBytes().size(), 4000u);
}

}  // namespace
}  // namespace adjust
