// The full dialogs' picture monitor on the Win32 side: the docked "SampleMonitor" control with its
// zoom, hand, split and sample tools, the painter with the zebra and out-of-gamut overlays, the
// monitor's cursors on the timer, and the floating preview's entry points.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/FixedPoint.h"

// Control 3 at 162 x 122 pixels at its template position, the frame scrollbar 9 at 162 x 16
// right under it.
void LayoutDockedMonitor(HWND dialog);

// Paints the picture into the docked control (floating false, target the control or, at the
// dialog's opening, the dialog) or into the floating preview.
void PaintMonitor(HWND target, bool floating);

// The overlays, drawn over the painted picture outside the paint cycle.
void DrawZebraOverlay(uint8_t* block);
void DrawGamutOverlay(uint8_t* block);

// The timer's cursor step: the class cursors of the monitor control and of the floating preview
// for the active tool, the Ctrl key and the zoom limits; `cursors` are the dialog's 2000-2008.
void UpdateMonitorCursors(HWND dialog, HCURSOR const cursors[9]);
// Before the dialog destroys its cursors: no class keeps one of them.
void ForgetCursors();

LRESULT CALLBACK SampleMonitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The sample tool at a pixel of pmSrc: the sampled colour and statistics, their readouts, and the
// scopes when the sample is marked in them (docked monitor and floating preview alike).
void TakeSample(HWND dialog, const Point32& point);

// The floating preview (FloatingPreview.cpp): mode 2 floats it with the caption, any other mode
// docks it.
extern HWND ghwndPreview;
void SetPreviewFloating(int32_t mode, const char* caption);
