// The dialogs' vertical tool strips: 200 beside the picture monitor (monitor tools and display
// switches), 201 beside the docked waveform monitor and 202 beside the docked vectorscope. The
// buttons carry 14 x 14 images only; their tips come from the dialog.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

// One button: its image cell, command id, initial state and style.
struct ToolButton {
    int32_t image;
    int32_t command;
    bool checked;
    bool group;  // check button of the tool group (one checked at a time)
};

// Creates strip 200 with n buttons from `buttons` and the images of bitmap `bitmapId`, right of
// the monitor control 3 (one column, at most seven rows); the hand tool's button 8 starts disabled.
HWND CreateToolsToolbar(HWND dialog, int32_t n, const ToolButton* buttons, int32_t bitmapId);

// Strips 201 (floating waveform, chroma display, peak indicators; bitmap 204) right of the
// waveform's static, and 202 (floating vectorscope; bitmap 205) right of the vectorscope's.
HWND CreateWaveformToolbar(HWND dialog, int32_t wfmStatic, const int32_t commands[3]);
HWND CreateVectorscopeToolbar(HWND dialog, int32_t vsStatic, int32_t command);

// TB_CHECKBUTTON / TB_ENABLEBUTTON of a strip's button (a command id of 0 is no button).
void CheckToolButton(HWND dialog, int32_t strip, int32_t command, bool on);
void EnableToolButton(HWND dialog, int32_t strip, int32_t command, bool on);

// Strip 200's monitor buttons in step with the monitor's tools: zoom 7 and hand 8 (disabled
// while the preview floats; the hand enabled only when zoomed in), the split-screen tool and the
// floating preview 6.
struct MonitorState;
void SyncMonitorToolButtons(HWND dialog, const MonitorState& m, bool floating, int32_t splitTool);

// Brings the full dialog's buttons in step with its state (ui/win32/FullToolbarSync.cpp).
void SyncToolbarButtons();
