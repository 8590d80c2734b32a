// The gaussian blur plug-in's settings dialog (template 100): the compact dialog with the radius
// row, the Channels list and the two directions.
#pragma once

#include <windows.h>

INT_PTR CALLBACK BlurSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
