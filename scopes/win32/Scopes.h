// The waveform monitor and the vectorscope of the dialogs with scopes: the entry points through
// which the dialog, the monitor and the timer bring a scope up to date, and the switches between
// docked and floating.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/HostRecords.h"

extern HWND ghwndWfm;
extern HWND ghwndVs;

// Re-renders (rerender 1) or only re-shows the scope in its current place.
void UpdateWaveform(uint8_t* block, PixMapHandle source, uint8_t rerender);
void UpdateVectorscope(uint8_t* block, PixMapHandle source, uint8_t rerender);

// Mode 3 (waveform) or 4 (vectorscope) floats the scope, any other mode docks it; returns 0.
int32_t SetWaveformFloating(int32_t mode, int32_t unused);
int32_t SetVectorscopeFloating(int32_t mode, int32_t unused);

void ResetHeldPeaks();

// The docked scopes' statics at 164 x 124 pixels at their positions.
void LayoutDockedScopes(HWND dialog, int32_t wfmStatic, int32_t vsStatic);

// Closes the floating scope windows with the dialog.
void CloseFloatingWindows();
