// The gamut limit settings dialog (template 100), run by selector 1.
#pragma once

#include <windows.h>

INT_PTR CALLBACK GamutSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
