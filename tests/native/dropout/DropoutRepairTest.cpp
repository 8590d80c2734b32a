#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "filters/dropout/DropoutRepair.h"
#include "tests/native/support/CommonAreaCheck.h"
#include "tests/native/support/TestAllocator.h"
#include "tests/native/support/TestPixelMap.h"

namespace {

const uint32_t kWhite = Px(255, 255, 255), kBlack = Px(0, 0, 0);

struct MedianCase {
    const char* what;
    std::vector<uint32_t> window;  // in window order: lowest picture row first
    int32_t expected;
};

TEST(FindVectorMedian, SmallestDistanceSumLaterOnTies)
{
    const MedianCase cases[] = {
        // Sums: white 705 + 699 = 1404, (10,20,30) 705 + 6 = 711, (12,22,32) 699 + 6 = 705.
        {"the neighbour nearer the outlier", {Px(10, 20, 30), kWhite, Px(12, 22, 32)}, 2},
        {"the same, other order", {Px(12, 22, 32), kWhite, Px(10, 20, 30)}, 0},
        // Sums: 0 + 765, 1530, 765: the later white wins the tie.
        {"tie goes to the later position", {kWhite, kBlack, kWhite}, 2},
        // Alpha is no part of the distance: the first two tie (were alpha counted, 0 would win).
        {"alpha ignored", {Px(9, 9, 9, 0x00), Px(9, 9, 9, 0xFF), Px(99, 9, 9, 0x00)}, 1},
        {"one pixel", {kWhite}, 0},
        // Sums: 0: 10+20+30+40 = 100, 1: 10+10+20+30 = 70, 2: 60, 3: 70, 4: 100.
        {"five lines", {Px(0, 0, 0), Px(10, 0, 0), Px(20, 0, 0), Px(30, 0, 0), Px(40, 0, 0)}, 2},
    };
    for (const MedianCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindVectorMedian(c.window.data(), int32_t(c.window.size())), c.expected);
    }
}

// A 1x3 column: the pixel under test in the middle between two neighbours of the same colour but
// different alpha. Their distances to it are equal, so a repair always takes the upper one (the
// later in window order); an unrepaired pixel stays itself. Lumas worked out by hand:
// (216,255,245) = 65 + 150 + 28 = 243, (213,255,245) = 64 + 150 + 28 = 242,
// (0,10,112) = 0 + 6 + 13 = 19, (0,10,119) = 0 + 6 + 14 = 20, (30,100,10) = 9 + 59 + 1 = 69,
// (1,0,0) = 0.
TEST(RemoveDropouts, ThresholdsOnTheMiddleRow)
{
    const uint32_t above = Px(10, 20, 30, 0xAA), below = Px(10, 20, 30, 0xBB);
    const struct {
        const char* what;
        int32_t whiteSens, blackSens;
        uint32_t pixel;
        bool repaired;
    } cases[] = {
        {"defaults: luma 243 is white", 95, 8, Px(216, 255, 245), true},
        {"defaults: luma 242 is not", 95, 8, Px(213, 255, 245), false},
        {"defaults: luma 19 is black", 95, 8, Px(0, 10, 112), true},
        {"defaults: luma 20 is not", 95, 8, Px(0, 10, 119), false},
        {"whiteSens 100: limit 255, no white repair", 100, 8, kWhite, false},
        {"blackSens 0: limit 0, no black repair", 95, 0, kBlack, false},
        {"whiteSens 0: any luma above 0", 0, 0, Px(30, 100, 10), true},
        {"whiteSens 0: luma 0 stays", 0, 0, Px(1, 0, 0), false},
        // Host-adjusted values outside 0..100 keep their arithmetic meaning without overflow.
        {"whiteSens below 0: every pixel", -5, 0, Px(1, 0, 0), true},
        {"blackSens INT_MAX: every pixel", 100, INT_MAX, kWhite, true},
        {"whiteSens INT_MAX, blackSens INT_MIN: none", INT_MAX, INT_MIN, kWhite, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestPixelMap src(1, {{above}, {c.pixel}, {below}});
        TestPixelMap dst(1, 3, 0x12345678);
        RemoveDropouts(src.View(), dst.View(), 3, c.whiteSens, c.blackSens);
        EXPECT_EQ(dst.At(0, 1), c.repaired ? above : c.pixel) << std::hex << dst.At(0, 1);
        EXPECT_EQ(dst.At(0, 0), above);
        EXPECT_EQ(dst.At(0, 2), below);
    }
}

// Top and bottom rows are copied whatever their luma; the rows between are repaired from their
// own column of the window; source and destination are each walked with their own stride.
TEST(RemoveDropouts, BorderRowsAndStrides)
{
    const uint32_t a = Px(100, 110, 120), b = Px(102, 112, 122), c = Px(90, 60, 30);  // lumas 109, 110, 65
    TestPixelMap src(2,
                     {{kWhite, kBlack},
                      {a, c},
                      {kWhite, kBlack},
                      {b, c},
                      {kBlack, kWhite}},
                     {3});
    TestPixelMap dst(2, 5, 0, {1, 0, 0x01020304});
    DropoutFrame(src.View(), dst.View(), 95, 8);
    const std::vector<std::vector<uint32_t>> expected = {
        {kWhite, kBlack},  // top row copied
        {a, c},
        {b, c},  // window (b, white, a): sums 435, 864, 441
        {b, c},
        {kBlack, kWhite},  // bottom row copied
    };
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_EQ(dst.At(x, y), expected[size_t(y)][size_t(x)]) << x << "," << y;
    for (int32_t row = 0; row < 5; ++row)
        EXPECT_EQ(dst.Words()[size_t(row) * 3 + 2], 0x01020304u) << "padding of stored row " << row;
}

TEST(RemoveDropouts, FramesTooSmallForTheWindow)
{
    // One or two rows: nothing is filtered, both border copies run, the result is the source.
    for (int32_t height : {1, 2}) {
        SCOPED_TRACE(height);
        TestPixelMap src(3, height, kWhite);
        src.At(1, 0) = kBlack;
        TestPixelMap dst(3, height, 0x12345678);
        DropoutFrame(src.View(), dst.View(), 95, 8);
        EXPECT_EQ(dst.Words(), src.Words());
    }
    // Width or height 0 writes nothing (a host map may still carry a row stride).
    for (const auto& wh : {std::pair<int32_t, int32_t>{0, 3}, {3, 0}}) {
        std::vector<uint32_t> srcWords(12, kWhite), dstWords(12, 0x12345678);
        PixelMap s{wh.first, wh.second, 16, reinterpret_cast<uint8_t*>(srcWords.data())};
        PixelMap d{wh.first, wh.second, 16, reinterpret_cast<uint8_t*>(dstWords.data())};
        DropoutFrame(s, d, 95, 8);
        EXPECT_EQ(dstWords, std::vector<uint32_t>(12, 0x12345678));
    }
}

// Random frames drawn from a small palette (so that equal distance sums are common) with mostly
// white and black pixels, at sizes from one row up, and the whole range of thresholds.
TEST(RemoveDropouts, MatchesThePlainLoopOnRandomFrames)
{
    const uint32_t palette[] = {kWhite, kBlack, Px(250, 250, 250, 0), Px(5, 5, 5, 9), Px(100, 110, 120),
                                Px(102, 112, 122, 3), Px(216, 255, 245), Px(0, 10, 112)};
    std::mt19937 rng(5);
    const struct {
        int32_t width, height, whiteSens, blackSens;
    } cases[] = {{1, 1, 95, 8}, {5, 2, 95, 8}, {1, 3, 95, 8}, {17, 3, 0, 100}, {64, 31, 95, 8}, {33, 12, 50, 50},
                 {8, 9, 100, 0}, {40, 20, -3, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.whiteSens << "/" << c.blackSens);
        TestPixelMap src(c.width, c.height, 0, {1});
        for (int32_t y = 0; y < c.height; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                src.At(x, y) = (rng() & 3) != 0 ? palette[rng() % 8] : rng();
        TestPixelMap fast(c.width, c.height, 0, {2}), plain(c.width, c.height, 0, {2});
        RemoveDropouts(src.View(), fast.View(), 3, c.whiteSens, c.blackSens);
        RemoveDropoutsPlain(src.View(), plain.View(), 3, c.whiteSens, c.blackSens);
        EXPECT_EQ(fast.Words(), plain.Words());
    }
}

// Maps of unequal shape and stride: the common area only, with the 3-line window's fast loop and
// the plain loop of a wider window.
TEST(RemoveDropouts, CommonAreaOfUnequalMaps)
{
    for (int32_t lines : {3, 5})
        for (bool plain : {false, true})
            CheckCommonArea([&](const PixelMap& s, const PixelMap& d) {
                (plain ? RemoveDropoutsPlain : RemoveDropouts)(s, d, lines, 60, 40);
            });
}

// Ties in every column, among them the columns past the last group of eight (the fast loop's
// scalar tail): the later pixel of the window wins, as in FindVectorMedian. Window order is the
// lowest picture row first; all three pixels are dark enough to be repaired.
TEST(RemoveDropouts, TiesGoToTheLaterPixelInEveryColumn)
{
    struct Tie {
        const char* what;
        uint32_t below, pixel, above, expected;
    } ties[] = {
        // All distances 20, sums 40: the row above wins.
        {"three-way", Px(10, 0, 0), Px(0, 10, 0), Px(0, 0, 10), Px(0, 0, 10)},
        // ab 10, ac 25, bc 25: sums 35, 35, 50: the pixel wins over the row below.
        {"below and pixel", Px(0, 0, 0), Px(10, 0, 0), Px(5, 20, 0), Px(10, 0, 0)},
        // ab 25, ac 25, bc 10: sums 50, 35, 35: the row above wins over the pixel.
        {"pixel and above", Px(5, 20, 0), Px(0, 0, 0), Px(10, 0, 0), Px(10, 0, 0)},
        // ab 25, ac 10, bc 25: sums 35, 50, 35: the row above wins over the row below.
        {"below and above", Px(0, 0, 0), Px(5, 20, 0), Px(10, 0, 0), Px(10, 0, 0)},
    };
    for (const Tie& t : ties)
        for (int32_t width : {1, 3, 8, 11, 19}) {
            SCOPED_TRACE(testing::Message() << t.what << ", width " << width);
            const TestPixelMap src(width, {std::vector<uint32_t>(size_t(width), t.above),
                                           std::vector<uint32_t>(size_t(width), t.pixel),
                                           std::vector<uint32_t>(size_t(width), t.below)});
            for (bool plain : {false, true}) {
                TestPixelMap dst(width, 3, 0x12345678u);
                (plain ? RemoveDropoutsPlain : RemoveDropouts)(src.View(), dst.View(), 3, 100, 50);
                for (int32_t x = 0; x < width; ++x)
                    ASSERT_EQ(dst.At(x, 1), t.expected) << "column " << x << (plain ? ", plain loop" : "");
            }
        }
}

// The border rows go through the engines' copy (the host's CopyMemBlock in the plug-in).
TEST(RemoveDropouts, BorderRowsThroughTheEnginesCopy)
{
    const TestPixelMap src = RandomFrame(5, 7, 10);
    for (int32_t lines : {3, 5}) {
        TestAllocator allocator;
        TestPixelMap dst(5, 7);
        RemoveDropouts(src.View(), dst.View(), lines, 100, 0);
        EXPECT_EQ(allocator.Copies(), 2 * (lines / 2)) << lines;
        EXPECT_TRUE(dst.SamePixels(src)) << "no pixel outside the limits";
    }
}

}  // namespace
