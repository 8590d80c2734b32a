// The arithmetic behind the preferences sheet's pages: the linked width and height of the default
// preview size, the scopes' line counts, the level presets and the checks of the typed levels.
// The page procedures (win32/PreferencesSheet.cpp) read and write the controls; what a text means
// and whether it may be stored is decided here.
#pragma once

#include <cstdint>

#include "ui/Preferences.h"

// The default preview's client size, each side in pixels.
constexpr int32_t kPreviewSideMin = 1, kPreviewSideMax = 1024;

// A typed side: a whole number from 1 to 1024.
bool ReadPreviewSide(const char* text, int32_t* side);

// The 4:3 partner of a side (the height of a width, or the width of a height), 0 when the side
// or its partner lies outside 1 to 1024. The side is checked before any arithmetic.
int32_t LinkedPreviewSide(int32_t side, bool sideIsWidth);

// One side's text changed. `accepted`: the sheet may be applied (the side is valid and, when
// linked, so is its partner); `partner`: the other side's new value when linked and accepted,
// else 0.
struct PreviewSideEdit {
    bool accepted;
    int32_t partner;
};
PreviewSideEdit EditPreviewSide(const char* text, bool sideIsWidth, bool linked);

// The 4:3 box was checked: the height from a valid width, then the width back from that height
// (each 0 when there is nothing to write).
struct PreviewLink {
    int32_t height;
    int32_t width;
};
PreviewLink LinkPreviewSides(const char* widthText);

// The apply of the size fields. `bad` is the field to focus (the height when both are bad; none
// when both are good); `linkedHeight` the height to write back when linked (0: leave it).
enum class PreviewField : uint8_t { kNone, kWidth, kHeight };
struct PreviewApply {
    PreviewField bad;
    int32_t width, height;
    int32_t linkedHeight;
};
PreviewApply ApplyPreviewSize(const char* widthText, const char* heightText, bool linked);

// The scopes' "Number of Lines" lists: the item index is the table index; 0 = all lines.
constexpr int32_t kLineCountChoices = 11;
extern const int16_t kLineCounts[kLineCountChoices];
extern const char* const kLineCountTexts[kLineCountChoices];
// The item showing `count`, -1 when no item does.
int32_t LineCountItem(int32_t count);

// The "Levels" list. Row kLevelsOther stands for the levels typed on the page.
struct LevelsPreset {
    const char* text;
    int32_t white, black, blackIre;
};
constexpr int32_t kLevelsPresetCount = 5;
constexpr int32_t kLevelsOther = 4;
extern const LevelsPreset kLevelsPresets[kLevelsPresetCount];
// The first row that is "Other" or holds the preferences' three levels.
int32_t FindLevelsPreset(const Preferences& prefs);

// Black settings the page can give: 0 to 99 IRE typed, or 200 for 7.5 IRE. The level arithmetic
// divides by 100 IRE minus the setting, and the registry store takes no negative setting.
constexpr int32_t kBlackSettingMax = 99;
// The typed "Other:" setting: *setting gets it when valid and 0 to 99.
bool ReadBlackSetting(const char* text, int32_t* setting);

// The typed levels at apply ("Other" shown). Valid fields are stored into *prefs, bad ones keep
// their values; white stays above black whatever is refused: a white at or below the black kept
// is refused too. `bad` is the last bad field of white (1), black (2) and the black setting (3),
// 0 when all are good.
enum class LevelsField : uint8_t { kNone, kWhite, kBlack, kBlackSetting };
LevelsField ApplyTypedLevels(Preferences* prefs, const char* whiteText, const char* blackText, bool otherSetting,
                             const char* settingText);
