#include <gtest/gtest.h>

#include <vector>

#include "standin/core/StandinHeap.h"
#include "tests/native/monitor/ExpectRect.h"
#include "ui/MonitorPainter.h"

namespace {

constexpr uint32_t kSourceColour = 0xFF102030u;   // what the host's fetch writes
constexpr uint32_t kFilteredColour = 0xFF405060u; // what the render hook writes

// The bounds come from the map itself, so a map with no rows or columns is left unwritten.
void Fill(PixMapHandle pm, uint32_t colour)
{
    const PixelMap m = ViewOf(pm);
    for (int32_t y = 0; y < m.height; ++y)
        for (int32_t x = 0; x < m.width; ++x)
            m.Row(y)[x] = colour;
}

// A 720 x 480 clip in a docked monitor over the strict heap: counts fetches and renders.
class MonitorPainterTest : public ::testing::Test {
protected:
    // Both worlds have the frame's size, so at fit the source rectangle equals the world's bounds.
    // The zoom reset uses the same 720 x 480, which gives zoomBase 2.
    void SetUp() override
    {
        heap.Install();
        worlds = StandinHeap::WorldServices();
        const Rect32 frameRect = {0, 0, 720, 480};
        worlds.newWorld(&srcWorld, frameRect);
        worlds.newWorld(&dstWorld, frameRect);
        clip.fetchFrame = &Fetch;
        clip.fetchContext = this;
        ResetMonitorZoom(&monitor, 720, 480, kMonitorPictureWidth, kMonitorPictureHeight);
    }

    // Builds the request anew from the fixture's fields, so a test changes a field and calls this
    // again. The floating client is 300 x 225, and a test that sets floating has to remake the
    // worlds at that size itself.
    MonitorPaintResult Paint()
    {
        MonitorPaintRequest request;
        request.srcWorld = srcWorld;
        request.dstWorld = dstWorld;
        request.floating = floating;
        request.client = floating ? Rect32{0, 0, 300, 225} : Rect32{0, 0, kMonitorControlWidth, kMonitorControlHeight};
        request.framePos = framePos;
        request.splitPos = splitPos;
        request.splitHorizontal = splitHorizontal;
        request.render = &Render;
        request.renderContext = this;
        return PaintMonitorPicture(frame, monitor, request, worlds, clip, nullptr);
    }

    // A static function, because the host's callback carries no object: the fixture comes back
    // through the context pointer. The bounds are kept so that a test can see how large a frame
    // was asked for.
    static void Fetch(void* context, int32_t framePos, PixMapHandle target, const Rect32& bounds)
    {
        auto* self = static_cast<MonitorPainterTest*>(context);
        self->fetchedAt.push_back(framePos);
        self->fetchBounds = bounds;
        Fill(target, kSourceColour);
    }

    static void Render(void* context, PixMapHandle source, PixMapHandle destination)
    {
        auto* self = static_cast<MonitorPainterTest*>(context);
        ++self->renders;
        // Holds only if the source was filled before the render, which ties the order of fetch and
        // render down in each test that renders.
        EXPECT_EQ(ViewOf(source).Row(0)[0], kSourceColour);
        Fill(destination, kFilteredColour);
        if (self->renderMakesWorld) {
            // A filter with frame buffers of its own makes a world while it renders, which
            // re-issues every map the painter holds.
            int16_t scratch = 0;
            self->worlds.newWorld(&scratch, Rect32{0, 0, 4, 4});
        }
    }

    StandinHeap heap;
    HostWorlds worlds{};
    ClipView clip;
    DialogFrame frame;
    MonitorState monitor;
    int16_t srcWorld = 0, dstWorld = 0;
    bool floating = false;
    int32_t framePos = 7;
    int32_t splitPos = 0;
    uint8_t splitHorizontal = 0;
    bool renderMakesWorld = false;
    std::vector<int32_t> fetchedAt;
    Rect32 fetchBounds = {};
    int renders = 0;
};

// Follows the two flags through four passes. Clearing dstValid alone costs a render from the
// source already held; a new frame position needs both cleared, since the filtered frame depends
// on the source. The picture is drawn in either case.
TEST_F(MonitorPainterTest, FetchesAndRendersOnlyStaleFrames)
{
    MonitorPaintResult r = Paint();
    ASSERT_TRUE(r.drewPicture);
    EXPECT_TRUE(r.fetched);
    EXPECT_TRUE(r.rendered);
    // An assertion that stops the test, because the next line indexes the vector.
    ASSERT_EQ(fetchedAt.size(), 1u);
    EXPECT_EQ(fetchedAt[0], 7);
    ExpectRect(fetchBounds, 0, 0, 720, 480);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(frame.srcValid, 1);
    EXPECT_EQ(frame.dstValid, 1);
    // Fitted: the whole filtered frame stretched into the 160 x 120 picture.
    ASSERT_EQ(heap.Draws().size(), 1u);
    ExpectRect(heap.Draws()[0].source, 0, 0, 720, 480);
    ExpectRect(heap.Draws()[0].destination, 1, 1, 161, 121);
    EXPECT_EQ(heap.Draws()[0].pixels[0], kFilteredColour);

    // A repaint after uncovering the window: neither.
    heap.ClearDraws();
    r = Paint();
    EXPECT_FALSE(r.fetched);
    EXPECT_FALSE(r.rendered);
    EXPECT_EQ(fetchedAt.size(), 1u);
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(heap.Draws().size(), 1u);

    // A settings change: a render only.
    frame.dstValid = 0;
    r = Paint();
    EXPECT_FALSE(r.fetched);
    EXPECT_TRUE(r.rendered);
    EXPECT_EQ(renders, 2);

    // A frame scrollbar move: a new fetch at the new position and a new render.
    frame.srcValid = 0;
    frame.dstValid = 0;
    framePos = 12;
    r = Paint();
    ASSERT_EQ(fetchedAt.size(), 2u);
    EXPECT_EQ(fetchedAt[1], 12);
    EXPECT_EQ(renders, 3);
}

// The picture shows 160 / 2.0 by 120 / 2.0 frame pixels, a ninth of the frame's width and an
// eighth of its height. With pan 0, 0 they start at the frame's corner.
TEST_F(MonitorPainterTest, FactorTwoShowsTheTopLeftQuarterDoubled)
{
    monitor.zoomIndex = 8;   // zoomBase 2 (0.33): index 8 is factor 2.0
    ASSERT_EQ(ZoomFactorAt(monitor, monitor.zoomIndex), 2.0);
    const MonitorPaintResult r = Paint();
    ASSERT_EQ(heap.Draws().size(), 1u);
    const StandinDrawCall& draw = heap.Draws()[0];
    ExpectRect(draw.source, 0, 0, 80, 60);
    ExpectRect(draw.destination, 1, 1, 161, 121);
    EXPECT_EQ(draw.width, 80);
    EXPECT_EQ(draw.height, 60);
    ExpectRect(r.source, 0, 0, 80, 60);
}

// Two draws replace the single one, source part first. 0x8000 is half, so the line falls at 1 + 80
// = 81 in the picture and at 360 in the frame, and the first marker starts at the lower end of
// that line.
TEST_F(MonitorPainterTest, SplitDrawsTheSourceLeftAndTheFilteredFrameRight)
{
    splitPos = 0x8000;
    const MonitorPaintResult r = Paint();
    ASSERT_TRUE(r.split);
    ASSERT_EQ(heap.Draws().size(), 2u);
    const StandinDrawCall& left = heap.Draws()[0];
    const StandinDrawCall& right = heap.Draws()[1];
    ExpectRect(left.source, 0, 0, 360, 480);
    ExpectRect(left.destination, 1, 1, 81, 121);
    EXPECT_EQ(left.pixels[0], kSourceColour);
    ExpectRect(right.source, 360, 0, 720, 480);
    ExpectRect(right.destination, 81, 1, 161, 121);
    EXPECT_EQ(right.pixels[0], kFilteredColour);
    EXPECT_EQ(r.markers[0].count, 3);
    EXPECT_EQ(r.markers[0].points[0].x, 81);
    EXPECT_EQ(r.markers[0].points[0].y, 121);
}

// 0x4000 is a quarter: 120 of the frame's 480 rows and 30 of the picture's 120, which puts the
// line at 1 + 30 = 31.
TEST_F(MonitorPainterTest, SplitAcrossPutsTheSourceOnTop)
{
    splitPos = 0x4000;
    splitHorizontal = 1;
    Paint();
    ASSERT_EQ(heap.Draws().size(), 2u);
    ExpectRect(heap.Draws()[0].source, 0, 0, 720, 120);
    ExpectRect(heap.Draws()[0].destination, 1, 1, 161, 31);
    EXPECT_EQ(heap.Draws()[0].pixels[0], kSourceColour);
    ExpectRect(heap.Draws()[1].source, 0, 120, 720, 480);
    ExpectRect(heap.Draws()[1].destination, 1, 31, 161, 121);
    EXPECT_EQ(heap.Draws()[1].pixels[0], kFilteredColour);
}

// The fetch has to ask for the world's 300 x 225 and not the clip's 720 x 480. The picture starts
// at 0, 0, since the floating window has no frame pixel around it, and the source stays whole
// although index 8 would mean factor 2.0.
TEST_F(MonitorPainterTest, FloatingShowsTheWholeWorldAtItsBounds)
{
    worlds.disposeWorld(srcWorld);
    worlds.disposeWorld(dstWorld);
    worlds.newWorld(&srcWorld, Rect32{0, 0, 300, 225});
    worlds.newWorld(&dstWorld, Rect32{0, 0, 300, 225});
    floating = true;
    monitor.zoomIndex = 8;   // the zoom belongs to the docked monitor
    const MonitorPaintResult r = Paint();
    ExpectRect(fetchBounds, 0, 0, 300, 225);
    ASSERT_EQ(heap.Draws().size(), 1u);
    ExpectRect(heap.Draws()[0].source, 0, 0, 300, 225);
    ExpectRect(heap.Draws()[0].destination, 0, 0, 300, 225);
    ExpectRect(r.picture, 0, 0, 300, 225);
}

// A map handle read before the render may no longer be the world's map after it. The painter
// therefore has to ask for the map again before drawing, and leave the current handle in the frame
// for later passes.
TEST_F(MonitorPainterTest, MapsAreReadAgainAfterARenderThatMakesAWorld)
{
    renderMakesWorld = true;
    Paint();
    ASSERT_EQ(heap.Draws().size(), 1u);
    // Drawn from the live map: the stale one would have no pixels.
    EXPECT_EQ(heap.Draws()[0].width, 720);
    EXPECT_EQ(heap.Draws()[0].pixels[0], kFilteredColour);
    EXPECT_EQ(frame.pmDst, worlds.getWorldPixMap(dstWorld));
}

// One missing world stops the whole pass: with the destination gone, the source is not fetched
// either. The valid flags stay 0, so the work is still pending when the world returns, and the
// frame's old handle is neither replaced nor used.
TEST_F(MonitorPainterTest, FailedWorldSkipsFetchRenderAndDrawing)
{
    struct Case {
        const char* what;
        bool failSource;
    } cases[] = {{"source", true}, {"destination", false}};
    for (const Case& c : cases) {
        // Gives the frame a handle for each world, so there is an old one to compare with after
        // the failure.
        Paint();   // both worlds live, frames valid
        PixMapHandle stale = c.failSource ? frame.pmSrc : frame.pmDst;
        int16_t& id = c.failSource ? srcWorld : dstWorld;
        // Re-making the world at another size fails: the id is 0, the old map disposed.
        worlds.disposeWorld(id);
        // Makes the next newWorld call fail, which returns a nonzero error and leaves 0 in the id.
        heap.FailNext(StandinFailure::kNewPWorld);
        EXPECT_NE(worlds.newWorld(&id, Rect32{0, 0, 300, 225}), 0);
        ASSERT_EQ(id, 0);
        frame.srcValid = 0;
        frame.dstValid = 0;
        heap.ClearDraws();
        // Both counters run on through the loop, so the pass is measured against their values just
        // before it.
        const size_t fetches = fetchedAt.size();
        const int rendersBefore = renders;

        const MonitorPaintResult r = Paint();
        EXPECT_FALSE(r.drewPicture) << c.what;
        EXPECT_FALSE(r.fetched) << c.what;
        EXPECT_FALSE(r.rendered) << c.what;
        EXPECT_EQ(fetchedAt.size(), fetches) << c.what;
        EXPECT_EQ(renders, rendersBefore) << c.what;
        EXPECT_TRUE(heap.Draws().empty()) << c.what;
        EXPECT_EQ(frame.srcValid, 0) << c.what;
        EXPECT_EQ(frame.dstValid, 0) << c.what;
        ExpectRect(r.picture, 1, 1, 161, 121);   // the caller fills it black
        EXPECT_EQ(c.failSource ? frame.pmSrc : frame.pmDst, stale) << c.what;

        // Once the world is made again the next pass fetches and renders.
        ASSERT_EQ(worlds.newWorld(&id, Rect32{0, 0, 720, 480}), 0);
        const MonitorPaintResult again = Paint();
        EXPECT_TRUE(again.drewPicture) << c.what;
        EXPECT_TRUE(again.fetched) << c.what;
        EXPECT_TRUE(again.rendered) << c.what;
    }
}

// The id is not 0 here, so testing the id alone would let the pass go on. The painter has to look
// at the map too and treat an empty one as a missing world.
TEST_F(MonitorPainterTest, DisposedWorldWithItsIdKeptIsNotTouched)
{
    Paint();
    worlds.disposeWorld(srcWorld);   // the id left stale: its map is now empty
    frame.srcValid = 0;
    heap.ClearDraws();
    const MonitorPaintResult r = Paint();
    EXPECT_FALSE(r.drewPicture);
    EXPECT_EQ(fetchedAt.size(), 1u);
    EXPECT_TRUE(heap.Draws().empty());
}

TEST_F(MonitorPainterTest, HostWithoutFetchCallbackStillRendersAndDraws)
{
    clip.fetchFrame = nullptr;
    // With no callback the source has to be filled by hand, or the check inside Render would fail.
    // The pass still marks the source valid, although fetched stays false.
    Fill(worlds.getWorldPixMap(srcWorld), kSourceColour);
    const MonitorPaintResult r = Paint();
    EXPECT_FALSE(r.fetched);
    EXPECT_TRUE(r.rendered);
    EXPECT_EQ(frame.srcValid, 1);
    EXPECT_EQ(heap.Draws().size(), 1u);
}

}  // namespace
