// The refresh of the dialog's pixel map handles after the host re-issued them.
#include <gtest/gtest.h>

#include "standin/core/StandinHeap.h"
#include "ui/DialogFrame.h"
#include "ui/PixelWorlds.h"

namespace {

int gFilterRefreshes = 0;
void CountFilterRefresh(const HostWorlds&) { ++gFilterRefreshes; }

class PixelWorldsTest : public ::testing::Test {
protected:
    void SetUp() override { heap.Install(); }
    void TearDown() override
    {
        // The global points at the fixture's own frame, which is destroyed right after this, so it
        // must not outlive the test.
        gDialogFrame = nullptr;
        gDialogWorlds = DialogWorlds();
        gRefreshFilterWorlds = nullptr;
    }
    int16_t NewWorld(int32_t w, int32_t h)
    {
        const Rect32 bounds = {0, 0, w, h};
        int16_t id = 0;
        EXPECT_EQ(heap.NewPWorld(&id, &bounds), 0);
        return id;
    }
    StandinHeap heap;
    DialogFrame frame;
};

TEST_F(PixelWorldsTest, EveryWorldWithAnIdIsFetchedAgain)
{
    gDialogWorlds.pwSrc = NewWorld(4, 3);
    gDialogWorlds.pwDst = NewWorld(4, 3);
    gDialogWorlds.pwWFM = NewWorld(160, 120);
    gDialogWorlds.pwVS = NewWorld(160, 120);
    gDialogFrame = &frame;
    gRefreshFilterWorlds = CountFilterRefresh;
    gFilterRefreshes = 0;
    const HostWorlds worlds = StandinHeap::WorldServices();
    RefreshPixelWorldAddresses(worlds);
    // Keeps a copy of the handle from before the next allocation, since the second refresh
    // overwrites the one in the frame.
    PixMapHandle oldSrc = frame.pmSrc;
    ASSERT_EQ(ViewOf(oldSrc).width, 4);

    // A new world re-issues every handle: the old ones now show an empty map.
    const int16_t extra = NewWorld(2, 2);
    EXPECT_TRUE(ViewOf(oldSrc).Empty());
    RefreshPixelWorldAddresses(worlds);
    EXPECT_EQ(ViewOf(frame.pmSrc).width, 4);
    EXPECT_EQ(ViewOf(frame.pmDst).height, 3);
    EXPECT_EQ(ViewOf(frame.pmWfm).width, 160);
    EXPECT_EQ(ViewOf(frame.pmVs).height, 120);
    // The filter callback runs once per refresh, and there were two.
    EXPECT_EQ(gFilterRefreshes, 2);
    heap.DisposePWorld(extra);
}

TEST_F(PixelWorldsTest, AWorldIdOfZeroKeepsItsHandleAndNoDialogDoesNothing)
{
    gDialogWorlds.pwSrc = NewWorld(4, 3);
    gDialogFrame = &frame;
    PixMapHandle kept = reinterpret_cast<PixMapHandle>(&frame);  // any marker value
    frame.pmWfm = kept;
    RefreshPixelWorldAddresses(StandinHeap::WorldServices());
    EXPECT_EQ(frame.pmWfm, kept);
    EXPECT_EQ(frame.pmVs, nullptr);
    EXPECT_EQ(ViewOf(frame.pmSrc).width, 4);

    gDialogFrame = nullptr;
    gRefreshFilterWorlds = CountFilterRefresh;
    gFilterRefreshes = 0;
    RefreshPixelWorldAddresses(StandinHeap::WorldServices());  // nothing to refresh, no crash
    EXPECT_EQ(gFilterRefreshes, 0);
}

}  // namespace
