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
