// The compact dialog's picture monitor on the Win32 side: the docked "SampleMonitor" control with
// the zoom, hand and split tools, the floating "OVPreview" window with the split tool, the painter,
// the float, dock and resize steps of the preview, the tool strip's states and the tools' cursors.
// The arithmetic is ui/MonitorGeometry.h's, the painting pass ui/MonitorPainter.h's.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/HostRecords.h"

// Paints the picture: into the docked control (floating false; at the dialog's opening the target
// is the dialog, which only fetches and renders the first frame) or into the floating preview.
void PaintCompactMonitor(HWND target, bool floating);

// The floating preview window (null while docked).
extern HWND ghwndPreview;
// Mode 2 floats the preview with the caption at the record's preview rectangle, any other mode
// docks it (the rectangle is kept in the record). The worlds are made again at the new size.
void SetCompactPreviewFloating(int32_t mode, const char* caption);
// The floating window's new client size: both frames stale; while floating the record's rectangle
// follows the window and the worlds are made again at the new size.
void ResizeCompactPreview(int32_t width, int32_t height);
// Closes the floating window (the dialog's WM_DESTROY).
void CloseCompactPreview();

// The tool strip's buttons in step with the dialog's state.
void SyncCompactToolbar();

// The timer's cursor step; `cursors` are the dialog's 2000-2006 and 2008 in this order.
void UpdateCompactCursors(HCURSOR const cursors[8]);
// Before the dialog destroys its cursors: no class keeps one of them.
void ForgetCompactCursors(HWND dialog);

LRESULT CALLBACK CompactSampleMonitorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK CompactFloatingPreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
