// The skin detail settings dialog (template 100), run by selector 1.
#pragma once

#include <windows.h>

INT_PTR CALLBACK SkinDetailSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
