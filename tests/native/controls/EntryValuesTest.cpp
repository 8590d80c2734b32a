// The checks behind the numeric and angle entry dialogs.
#include <gtest/gtest.h>

#include <climits>

#include "ui/EntryValues.h"

namespace {

TEST(EntryValues, LabelLosesOneLeadingAmpersand)
{
    // Only an ampersand in first place is dropped, and only one: a doubled one leaves the second
    // standing, and one inside the word stays.
    EXPECT_STREQ(EntryLabelText("&Gain"), "Gain");
    EXPECT_STREQ(EntryLabelText("&&Gain"), "&Gain");
    EXPECT_STREQ(EntryLabelText("Ga&in"), "Ga&in");
    EXPECT_STREQ(EntryLabelText(nullptr), "");
}

TEST(EntryValues, NumberAcceptedOnlyWhenValidAndInsideTheRange)
{
    // The range is in units of the last decimal: with 2 decimals "5.00" reads as 500, which is the
    // upper limit and still accepted, while "5.01" reads as 501 and is refused.
    const NumberEntryRequest gain = {"Gain", 125, 0, 500, 2};
    const NumberEntryRequest wide = {"Any", 0, INT32_MIN, INT32_MAX, 0};
    struct Case {
        const NumberEntryRequest* request;
        const char* text;
        bool accepted;
        int32_t value;
    } cases[] = {
        {&gain, "5", true, 500},        {&gain, "5.00", true, 500},   {&gain, "5.01", false, 0},
        {&gain, "0", true, 0},          {&gain, "-0.01", false, 0},   {&gain, "1.25x", true, 125},
        {&gain, "", false, 0},          {&gain, "1.2.3", false, 0},   {&wide, "2147483647", true, INT32_MAX},
        {&wide, "-2147483648", true, INT32_MIN}, {&wide, "2147483648", false, 0},
        {&wide, "99999999999", false, 0},
    };
    for (const Case& c : cases) {
        // No accepted case yields -7, so finding it afterwards proves that a refused entry left
        // the caller's value untouched.
        int32_t v = -7;
        EXPECT_EQ(ReadNumberEntry(*c.request, c.text, &v), c.accepted) << c.text;
        EXPECT_EQ(v, c.accepted ? c.value : -7) << c.text;
    }
}

TEST(EntryValues, AngleSplitsIntoTurnsAndTenthsWithTheValuesSign)
{
    // Values are tenths of a degree, 3600 to a turn, and the split truncates toward zero: -4830
    // gives -1 turn and -1230, not -2 turns and a positive rest. 7305 is 2 x 3600 + 105.
    struct Case {
        int32_t value, turns, rest;
    } cases[] = {{1230, 0, 1230}, {-1 * 3600 - 1230, -1, -1230}, {7305, 2, 105}, {-3600, -1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        const AngleParts p = SplitAngle(c.value);
        EXPECT_EQ(p.turns, c.turns) << c.value;
        EXPECT_EQ(p.rest, c.rest) << c.value;
        int32_t back = 0;
        // Joining must undo the split exactly, for negative values too.
        ASSERT_TRUE(JoinAngle(p.turns, p.rest, &back));
        EXPECT_EQ(back, c.value);
    }
}

TEST(EntryValues, AngleEntryReadsBothFieldsAndRefusesAnAngleOutsideInt32)
{
    // The last rows sit on the edges of int32: 596523 turns are 2147482800, and 84.7 degrees add
    // 847 to make exactly INT32_MAX. One tenth more is blamed on the turns field, although both
    // fields read well on their own. On the negative side the edge is 848 tenths, one further.
    struct Case {
        const char* turns;
        const char* degrees;
        AngleField bad;
        int32_t value;
    } cases[] = {
        {"2", "10.5", AngleField::kNone, 2 * 3600 + 105},
        {"0", "-30.5", AngleField::kNone, -305},
        {"0", "400.0", AngleField::kNone, 4000},       // no range: taken as typed
        {"1.x", "0", AngleField::kNone, 3600},        // no decimals: reading stops at the separator
        {"0", "1x", AngleField::kDegrees, 0},
        {"", "5", AngleField::kTurns, 0},
        {"x", "", AngleField::kDegrees, 0},            // the degrees field is checked first
        {"596523", "0", AngleField::kNone, 596523 * 3600},
        {"596524", "0", AngleField::kTurns, 0},        // 2147486400 passes int32
        {"-596523", "-84.8", AngleField::kNone, INT32_MIN},
        {"-596523", "-84.9", AngleField::kTurns, 0},
        {"596523", "84.7", AngleField::kNone, INT32_MAX},
        {"596523", "84.8", AngleField::kTurns, 0},
    };
    for (const Case& c : cases) {
        int32_t v = -7;
        EXPECT_EQ(ReadAngleEntry(c.turns, c.degrees, 1, &v), c.bad) << c.turns << " " << c.degrees;
        // As with the number entry, a refused angle must leave the output as it was, whichever
        // field is at fault.
        EXPECT_EQ(v, c.bad == AngleField::kNone ? c.value : -7) << c.turns << " " << c.degrees;
    }
}

}  // namespace
