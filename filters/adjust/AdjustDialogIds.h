// Control ids of the video adjustment settings dialog (template 100) and its string table: one
// list for the resource script, the dialog code and the tests. Plain #defines, so that the
// resource compiler reads them too.
#pragma once

#define IDD_ADJUST_SETTINGS 100

#define IDC_ADJ_MONITOR 3          // "SampleMonitor" picture monitor
#define IDC_ADJ_MONITOR_LABEL 4
#define IDC_ADJ_LOGO 5             // click: about box
#define IDC_ADJ_FRAME_SCROLL 9
#define IDC_ADJ_TABS 73            // channel tabs RGB, Red, Green, Blue, Luma, Chroma

// The six channel rows, top to bottom: label id, trackbar id + 1, value text id + 2.
#define IDC_ADJ_PEDESTAL_LABEL 10
#define IDC_ADJ_PEDESTAL 11
#define IDC_ADJ_PEDESTAL_TEXT 12
#define IDC_ADJ_STRETCH_LABEL 13
#define IDC_ADJ_STRETCH 14
#define IDC_ADJ_STRETCH_TEXT 15
#define IDC_ADJ_GAMMA_LABEL 16
#define IDC_ADJ_GAMMA 17
#define IDC_ADJ_GAMMA_TEXT 18
#define IDC_ADJ_GAIN_LABEL 19
#define IDC_ADJ_GAIN 20
#define IDC_ADJ_GAIN_TEXT 21
#define IDC_ADJ_KNEE_LEVEL_LABEL 22
#define IDC_ADJ_KNEE_LEVEL 23
#define IDC_ADJ_KNEE_LEVEL_TEXT 24
#define IDC_ADJ_KNEE_SLOPE_LABEL 25
#define IDC_ADJ_KNEE_SLOPE 26
#define IDC_ADJ_KNEE_SLOPE_TEXT 27
#define IDC_ADJ_ROW_STEP 3

#define IDC_ADJ_SATURATION_LABEL 28
#define IDC_ADJ_SATURATION 29
#define IDC_ADJ_SATURATION_TEXT 30
#define IDC_ADJ_HUE_LABEL 69
#define IDC_ADJ_HUE 70              // "RotaryKnob"
#define IDC_ADJ_HUE_TEXT 71

#define IDC_ADJ_RESET 65
#define IDC_ADJ_LOAD 76
#define IDC_ADJ_SAVE 75
#define IDC_ADJ_PREFERENCES 66

#define IDC_ADJ_CURVE_ENABLE 64
#define IDC_ADJ_CURVE 36
#define IDC_ADJ_WFM_ENABLE 62
#define IDC_ADJ_WFM 34
#define IDC_ADJ_VS_ENABLE 63
#define IDC_ADJ_VS 35
#define IDC_ADJ_MARK_SAMPLE 33

// Statistics readouts: column heads R, G, B, Y; row heads Max, Avg, Min, Sample; the sixteen
// values row by row (Max R, G, B, Y = 45-48, ..., Sample = 57-60).
#define IDC_ADJ_HEAD_R 37
#define IDC_ADJ_HEAD_MAX 41
#define IDC_ADJ_STAT_FIRST 45
#define IDC_ADJ_STAT_LAST 60
#define IDC_ADJ_SWATCH 32
#define IDC_ADJ_GAMUT_MARK 68
#define IDC_ADJ_SCROLL_TEXT 500     // hidden; receives the scroll bar's end texts

// Row labels: string IDS_ADJ_ROW_LABELS + 6 * tab + row.
#define IDS_ADJ_ROW_LABELS 100
#define IDS_ADJ_ROW_LABELS_LAST 135
