// Control ids of the gamut limit settings dialog (template 100): one list for the resource script,
// the dialog code and the tests. Plain #defines, so that the resource compiler reads them too.
#pragma once

#define IDD_GAMUT_SETTINGS 100

#define IDC_GAM_MONITOR 3          // "SampleMonitor" picture monitor
#define IDC_GAM_MONITOR_LABEL 4
#define IDC_GAM_LOGO 5             // click: about box
#define IDC_GAM_FRAME_SCROLL 9

// Max Chroma Level: label, trackbar (90..130 IRE) and its value text (click: typed entry).
#define IDC_GAM_LEVEL_LABEL 10
#define IDC_GAM_LEVEL 11
#define IDC_GAM_LEVEL_TEXT 12
#define IDC_GAM_METHOD_GROUP 13
#define IDC_GAM_REDUCE_LUMA 51
#define IDC_GAM_REDUCE_SATURATION 52
#define IDC_GAM_SYSTEM_GROUP 14
#define IDC_GAM_NTSC 53
#define IDC_GAM_PAL 54
#define IDC_GAM_PEDESTAL 55

#define IDC_GAM_RESET 47
#define IDC_GAM_PREFERENCES 48
#define IDC_GAM_WFM_ENABLE 45
#define IDC_GAM_VS_ENABLE 46
#define IDC_GAM_WFM 18
#define IDC_GAM_VS 19
#define IDC_GAM_MARK_SAMPLE 17

// Tool strip commands.
#define IDC_GAM_TOOL_SPLIT 56
#define IDC_GAM_TOOL_SAMPLE 44
#define IDC_GAM_TOOL_ZEBRA 15
#define IDC_GAM_TOOL_GAMUT 49
#define IDC_GAM_FLOAT_WFM 57
#define IDC_GAM_FLOAT_VS 58
#define IDC_GAM_CHROMA_DISPLAY 59
#define IDC_GAM_PEAK_INDICATORS 61

// Statistics readouts: column heads R, G, B, Y (20-23); row heads Max, Avg, Min, Sample (24-27);
// the sixteen values row by row (Max R, G, B, Y = 28-31, ..., Sample = 40-43).
#define IDC_GAM_HEAD_R 20
#define IDC_GAM_HEAD_MAX 24
#define IDC_GAM_STAT_FIRST 28
#define IDC_GAM_STAT_LAST 43
#define IDC_GAM_SWATCH 16
#define IDC_GAM_GAMUT_MARK 50
#define IDC_GAM_SCROLL_TEXT 500     // hidden; receives the scroll bar's end texts
