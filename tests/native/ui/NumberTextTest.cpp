// Scaled integers as dialog text and back, and the values a trackbar notification gives.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "ui/NumberText.h"
#include "ui/TrackbarScroll.h"

namespace {

std::string Format(int32_t value, int32_t decimals, const char* suffix = "")
{
    char text[kNumberTextBytes];
    FormatFixed(value, decimals, suffix, text);
    return text;
}

TEST(FormatFixed, Cases)
{
    struct Case {
        int32_t value, decimals;
        const char* suffix;
        const char* text;
    };
    const Case cases[] = {
        {125, 2, "", "1.25"},
        {5, 2, "", "0.05"},
        {-5, 1, "", "-0.5"},
        {0, 0, "", "0"},
        {1234567, 9, "", "1.234567"},          // decimals above 6 taken as 6
        {-1200, 1, "\xB0", "-120.0\xB0"},      // the degree sign as suffix
        {INT_MIN, 0, "", "-2147483648"},       // exact, though it cannot be negated in 32 bits
        {INT_MIN, 6, "", "-2147.483648"},
        {INT_MAX, 3, "", "2147483.647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, c.decimals, c.suffix), c.text) << c.value << " with " << c.decimals;
}

TEST(FormatFixed, ALongSuffixIsCutAtTheBuffer)
{
    const std::string suffix(400, 'x');
    const std::string text = Format(7, 0, suffix.c_str());
    EXPECT_EQ(text.size(), size_t(kNumberTextBytes - 1));
    EXPECT_EQ(text.substr(0, 3), "7xx");
}

TEST(ParseFixed, Cases)
{
    struct Case {
        const char* text;
        int32_t decimals;
        uint8_t valid;
        int32_t value;
    };
    const Case cases[] = {
        {"1.25", 2, 1, 125},
        {"1.2", 2, 1, 120},
        {"1.", 2, 1, 100},
        {".5", 2, 1, 50},
        {"-.5", 2, 1, -50},
        {"1.25x", 2, 1, 125},   // reading stops after the second decimal
        {"1.23.4", 2, 1, 123},
        {"1.2.3", 2, 0, 120},   // second separator before the decimals are complete
        {"12.7", 0, 1, 12},     // whole numbers: the fraction is ignored
        {"007", 0, 1, 7},
        {"5-", 0, 0, -5},       // invalid, the value still stored
        {"--5", 0, 0, 0},
        {" 5", 0, 0, 0},
        {"+5", 0, 0, 0},
        {"1,5", 0, 0, 1},
        {"", 0, 0, 0},
        {"-", 0, 0, 0},
        // The 32-bit range: its ends are valid, anything past them is invalid instead of wrapping
        // (4294967421 is 125 modulo 2^32 and would pass a 0..500 check).
        {"2147483647", 0, 1, INT_MAX},
        {"-2147483648", 0, 1, INT_MIN},
        {"2147483648", 0, 0, INT_MAX},
        {"-2147483649", 0, 0, INT_MIN},
        {"4294967421", 0, 0, INT_MAX},
        {"99999999999999999999999", 0, 0, INT_MAX},
        {"21474836.48", 2, 0, INT_MAX},  // too large only once the decimals are scaled in
        {"21474836.47", 2, 1, INT_MAX},
        {"21474837", 2, 0, INT_MAX},     // and likewise for decimals that were not typed
        {"0000000000000000000001", 0, 1, 1},
    };
    for (const Case& c : cases) {
        int32_t value = 12345;
        EXPECT_EQ(ParseFixed(&value, c.text, c.decimals), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(ParseFixed, RoundTripsFormattedValues)
{
    const int32_t values[] = {0, 1, -1, 99, -99, 100000, INT_MAX, INT_MIN};
    for (int32_t decimals = 0; decimals <= 6; ++decimals)
        for (const int32_t v : values) {
            int32_t back = 0;
            EXPECT_EQ(ParseFixed(&back, Format(v, decimals).c_str(), decimals), 1) << v;
            EXPECT_EQ(back, v) << Format(v, decimals);
        }
}

TEST(TrackbarScroll, CodesAndWhereTheirValueComesFrom)
{
    struct Case {
        uint32_t wParam;
        TrackbarRead read;
        int32_t position;
    };
    const Case cases[] = {
        {0, TrackbarRead::kFromControl, 0},             // TB_LINEUP
        {3, TrackbarRead::kFromControl, 0},             // TB_PAGEDOWN
        {0x00070004, TrackbarRead::kFromMessage, 7},    // TB_THUMBPOSITION
        {0xFFFF0005, TrackbarRead::kFromMessage, -1},   // TB_THUMBTRACK, high word signed
        {0x12340006, TrackbarRead::kNone, 0},           // TB_TOP: the value comes with TB_ENDTRACK
        {7, TrackbarRead::kFromControl, 0},             // TB_BOTTOM
        {0x00050008, TrackbarRead::kFromControl, 0},    // TB_ENDTRACK
        {9, TrackbarRead::kNone, 0},
        {0xFFFF, TrackbarRead::kNone, 0},
    };
    for (const Case& c : cases) {
        const TrackbarScrollValue v = DecodeTrackbarScroll(c.wParam);
        EXPECT_EQ(v.read, c.read) << std::hex << c.wParam;
        if (c.read == TrackbarRead::kFromMessage) {
            EXPECT_EQ(v.position, c.position) << std::hex << c.wParam;
        }
    }
}

}  // namespace
