// The frame scrollbar's range, position and page step from the clip, and its scroll steps.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "host/ClipTiming.h"

namespace {

ClipView Version4(int16_t frameRate, int32_t duration, int32_t currentPos)
{
    ClipView v;
    v.hostVersion = 4;
    v.frameRate = frameRate;
    v.duration = duration;
    v.currentPos = currentPos;
    return v;
}

ClipView Version5(int32_t unitsPerSecond, int32_t unitsPerFrame, int32_t duration, int32_t currentPos)
{
    ClipView v;
    v.hostVersion = 5;
    v.hasTimeInfo = true;
    v.unitsPerSecond = unitsPerSecond;
    v.unitsPerFrame = unitsPerFrame;
    v.duration = duration;
    v.currentPos = currentPos;
    return v;
}

// A host's GetClipMarker: selector 2 answers `offset`, selector 0 `start`; the calls are kept.
struct FakeMarkers {
    int32_t offset, start;
    struct Call {
        int32_t clipRef, selector, value;
    };
    std::vector<Call> calls;

    static int32_t Answer(const void* context, int32_t clipRef, int32_t selector, int32_t value)
    {
        FakeMarkers* m = static_cast<FakeMarkers*>(const_cast<void*>(context));
        m->calls.push_back({clipRef, selector, value});
        return selector == 2 ? m->offset : selector == 0 ? m->start : -1;
    }
    ClipMarkerSource Source() { return {Answer, this}; }
};

TEST(ClipFrameRate, FromTheFrameRateOrTheTimeBase)
{
    EXPECT_EQ(ClipFrameRate(Version4(25, 250, 0)), 25);
    EXPECT_EQ(ClipFrameRate(Version4(-2, 250, 0)), -2);          // int16, sign-extended
    EXPECT_EQ(ClipFrameRate(Version5(599, 20, 0, 0)), 30);       // 29.95 rounded
    EXPECT_EQ(ClipFrameRate(Version5(2997, 100, 0, 0)), 30);     // (50 + 2997) / 100
    EXPECT_EQ(ClipFrameRate(Version5(2500, 100, 0, 0)), 25);
    EXPECT_EQ(ClipFrameRate(Version5(30, 0, 0, 0)), 30);         // 0 units per frame read as 1
    ClipView noTimeInfo;
    noTimeInfo.hostVersion = 5;
    EXPECT_EQ(ClipFrameRate(noTimeInfo), 1);
}

TEST(ClipScrollSetup, PlainRangeWithoutMarkers)
{
    struct Case {
        ClipView clip;
        int32_t minimum, maximum, position;
    };
    const Case cases[] = {
        {Version4(25, 250, 10), 0, 250, 10},
        {Version4(25, 250, 251), 0, 250, 0},                // past the end: the start
        {Version4(25, 250, 250), 0, 250, 250},
        {Version5(2500, 100, 25000, 1250), 0, 250, 12},     // time units to frames, truncated
        {Version5(2500, 100, 25000, -250), 0, 250, -2},     // toward zero; the bar's range limits it
        {Version5(30, 0, 40000, 35000), 0, 40000, 35000},   // 0 units per frame divide nothing
        {Version4(25, 100000, 99999), 0, 100000, 99999},    // past the 16-bit range
    };
    for (const Case& c : cases) {
        const ClipScrollSetup s = ClipScrollSetupFor(c.clip, 7, nullptr);
        EXPECT_EQ(s.minimum, c.minimum) << c.clip.duration << " " << c.clip.currentPos;
        EXPECT_EQ(s.maximum, c.maximum) << c.clip.duration << " " << c.clip.currentPos;
        EXPECT_EQ(s.position, c.position) << c.clip.duration << " " << c.clip.currentPos;
    }
}

TEST(ClipScrollSetup, MarkedRange)
{
    FakeMarkers m{5, 300, {}};
    ClipMarkerSource source = m.Source();
    ClipScrollSetup s = ClipScrollSetupFor(Version4(25, 250, 400), 7, &source);
    EXPECT_EQ(s.minimum, 300);
    EXPECT_EQ(s.maximum, 550);
    EXPECT_EQ(s.position, 400);
    ASSERT_EQ(m.calls.size(), 2u);
    EXPECT_EQ(m.calls[0].clipRef, 7);
    EXPECT_EQ(m.calls[0].selector, 2);
    EXPECT_EQ(m.calls[0].value, 25);
    EXPECT_EQ(m.calls[1].selector, 0);
    EXPECT_EQ(m.calls[1].value, 20);  // the frame rate less the first answer

    // A position below the marked start goes to the bar unchanged; one past its end is the start.
    EXPECT_EQ(ClipScrollSetupFor(Version4(25, 250, 10), 7, &source).position, 10);
    EXPECT_EQ(ClipScrollSetupFor(Version4(25, 250, 551), 7, &source).position, 300);

    // Version 5: all three divided by the units of one frame.
    s = ClipScrollSetupFor(Version5(2500, 100, 25000, 1250), 7, &source);
    EXPECT_EQ(s.minimum, 3);
    EXPECT_EQ(s.maximum, 253);
    EXPECT_EQ(s.position, 12);
    EXPECT_EQ(ClipScrollSetupFor(Version5(2500, 100, 25000, 25301), 7, &source).position, 3);

    // A marker answer of -1 gives the plain range, without the second call.
    FakeMarkers none{-1, 300, {}};
    source = none.Source();
    s = ClipScrollSetupFor(Version4(25, 250, 10), 7, &source);
    EXPECT_EQ(s.minimum, 0);
    EXPECT_EQ(s.maximum, 250);
    EXPECT_EQ(none.calls.size(), 1u);

    // A marked start near the top of the 32-bit range does not wrap the end around.
    FakeMarkers high{0, INT32_MAX - 10, {}};
    source = high.Source();
    s = ClipScrollSetupFor(Version4(25, 250, 10), 7, &source);
    EXPECT_EQ(s.minimum, INT32_MAX - 10);
    EXPECT_EQ(s.maximum, INT32_MAX);
}

TEST(ClipScrollPosition, InHostUnits)
{
    EXPECT_EQ(ClipScrollPositionToHost(Version5(2500, 100, 0, 0), 12), 1200);
    EXPECT_EQ(ClipScrollPositionToHost(Version4(25, 0, 0), 12), 12);
    EXPECT_EQ(ClipScrollPositionToHost(Version5(30, 0, 0, 0), 40000), 40000);
    EXPECT_EQ(ClipScrollPositionToHost(Version5(2500, 100, 0, 0), INT32_MAX / 10), INT32_MAX);
}

TEST(ClipScrollStep, Codes)
{
    ClipScrollState bar;
    bar.minimum = 100;
    bar.maximum = 70000;
    struct Case {
        uint32_t code;
        int32_t position, track;
        bool moves;
        int32_t next;
    };
    const Case cases[] = {
        {kScrollLineUp, 500, 0, true, 499},
        {kScrollLineUp, 100, 0, false, 0},           // below the minimum: nothing
        {kScrollLineDown, 70000, 0, false, 0},
        {kScrollLineDown, 40000, 0, true, 40001},
        {kScrollPageUp, 110, 0, true, 100},          // at least the minimum
        {kScrollPageDown, 69990, 0, true, 70000},    // at most the maximum
        {kScrollPageDown, 40000, 0, true, 40025},
        {kScrollThumbTrack, 500, 65000, true, 65000},  // the 32-bit thumb position
        {kScrollThumbPosition, 500, 32768, true, 32768},
        {kScrollTop, 500, 0, false, 0},
        {kScrollBottom, 500, 0, false, 0},
        {kScrollEnd, 500, 0, false, 0},
        {99, 500, 0, false, 0},
    };
    for (const Case& c : cases) {
        bar.position = c.position;
        bar.trackPosition = c.track;
        int32_t next = -7;
        EXPECT_EQ(StepClipScrollPosition(c.code, bar, 25, &next), c.moves) << c.code << " at " << c.position;
        EXPECT_EQ(next, c.moves ? c.next : -7) << c.code << " at " << c.position;
    }
}

}  // namespace
