// Resource and control ids of the framework's own dialogs and pictures. Included by the .rc files
// as well as by the code, so it holds #defines only.
#pragma once

#define TW_IDD_NUMBER_ENTRY 20300  // "Slider Control"
#define TW_IDD_ANGLE_ENTRY 20310   // "Angle Control"
#define TW_IDD_ABOUT 500
#define TW_IDB_ABOUT_BACKGROUND 500  // 430 x 120
#define TW_IDB_ABOUT_STRIP 501       // 156 x 26
#define TW_IDB_KNOB 129              // 32 x 32, key colour pure green

// Both entry dialogs.
#define TW_ID_ENTRY_LABEL 3
// "Slider Control".
#define TW_ID_NUMBER_MINIMUM 4
#define TW_ID_NUMBER_MAXIMUM 5
#define TW_ID_NUMBER_VALUE_LABEL 6
#define TW_ID_NUMBER_VALUE 7
// "Angle Control".
#define TW_ID_ANGLE_TURNS 4
#define TW_ID_ANGLE_TURNS_LABEL 5
#define TW_ID_ANGLE_DEGREES 6
#define TW_ID_ANGLE_DEGREES_LABEL 7

// About box: hidden texts that give the painted texts their rectangles.
#define TW_ID_ABOUT_VERSION 3
#define TW_ID_ABOUT_NOTICE 4
#define TW_ID_ABOUT_CONTACT 6
#define TW_ID_ABOUT_DESCRIPTION 7

// The preferences sheet's pages and their controls.
#define TW_IDD_PREFS_MONITOR 401   // "Picture Monitor"
#define TW_IDD_PREFS_WAVEFORM 402  // "Waveform Monitor"
#define TW_IDD_PREFS_VECTOR 403    // "Vectorscope"
#define TW_IDD_PREFS_LEVELS 404    // "   Levels   "
#define TW_ID_PREFS_DEFAULT 3      // every page's "Default" button
// Page 401.
#define TW_ID_PREFS_GAMUT_COLOR 5
#define TW_ID_PREFS_ZEBRA_LABEL 18
#define TW_ID_PREFS_ZEBRA_LEVEL 19
#define TW_ID_PREFS_ZEBRA_TEXT 20
#define TW_ID_PREFS_ZEBRA_TYPE_LABEL 21
#define TW_ID_PREFS_ZEBRA_RGB 22
#define TW_ID_PREFS_ZEBRA_LUMA 23
#define TW_ID_PREFS_GAMUT_LABEL 26
#define TW_ID_PREFS_GAMUT_LEVEL 27
#define TW_ID_PREFS_GAMUT_TEXT 28
#define TW_ID_PREFS_COLOR_LABEL 29
#define TW_ID_PREFS_HEIGHT_LABEL 31
#define TW_ID_PREFS_HEIGHT 32
#define TW_ID_PREFS_WIDTH_LABEL 33
#define TW_ID_PREFS_WIDTH 34
#define TW_ID_PREFS_4X3 35
// Page 402.
#define TW_ID_PREFS_WFM_LINES 36
#define TW_ID_PREFS_WFM_LINES_LABEL 37
#define TW_ID_PREFS_WFM_COLOR 38
// Page 403.
#define TW_ID_PREFS_VS_LINES 39
#define TW_ID_PREFS_VS_COLOR 40
#define TW_ID_PREFS_VS_CAL_LABEL 41
#define TW_ID_PREFS_VS_75 42
#define TW_ID_PREFS_VS_100 43
// Page 404.
#define TW_ID_PREFS_LEVELS_LIST 7
#define TW_ID_PREFS_WHITE_LABEL 8
#define TW_ID_PREFS_WHITE 9
#define TW_ID_PREFS_BLACK_LABEL 10
#define TW_ID_PREFS_BLACK 11
#define TW_ID_PREFS_BLACK_IS 12
#define TW_ID_PREFS_BLACK_0 13
#define TW_ID_PREFS_BLACK_75 14
#define TW_ID_PREFS_BLACK_OTHER 15
#define TW_ID_PREFS_BLACK_SETTING 16
