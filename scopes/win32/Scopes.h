// The waveform monitor and the vectorscope of the dialogs with scopes: the entry points through
// which the dialog, the monitor and the timer bring a scope up to date, the switches between
// docked (in the dialog's static, 160 x 120 inside 164 x 124) and floating (a top-most window of
// class "OVWFM" or "OVVS" whose client area is one of the standard scope sizes), the resize of a
// floating scope and the two window procedures.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/HostRecords.h"

// The floating scope windows, null while docked.
extern HWND ghwndWfm;
extern HWND ghwndVs;

// The waveform's held peak levels, reset when the peak indicators are switched on.
extern int32_t gHeldPeakMin;
extern int32_t gHeldPeakMax;

// Re-renders (rerender 1) or only re-shows the scope in its current place: the floating window's
// client area, or the docked static inset by 2 pixels. A scope whose world the host could not
// make shows black, and nothing is drawn into a world that does not exist.
void UpdateWaveform(uint8_t* block, PixMapHandle source, uint8_t rerender);
void UpdateVectorscope(uint8_t* block, PixMapHandle source, uint8_t rerender);

// Draws the whole scope world scaled into `destination` of the window.
void ShowScopeWorld(PixMapHandle world, HWND window, const RECT* destination, uint8_t unused);

void ResetHeldPeaks();

// Mode 3 (waveform) or 4 (vectorscope) floats the scope at the record's rectangle, any other mode
// docks it and stores the floating client rectangle into the record; returns 0. When the window
// cannot be created the scope stays docked, with its floating flag cleared.
int32_t SetWaveformFloating(int32_t mode, int32_t unused);
int32_t SetVectorscopeFloating(int32_t mode, int32_t unused);

// A floating scope's new client rectangle {0, 0, width, height} (from its WM_SIZE): snapped to the
// largest standard size that fits, applied to the window and to the scope's world.
void ResizeFloatingWaveform(HWND window, const RECT* client);
void ResizeFloatingVectorscope(HWND window, const RECT* client);

LRESULT CALLBACK WaveformWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK VectorscopeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The docked scopes' statics at 164 x 124 pixels at their positions.
void LayoutDockedScopes(HWND dialog, int32_t wfmStatic, int32_t vsStatic);
