// The noise reduction plug-in's settings dialog (template 100): the compact dialog with the level
// and edge sensitivity rows, and the two frame buffers that hold the neighbours of the frame the
// monitor shows.
#pragma once

#include <windows.h>

#include <cstdint>

INT_PTR CALLBACK NoiseSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The dialog's frame buffers (0 = none): the frames before and after the monitor's position.
extern int16_t gpwFB1;
extern int16_t gpwFB2;
