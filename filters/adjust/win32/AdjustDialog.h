// The video adjustment plug-in's settings dialog (template 100).
#pragma once

#include <windows.h>

#include <cstdint>

INT_PTR CALLBACK AdjustSettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
