// The bandwidth limit plug-in's settings dialog (template 100): the compact dialog with the sample
// rate and preset lists, the luma and chroma limits in MHz with their switches, and the status text
// of the kernel design.
#pragma once

#include <windows.h>

INT_PTR CALLBACK BandwidthSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
