// Control ids of the skin detail settings dialog (template 100): one list for the resource
// script, the dialog code and the tests. Plain #defines, so that the resource compiler reads them.
#pragma once

#define IDD_SKIN_SETTINGS 100

#define IDC_SKIN_MONITOR 3          // "SampleMonitor" picture monitor
#define IDC_SKIN_MONITOR_LABEL 4
#define IDC_SKIN_LOGO 5             // click: about box
#define IDC_SKIN_FRAME_SCROLL 9

// The four trackbar rows, top to bottom: label id, trackbar id + 1, value text id + 2 (click:
// typed entry).
#define IDC_SKIN_WIDTH_LABEL 10
#define IDC_SKIN_WIDTH 11
#define IDC_SKIN_WIDTH_TEXT 12
#define IDC_SKIN_LOWER_LABEL 13
#define IDC_SKIN_LOWER 14
#define IDC_SKIN_LOWER_TEXT 15
#define IDC_SKIN_UPPER_LABEL 16
#define IDC_SKIN_UPPER 17
#define IDC_SKIN_UPPER_TEXT 18
#define IDC_SKIN_DETAIL_LABEL 19
#define IDC_SKIN_DETAIL 20
#define IDC_SKIN_DETAIL_TEXT 21

// The hue window's centre: label, "RotaryKnob", its text (click: typed angle).
#define IDC_SKIN_ANGLE_LABEL 59
#define IDC_SKIN_ANGLE 60
#define IDC_SKIN_ANGLE_TEXT 61
#define IDC_SKIN_INVERT 68

#define IDC_SKIN_RESET 56
#define IDC_SKIN_PREFERENCES 57
#define IDC_SKIN_WFM 27
#define IDC_SKIN_VS 28
#define IDC_SKIN_WFM_ENABLE 54
#define IDC_SKIN_VS_ENABLE 55
#define IDC_SKIN_PREVIEW_SELECTION 58
#define IDC_SKIN_MARK_SAMPLE 26

// Tool strip commands.
#define IDC_SKIN_TOOL_SPLIT 62
#define IDC_SKIN_TOOL_SAMPLE 53
#define IDC_SKIN_FLOAT_WFM 63
#define IDC_SKIN_CHROMA_DISPLAY 64
#define IDC_SKIN_FLOAT_VS 65
#define IDC_SKIN_PEAK_INDICATORS 67

// Statistics readouts: heads R, G, B, Y, Max:, Avg:, Min:, Sample: (29-36); the sixteen values
// row by row (Max R, G, B, Y = 37-40, ..., Sample = 49-52); the sample swatch.
#define IDC_SKIN_HEAD_FIRST 29
#define IDC_SKIN_STAT_FIRST 37
#define IDC_SKIN_STAT_LAST 52
#define IDC_SKIN_SWATCH 25
#define IDC_SKIN_SCROLL_TEXT 500    // hidden; receives the scroll bar's end texts
