// The preferences sheet's arithmetic: the 4:3 link of the preview size, the line count lists,
// the level presets and the checks of the typed levels.
#include <gtest/gtest.h>

#include "ui/PreferencesSheetValues.h"

namespace {

// Passes text as it would be typed into the sheet to the functions behind its fields, then checks
// the numbers, the field reported as bad and what remains in the record. The preview tests pair
// one side with its 4:3 partner, and the level tests run on records built by Levels. No state is
// shared, so the tests can run in any order.
TEST(PreviewSize, LinkedEditGivesThePartnerOnlyWhenBothSidesFit)
{
    const struct {
        const char* text;
        bool isWidth, linked, accepted;
        int32_t partner;
    } cases[] = {
        {"400", true, true, true, 300},     {"300", false, true, true, 400},
        {"1024", true, true, true, 768},    {"1024", false, true, false, 0},  // width 1365
        {"768", false, true, true, 1024},   {"1200", true, true, false, 0},
        {"0", true, true, false, 0},        {"1", true, true, true, 1},        // 0.75 rounds to 1
        {"", true, true, false, 0},         {"40x", true, true, false, 0},
        // Too large for the 16.16 arithmetic of the link: refused before it is computed.
        {"32768", true, true, false, 0},    {"99999999", false, true, false, 0},
        {"1200", true, false, false, 0},    {"400", true, false, true, 0},
        {"1024", false, false, true, 0},    {"-5", true, false, false, 0},
    };
    for (const auto& c : cases) {
        // A partner of 0 means there is none, which covers a refused side as well as an accepted
        // one that is not linked: 400 without the link is accepted and still gives 0.
        const PreviewSideEdit e = EditPreviewSide(c.text, c.isWidth, c.linked);
        EXPECT_EQ(e.accepted, c.accepted) << c.text << (c.isWidth ? " wide" : " high");
        EXPECT_EQ(e.partner, c.partner) << c.text << (c.isWidth ? " wide" : " high");
    }
    // In 16.16 form 32768 would be 2^31, one more than a signed 32-bit integer holds, so the link
    // answers 0 instead of a wrapped size.
    EXPECT_EQ(LinkedPreviewSide(32768, true), 0);
    EXPECT_EQ(LinkedPreviewSide(INT32_MAX, false), 0);
    // 161 * 0.75 is 120.75, which rounds up to 121.
    EXPECT_EQ(LinkedPreviewSide(161, true), 121);
}

TEST(PreviewSize, CheckingTheLinkTakesTheHeightFromTheWidthAndBack)
{
    const PreviewLink l = LinkPreviewSides("320");
    EXPECT_EQ(l.height, 240);
    EXPECT_EQ(l.width, 320);
    const PreviewLink odd = LinkPreviewSides("161");
    EXPECT_EQ(odd.height, 121);
    // The width survives the way back: 121 * 4 / 3 is 161.33, which rounds to 161.
    EXPECT_EQ(odd.width, 161);
    // 1200 fails on its own limit even though its partner, 900, would fit; a refused width gives 0
    // for both sides.
    for (const char* bad : {"", "0", "1200", "32768"}) {
        const PreviewLink none = LinkPreviewSides(bad);
        EXPECT_EQ(none.height, 0) << bad;
        EXPECT_EQ(none.width, 0) << bad;
    }
}

TEST(PreviewSize, ApplyReportsTheHeightWhenBothAreBadAndTheParsedHeightIsKept)
{
    const PreviewApply good = ApplyPreviewSize("400", "100", false);
    EXPECT_EQ(good.bad, PreviewField::kNone);
    EXPECT_EQ(good.width, 400);
    EXPECT_EQ(good.height, 100);
    EXPECT_EQ(good.linkedHeight, 0);
    const PreviewApply linked = ApplyPreviewSize("400", "299", true);
    EXPECT_EQ(linked.bad, PreviewField::kNone);
    EXPECT_EQ(linked.height, 299);
    // The typed 299 stays in height, while the partner of 400 is reported separately, so the
    // caller can tell the two apart.
    EXPECT_EQ(linked.linkedHeight, 300);
    EXPECT_EQ(ApplyPreviewSize("0", "100", false).bad, PreviewField::kWidth);
    EXPECT_EQ(ApplyPreviewSize("100", "1025", false).bad, PreviewField::kHeight);
    EXPECT_EQ(ApplyPreviewSize("x", "", true).bad, PreviewField::kHeight);
    EXPECT_EQ(ApplyPreviewSize("40000", "300", true).linkedHeight, 0);
}

TEST(LineCounts, ItemsFollowTheTableAndAnUnlistedCountShowsNone)
{
    EXPECT_EQ(LineCountItem(5), 0);
    EXPECT_EQ(LineCountItem(80), 9);
    // A count of 0 stands for all lines and sits last in the list, after 80, not before 5.
    EXPECT_EQ(LineCountItem(0), 10);
    EXPECT_STREQ(kLineCountTexts[10], "All lines");
    EXPECT_EQ(LineCountItem(7), -1);
}

// Starts from the defaults so that the fields outside the levels hold defined values, then sets
// just the three under test.
Preferences Levels(int32_t white, int32_t black, int32_t setting)
{
    Preferences p;
    SetAllPreferenceDefaults(&p);
    p.levelsWhite = white;
    p.levelsBlack = black;
    p.levelsBlackIre = setting;
    return p;
}

TEST(LevelsPresets, TheFirstMatchingRowOrOther)
{
    EXPECT_EQ(FindLevelsPreset(Levels(255, 0, 0)), 0);
    // White 255 with black 0 occurs in two rows, so the black setting has to take part in the
    // match: 0 gives row 0 and 200 gives row 1.
    EXPECT_EQ(FindLevelsPreset(Levels(255, 0, 200)), 1);
    EXPECT_EQ(FindLevelsPreset(Levels(235, 16, 200)), 2);
    EXPECT_EQ(FindLevelsPreset(Levels(235, 16, 0)), 3);
    EXPECT_EQ(FindLevelsPreset(Levels(235, 16, 5)), kLevelsOther);
    EXPECT_STREQ(kLevelsPresets[2].text, "Rec. 601 NTSC");
}

TEST(TypedLevels, GoodFieldsAreStoredAndWhiteNeverEndsAtOrBelowBlack)
{
    const struct {
        int32_t white, black;  // before
        const char *whiteText, *blackText;
        LevelsField bad;
        int32_t newWhite, newBlack;
    } cases[] = {
        {255, 0, "235", "16", LevelsField::kNone, 235, 16},
        {255, 0, "200", "250", LevelsField::kBlack, 200, 0},    // black above the new white
        {255, 0, "0", "10", LevelsField::kWhite, 255, 10},      // white below its range
        {255, 0, "256", "10", LevelsField::kWhite, 255, 10},
        {255, 0, "100", "100", LevelsField::kBlack, 100, 0},    // black equal to white
        {255, 0, "254", "254", LevelsField::kBlack, 254, 0},
        {255, 0, "1", "0", LevelsField::kNone, 1, 0},
        // The black that stays lies at or above the typed white: neither is taken.
        {255, 200, "150", "x", LevelsField::kBlack, 255, 200},
        {255, 200, "200", "300", LevelsField::kBlack, 255, 200},
        {255, 200, "", "", LevelsField::kBlack, 255, 200},
        {255, 200, "", "100", LevelsField::kWhite, 255, 100},
    };
    // Black is compared with the white that will be in force: 250 is refused after a typed 200
    // although the old white was 255. With a bad white, the old one counts, so 100 passes below
    // 255. If both fields are bad, black is the one reported.
    for (const auto& c : cases) {
        Preferences p = Levels(c.white, c.black, 0);
        const LevelsField bad = ApplyTypedLevels(&p, c.whiteText, c.blackText, false, "");
        EXPECT_EQ(bad, c.bad) << c.whiteText << " / " << c.blackText;
        EXPECT_EQ(int32_t(p.levelsWhite), c.newWhite) << c.whiteText << " / " << c.blackText;
        EXPECT_EQ(int32_t(p.levelsBlack), c.newBlack) << c.whiteText << " / " << c.blackText;
        EXPECT_GT(int32_t(p.levelsWhite), int32_t(p.levelsBlack));
    }
}

TEST(TypedLevels, TheBlackSettingStaysBelowOneHundredAndIsTheLastBadField)
{
    const struct {
        const char* text;
        bool ok;
        int32_t stored;
    } cases[] = {{"12", true, 12}, {"0", true, 0}, {"99", true, 99}, {"100", false, 7},
                 {"120", false, 7}, {"-1", false, 7}, {"", false, 7},  {"2x", false, 7}};
    for (const auto& c : cases) {
        Preferences p = Levels(255, 0, 7);
        // The white text is bad on purpose. A good setting leaves white as the reported field,
        // while a bad setting replaces it; the valid black of 16 is stored in both cases.
        const LevelsField bad = ApplyTypedLevels(&p, "x", "16", true, c.text);
        EXPECT_EQ(bad, c.ok ? LevelsField::kWhite : LevelsField::kBlackSetting) << c.text;
        EXPECT_EQ(int32_t(p.levelsBlackIre), c.stored) << c.text;
        EXPECT_EQ(int32_t(p.levelsBlack), 16) << c.text;
        int32_t setting = -1;
        EXPECT_EQ(ReadBlackSetting(c.text, &setting), c.ok) << c.text;
    }
    // Without "Other:" checked the setting's text is not read.
    Preferences p = Levels(255, 0, 200);
    // The stored 200 lies above the typed limit of 99 but belongs to a preset, so it must survive
    // when the typed text is not in use.
    EXPECT_EQ(ApplyTypedLevels(&p, "255", "0", false, "120"), LevelsField::kNone);
    EXPECT_EQ(int32_t(p.levelsBlackIre), 200);
}

}  // namespace
