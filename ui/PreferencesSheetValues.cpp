/*
 * Turns text typed in the preferences sheet into checked numbers and matches stored values to list
 * items and presets. Every typed number passes through ReadWhole, which leaves its target alone on
 * a refusal. The preview functions return their results, while ApplyTypedLevels writes the
 * accepted levels straight into the preferences.
 */
#include "ui/PreferencesSheetValues.h"

#include "host/FixedPoint.h"
#include "ui/NumberText.h"

namespace {

bool InPreviewRange(int32_t side) { return side >= kPreviewSideMin && side <= kPreviewSideMax; }

// A whole number inside minimum..maximum.
bool ReadWhole(const char* text, int32_t minimum, int32_t maximum, int32_t* value)
{
    // ParseFixed stores a number even for invalid text, so it goes into a local and the caller's
    // value changes only on success.
    int32_t v = 0;
    if (ParseFixed(&v, text, 0) == 0 || v < minimum || v > maximum)
        return false;
    *value = v;
    return true;
}

}  // namespace

bool ReadPreviewSide(const char* text, int32_t* side) { return ReadWhole(text, kPreviewSideMin, kPreviewSideMax, side); }

// A result of 0 means no partner: the given side or the computed one is outside the preview range.
int32_t LinkedPreviewSide(int32_t side, bool sideIsWidth)
{
    if (!InPreviewRange(side))
        return 0;
    const int32_t partner = sideIsWidth ? HeightFromWidth43(side) : WidthFromHeight43(side);
    return InPreviewRange(partner) ? partner : 0;
}

PreviewSideEdit EditPreviewSide(const char* text, bool sideIsWidth, bool linked)
{
    int32_t side = 0;
    if (!ReadPreviewSide(text, &side))
        return {false, 0};
    if (!linked)
        return {true, 0};
    const int32_t partner = LinkedPreviewSide(side, sideIsWidth);
    return {partner != 0, partner};
}

PreviewLink LinkPreviewSides(const char* widthText)
{
    PreviewLink link = {0, 0};
    int32_t width = 0;
    if (!ReadPreviewSide(widthText, &width))
        return link;
    // The width is then derived back from this height, so the returned pair belongs together and
    // its width can differ from the typed one.
    link.height = LinkedPreviewSide(width, true);
    if (link.height != 0)
        link.width = LinkedPreviewSide(link.height, false);
    return link;
}

PreviewApply ApplyPreviewSize(const char* widthText, const char* heightText, bool linked)
{
    PreviewApply a = {PreviewField::kNone, 0, 0, 0};
    const bool widthOk = ReadPreviewSide(widthText, &a.width);
    const bool heightOk = ReadPreviewSide(heightText, &a.height);
    if (!widthOk)
        a.bad = PreviewField::kWidth;
    if (!heightOk)
        a.bad = PreviewField::kHeight;  // checked second: wins when both are bad
    // A partner out of range shows only as a linkedHeight of 0; bad is not set for it.
    if (linked && widthOk)
        a.linkedHeight = LinkedPreviewSide(a.width, true);
    return a;
}

const int16_t kLineCounts[kLineCountChoices] = {5, 15, 25, 30, 35, 40, 50, 60, 70, 80, 0};
const char* const kLineCountTexts[kLineCountChoices] = {"5",  "15", "25", "30", "35",       "40",
                                                        "50", "60", "70", "80", "All lines"};

// A count of 0 gives the last item, and one outside the list, such as 20, gives -1.
int32_t LineCountItem(int32_t count)
{
    for (int32_t i = 0; i < kLineCountChoices; ++i)
        if (kLineCounts[i] == count)
            return i;
    return -1;
}

const LevelsPreset kLevelsPresets[kLevelsPresetCount] = {
    {"0-255 No Setup", 255, 0, 0},   {"0-255 With Setup", 255, 0, 200}, {"Rec. 601 NTSC", 235, 16, 200},
    {"Rec. 601 PAL", 235, 16, 0},    {"Other", -1, -1, -1},
};

// All three values must match: 235, 16 and 0 give row 3, while 235, 16 and 7 give kLevelsOther.
int32_t FindLevelsPreset(const Preferences& prefs)
{
    for (int32_t i = 0; i < kLevelsOther; ++i) {
        const LevelsPreset& p = kLevelsPresets[i];
        if (p.white == prefs.levelsWhite && p.black == prefs.levelsBlack && p.blackIre == prefs.levelsBlackIre)
            return i;
    }
    return kLevelsOther;
}

bool ReadBlackSetting(const char* text, int32_t* setting) { return ReadWhole(text, 0, kBlackSettingMax, setting); }

LevelsField ApplyTypedLevels(Preferences* prefs, const char* whiteText, const char* blackText, bool otherSetting,
                             const char* settingText)
{
    LevelsField bad = LevelsField::kNone;
    int32_t white = prefs->levelsWhite, black = prefs->levelsBlack;
    const bool whiteOk = ReadWhole(whiteText, 1, 255, &white);
    // Black lies below the white now stored: the typed one when it is good.
    const bool blackOk = ReadWhole(blackText, 0, 254, &black) && black < white;
    // With 235 and 16 stored, typed 200 and 220 keep black at 16 and still take white 200. Typed
    // 10 and 16 change neither: black 16 is not below 10, and white 10 is not above the black that
    // stays.
    if (!blackOk)
        black = prefs->levelsBlack;
    if (!whiteOk || white <= black) {
        // A refused white, or a good one at or below the black that stays: the white stays too.
        white = prefs->levelsWhite;
        bad = LevelsField::kWhite;
    }
    if (!blackOk)
        bad = LevelsField::kBlack;
    prefs->levelsWhite = white;
    prefs->levelsBlack = black;
    // The levels are already stored here, so a refused setting does not undo them, but it replaces
    // any field reported earlier.
    if (otherSetting) {
        int32_t setting = 0;
        if (ReadBlackSetting(settingText, &setting))
            prefs->levelsBlackIre = setting;
        else
            bad = LevelsField::kBlackSetting;
    }
    return bad;
}
