// The soften plug-in's settings dialog (template 100): the compact dialog with the softness row, the Range and Channels lists and the two directions.
#pragma once

#include <windows.h>

INT_PTR CALLBACK SoftenSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
