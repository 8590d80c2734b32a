// Fl-TWBandwidth in the stand-in host: renders through the DLL match the native engine for every
// host interface version, the kernel block lives in the instance slot from the first render to
// selector 3, and a block the host cannot make leaves the frame as a copy of the source.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/bandwidth/BandwidthParams.h"
#include "filters/bandwidth/BandwidthRender.h"
#include "standin/core/StandinHeap.h"
#include "standin/host/ClipHost.h"
#include "tests/wine/HostChecks.h"
#include "standin/preminfo/StandinControl.h"
#include "tests/wine/PluginPath.h"

namespace {

using bandwidth::BandwidthParams;

std::string PluginPath() { return PluginFilePath("Fl-TWBandwidth"); }

BandwidthParams Record(int32_t luma, int32_t chroma, int32_t rate, uint8_t lumaOn = 1, uint8_t chromaOn = 1)
{
    BandwidthParams p;
    std::memset(&p, 0, sizeof p);
    bandwidth::kBandwidthLayout.makeNew(reinterpret_cast<uint8_t*>(&p));
    p.lumaBW = luma;
    p.chromaBW = chroma;
    p.sampleRate = rate;
    p.lumaOn = lumaOn;
    p.chromaOn = chromaOn;
    return p;
}

std::vector<uint8_t> Bytes(const BandwidthParams& p)
{
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&p);
    return std::vector<uint8_t>(b, b + sizeof p);
}

// The native engine on the same frame with kernels designed from the record.
Frame Expected(const Frame& src, const BandwidthParams& p)
{
    FirKernel luma{}, chroma{};
    DesignBandwidthKernels(p.lumaBW, p.chromaBW, p.sampleRate, luma, chroma);
    Frame out = src;
    RenderBandwidthLimit(src.View(), out.View(), luma, chroma, p.lumaOn != 0, p.chromaOn != 0);
    return out;
}

class BandwidthPlugin : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host_.Load(PluginPath(), error)) << error;
        heap_ = StandinHeapInstance();
    }
    // Every call of a test left nothing live but the instance slot's block, and misused nothing.
    void TearDown() override { EXPECT_TRUE(CallsLeftNothing(host_)); }
    ClipHost host_;
    StandinHeap* heap_ = nullptr;
};

TEST_F(BandwidthPlugin, RendersMatchTheNativeEngine)
{
    struct Case {
        int16_t hostVersion;
        BandwidthParams record;
        int32_t width, height;
    };
    const Case cases[] = {
        {4, Record(4000, 1000, 13500000), 160, 12},
        {5, Record(3000, 600, 12272700), 160, 12},
        {6, Record(5750, 1500, 13500000, 1, 0), 160, 12},
        {6, Record(500, 300, 18000000, 0, 1), 1280, 4},  // wider than the old fixed planes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "host version " << c.hostVersion << ", " << c.width << " wide");
        host_.SetHostVersion(c.hostVersion);
        host_.SetTimeBase(30000, 1001);
        host_.SetFrames({MakeTestFrame(c.width, c.height, 0), MakeTestFrame(c.width, c.height, 1)});
        ASSERT_TRUE(host_.SetParamBytes(Bytes(c.record)));
        Frame out;
        ASSERT_EQ(host_.Render(1, out), 0);
        EXPECT_TRUE(out == Expected(MakeTestFrame(c.width, c.height, 1), c.record));
        EXPECT_NE(host_.InstanceSlotValue(), nullptr);
        EXPECT_EQ(host_.Call(3), 0);
        EXPECT_EQ(host_.InstanceSlotValue(), nullptr);
    }
}

TEST_F(BandwidthPlugin, InstanceBlockFromFirstRenderToRelease)
{
    host_.SetHostVersion(6);
    host_.SetFrames({MakeTestFrame(64, 4, 0)});
    // Selector 3 before any render frees nothing.
    const int32_t before = heap_->LiveHandles();
    EXPECT_EQ(host_.Call(3), 0);
    EXPECT_EQ(heap_->LiveHandles(), before);

    BandwidthParams p = Record(4000, 1000, 13500000);
    ASSERT_TRUE(host_.SetParamBytes(Bytes(p)));
    const int32_t withRecord = heap_->LiveHandles();
    Frame out;
    ASSERT_EQ(host_.Render(0, out), 0);
    char** block = host_.InstanceSlotValue();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap_->LiveHandles(), withRecord + 1);

    // Later renders reuse the block; a changed sample rate alone redesigns into it.
    ASSERT_EQ(host_.Render(0, out), 0);
    EXPECT_EQ(host_.InstanceSlotValue(), block);
    p.sampleRate = 18000000;
    ASSERT_TRUE(host_.SetParamBytes(Bytes(p)));
    ASSERT_EQ(host_.Render(0, out), 0);
    EXPECT_EQ(host_.InstanceSlotValue(), block);
    EXPECT_TRUE(out == Expected(MakeTestFrame(64, 4, 0), p));

    EXPECT_EQ(host_.Call(3), 0);
    EXPECT_EQ(host_.InstanceSlotValue(), nullptr);
    EXPECT_FALSE(heap_->IsHandle(block));
    EXPECT_EQ(host_.Call(2), 0);
}

TEST_F(BandwidthPlugin, WithoutABlockTheSourceIsCopied)
{
    host_.SetHostVersion(5);
    host_.SetTimeBase(25, 1);
    host_.SetFrames({MakeTestFrame(48, 4, 2)});
    ASSERT_TRUE(host_.SetParamBytes(Bytes(Record(4000, 1000, 13500000))));
    heap_->FailNext(StandinFailure::kNewMemHandle);
    Frame out;
    EXPECT_EQ(host_.Render(0, out), 0);
    EXPECT_TRUE(out == MakeTestFrame(48, 4, 2));
    EXPECT_EQ(host_.InstanceSlotValue(), nullptr);
    // Without a record the render returns 1 and makes no block.
    host_.SetParams(nullptr);
    EXPECT_EQ(host_.Render(0, out), 1);
    EXPECT_EQ(host_.InstanceSlotValue(), nullptr);
}

}  // namespace
