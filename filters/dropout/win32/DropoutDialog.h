// The dropout plug-in's settings dialog (template 100): the compact dialog with the white and black sensitivity rows.
#pragma once

#include <windows.h>

INT_PTR CALLBACK DropoutSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
