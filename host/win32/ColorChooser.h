// The system colour dialog for a Color16, through a seam a test can answer: a test installs its
// own handler, which sees the filled CHOOSECOLORA and sets rgbResult as a person would.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include "host/ColorTables.h"

typedef BOOL (*ColorDialogHandler)(CHOOSECOLORA* request);

// Runs the colour dialog owned by `owner` (full open, starting at the initial colour's high
// bytes); *out is the colour chosen, each byte shifted left by 8. After Cancel *out equals the
// initial colour.
void ChooseColor16(const Color16* initial, Color16* out, HWND owner);

// Installs handler (null: back to ChooseColorA) and returns the one it replaces.
ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler);
