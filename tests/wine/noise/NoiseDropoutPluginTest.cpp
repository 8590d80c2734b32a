// The noise reduction and dropout plug-ins rendering through their DLLs in the stand-in host,
// compared with the native engines linked into this program.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "filters/dropout/DropoutRecord.h"
#include "filters/dropout/DropoutRepair.h"
#include "filters/noise/NoiseRecord.h"
#include "filters/noise/NoiseReduction.h"
#include "standin/core/StandinHeap.h"
#include "standin/host/ClipHost.h"
#include "tests/wine/HostChecks.h"
#include "standin/preminfo/StandinControl.h"
#include "tests/wine/PluginPath.h"

namespace {

std::vector<Frame> TestClip()
{
    std::vector<Frame> clip;
    for (int32_t i = 0; i < 5; ++i)
        clip.push_back(MakeTestFrame(96, 64, i));
    return clip;
}

template <class T>
std::vector<uint8_t> Bytes(const T& record)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

NoiseReductionParams NoiseRecord(int32_t levelSens, int32_t edgeSens)
{
    NoiseReductionParams p{};
    noise::InitParams(p);
    p.levelSens = levelSens;
    p.edgeSens = edgeSens;
    return p;
}

Frame ReducedNatively(const std::vector<Frame>& clip, int32_t index, const Frame& prev, const Frame& next,
                      const NoiseReductionParams& p)
{
    Frame out(clip[size_t(index)].Width(), clip[size_t(index)].Height());
    ReduceNoiseFrame(clip[size_t(index)].View(), prev.View(), next.View(), out.View(), p.levelSens, p.edgeSens);
    return out;
}

class NoisePlugin : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(host.Load(PluginFilePath("Fl-TWNoiseReduction"), error)) << error;
        host.SetFrames(clip);
        ASSERT_TRUE(host.SetParamBytes(Bytes(record)));
    }
    // Every render of a test left no world or block live in the host and misused nothing.
    void TearDown() override { EXPECT_TRUE(CallsLeftNothing(host)); }
    const std::vector<Frame> clip = TestClip();
    const NoiseReductionParams record = NoiseRecord(60, 70);
    ClipHost host;
};

// The neighbours are the clip's real frames, one step (two with field rendering) either side,
// in frame numbers below host version 5 and time units from 5 on.
TEST_F(NoisePlugin, RendersWithTheNeighbouringFrames)
{
    const struct {
        int16_t hostVersion, fieldFlags;
        int32_t index;
        std::vector<int32_t> positions;
        int32_t prevIndex, nextIndex;
    } cases[] = {
        {4, 0, 2, {1, 3}, 1, 3},
        {4, 0x100, 2, {0, 4}, 0, 4},
        {4, 0, 0, {0, 1}, 0, 1},        // the first frame is its own previous frame
        {5, 0, 2, {1001, 3003}, 1, 3},
        {6, 0x200, 1, {1001, 3003}, 1, 3},  // 1001 - 2002 < 0
        {6, 0, 4, {3003, 5005}, 3, 4},  // past the end: the host serves its last frame
    };
    StandinHeap* heap = StandinHeapInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.hostVersion << " flags " << c.fieldFlags << " frame "
                                        << c.index);
        host.SetHostVersion(c.hostVersion);
        host.SetFieldFlags(c.fieldFlags);
        const size_t fetchedBefore = host.FetchedPositions().size();
        const int32_t worldsBefore = heap->WorldCount();
        Frame out;
        ASSERT_EQ(host.Render(c.index, out), 0);
        const std::vector<int32_t> fetched(host.FetchedPositions().begin() + long(fetchedBefore),
                                           host.FetchedPositions().end());
        EXPECT_EQ(fetched, c.positions);
        EXPECT_EQ(heap->WorldCount(), worldsBefore) << "both worlds are disposed";
        const Frame expected =
            ReducedNatively(clip, c.index, clip[size_t(c.prevIndex)], clip[size_t(c.nextIndex)], record);
        EXPECT_TRUE(out == expected);
        EXPECT_FALSE(out == clip[size_t(c.index)]) << "the render changed the frame";
    }
    EXPECT_EQ(host.ParamBytes(), Bytes(record)) << "a render never writes the record";
}

// A neighbour world the host cannot create is not fetched; the source frame takes its place.
TEST_F(NoisePlugin, AWorldThatCannotBeMadeIsReplacedByTheSource)
{
    host.SetHostVersion(6);
    StandinHeap* heap = StandinHeapInstance();
    const int32_t worldsBefore = heap->WorldCount();

    heap->FailNext(StandinFailure::kNewPWorld, 1);  // the previous frame's world
    Frame out;
    ASSERT_EQ(host.Render(2, out), 0);
    EXPECT_EQ(host.FetchedPositions(), (std::vector<int32_t>{3003}));
    EXPECT_TRUE(out == ReducedNatively(clip, 2, clip[2], clip[3], record));

    heap->FailNext(StandinFailure::kNewPWorld, 2);  // both
    ASSERT_EQ(host.Render(2, out), 0);
    EXPECT_EQ(host.FetchedPositions().size(), 1u);
    EXPECT_TRUE(out == clip[2]) << "averaging a frame with itself leaves it as it is";
    EXPECT_EQ(heap->WorldCount(), worldsBefore);
}

// A host of version 5 or 6 that passes no TimeInfo: the neighbours lie one time unit either
// side, as below version 5, and nothing reads through the missing pointer.
TEST_F(NoisePlugin, AMissingTimeInfoStepsByOneUnit)
{
    for (int16_t version : {5, 6}) {
        SCOPED_TRACE(version);
        host.SetHostVersion(version);
        host.SetTimeInfoMissing(true);
        const size_t fetchedBefore = host.FetchedPositions().size();
        Frame out;
        ASSERT_EQ(host.Render(2, out), 0);
        const std::vector<int32_t> fetched(host.FetchedPositions().begin() + long(fetchedBefore),
                                           host.FetchedPositions().end());
        EXPECT_EQ(fetched, (std::vector<int32_t>{2001, 2003}));
    }
}

TEST(DropoutPlugin, RendersAsTheNativeRepair)
{
    ClipHost host;
    std::string error;
    ASSERT_TRUE(host.Load(PluginFilePath("Fl-TWDropout"), error)) << error;
    const std::vector<Frame> clip = TestClip();
    host.SetFrames(clip);
    const struct {
        const char* what;
        int32_t version, whiteSens, blackSens;
    } cases[] = {
        {"current record", 0x101, 80, 15},
        {"a 0x100 record renders with its own sensitivities, not upgraded", 0x100, 70, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DropoutParams p{};
        dropout::InitParams(p);
        p.version = c.version;
        p.whiteSens = c.whiteSens;
        p.blackSens = c.blackSens;
        ASSERT_TRUE(host.SetParamBytes(Bytes(p)));
        Frame out;
        ASSERT_EQ(host.Render(1, out), 0);
        Frame expected(96, 64);
        DropoutFrame(clip[1].View(), expected.View(), c.whiteSens, c.blackSens);
        EXPECT_TRUE(out == expected);
        EXPECT_FALSE(out == clip[1]) << "the render repaired something";
        EXPECT_EQ(host.ParamBytes(), Bytes(p));
        EXPECT_TRUE(CallsLeftNothing(host));
    }
}

}  // namespace
