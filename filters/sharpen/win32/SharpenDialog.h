// The sharpen plug-in's settings dialog (template 100): the compact dialog with the sharpness and level dependence rows, the Channels list and the two directions.
#pragma once

#include <windows.h>

INT_PTR CALLBACK SharpenSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
