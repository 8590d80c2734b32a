// The numeric entry ("Slider Control", dialog 20300) and angle entry ("Angle Control", dialog
// 20310) dialogs: modal, owned by the host's last active popup, checking the text while it is
// typed. Both return the typed value after OK and the initial value otherwise.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/EntryValues.h"

// A number scaled by 10^decimals inside minimum..maximum.
int32_t RunNumberEntryDialog(const char* label, int32_t value, int32_t minimum, int32_t maximum, int32_t decimals);

// An angle as whole turns (x 3600) and degrees with decimals.
int32_t RunAngleDialog(const char* label, int32_t value, int32_t decimals);

INT_PTR CALLBACK NumberEntryDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AngleDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Typed entry for a rotary knob of the open settings dialog: the knob is item readoutId - 1, its
// caption item readoutId - 2. The dialog shows the negative of *angleField (the knob position);
// afterwards *angleField holds the knob's new position, to which the knob is set, also after
// Cancel. Does nothing while no settings dialog is open.
void EnterKnobAngle(int32_t readoutId, int32_t* angleField, int32_t decimals);
