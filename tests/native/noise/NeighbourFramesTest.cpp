#include <gtest/gtest.h>

#include <climits>

#include "filters/noise/NeighbourFrames.h"

namespace {

TEST(RenderNeighbourPositions, StepPerHostVersionAndFieldFlags)
{
    const struct {
        int16_t hostVersion;
        int32_t unitsPerFrame;
        int16_t fieldFlags;
        int32_t pos, previous, next;
    } cases[] = {
        {4, 1001, 0, 5, 4, 6},            // frame numbers: the time base plays no part
        {4, 1001, 0x100, 5, 3, 7},        // fields: two frames
        {4, 1001, 0x100, 1, 1, 3},        // 1 - 2 < 0: the frame itself
        {4, 1001, 0, 0, 0, 1},            // the first frame is its own previous frame
        {5, 1001, 0, 5005, 4004, 6006},
        {5, 1001, 0x800, 5005, 3003, 7007},
        {6, 1001, 0x400, 2002, 0, 4004},  // exactly 0 is a real position
        {6, 1001, 0, 0, 0, 1001},
        {6, 1001, 0, 1000, 1000, 2001},   // between frames, still before the first one
        {6, 1001, 0x00FF, 2002, 1001, 3003},  // bits 0-7 and 12-15 are not field bits
        {6, 1001, 0x1000, 2002, 1001, 3003},
        {5, 1001, 0, INT_MAX, INT_MAX - 1001, INT_MAX},  // the next position is held at the largest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "version " << c.hostVersion << " flags " << c.fieldFlags << " pos "
                                        << c.pos);
        const NeighbourPositions n = RenderNeighbourPositions(c.pos, c.hostVersion, c.unitsPerFrame, c.fieldFlags);
        EXPECT_EQ(n.previous, c.previous);
        EXPECT_EQ(n.next, c.next);
    }
}

TEST(NeighbourOrSource, AWorldThatIsMissingOrOfAnotherSizeGivesTheSource)
{
    uint32_t a[4] = {}, b[4] = {};
    const PixelMap source{2, 2, 8, reinterpret_cast<uint8_t*>(a)};
    const PixelMap world{2, 2, 8, reinterpret_cast<uint8_t*>(b)};
    EXPECT_EQ(&NeighbourOrSource(world, source), &world);
    EXPECT_EQ(&NeighbourOrSource(PixelMap{}, source), &source);
    EXPECT_EQ(&NeighbourOrSource(PixelMap{2, 1, 8, reinterpret_cast<uint8_t*>(b)}, source), &source);
    EXPECT_EQ(&NeighbourOrSource(PixelMap{1, 2, 4, reinterpret_cast<uint8_t*>(b)}, source), &source);
}

}  // namespace
