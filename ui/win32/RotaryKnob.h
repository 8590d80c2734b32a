// "RotaryKnob": an angle control drawn as a knob with a white needle, turned by dragging with the
// left mouse button. It speaks the trackbar's TBM_SETPOS and TBM_GETPOS, and while it is dragged
// it reports every change of position to its parent as WM_COMMAND with its control id in wParam
// and the new position (a number, not a window) in lParam.
#pragma once

#include <windows.h>

extern const char kRotaryKnobClass[];  // "RotaryKnob"

// Registers the class for the module; the result is not examined.
void RegisterKnobClass(HINSTANCE instance);

LRESULT CALLBACK RotaryKnobProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
