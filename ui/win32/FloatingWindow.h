// What the three floating windows of the full settings dialogs (the preview, the waveform monitor
// and the vectorscope) share: creation with the client area at a stored screen rectangle, the
// client rectangle as the record stores it, client resizes that keep the window's position, the
// re-making of a dialog world at a new size, and the closing of all three with the dialog.
//
// The frame around the client area is measured on the window itself (outer size less client
// size, client origin less window origin), never taken from system metrics, so that storing a
// window's client rectangle and creating it again from that rectangle gives the same client area.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/HostRecords.h"

// The window's outer size less its client size.
struct FrameExtent {
    int32_t width = 0, height = 0;
};
FrameExtent MeasureFrameExtent(HWND window);

// A top-most floating window (a thick sizing frame and a caption) of class `className` owned by
// `owner`, whose client area lies exactly at `client` (screen coordinates). Not shown yet. Null when
// the system could not create it.
HWND CreateFloatingWindow(const char* className, const char* caption, const Rect32& client, HWND owner);

// The client rectangle in screen coordinates, as the record stores it: ClientRectOnScreen
// (ui/win32/DialogSteps.h).

// Gives the window a client area of width x height without moving it or changing its Z order;
// nothing when it already has that size.
void SetFloatingClientSize(HWND window, int32_t width, int32_t height);

// Re-makes one of the open dialog's worlds at `bounds` when its size differs (RemakeWorld), then
// fetches every world's pixel map again. A world the host cannot make is reported in the message
// box `failure` (title "Debug") and stays at id 0 with a null map. Returns whether the world is there.
bool RemakeDialogWorld(int16_t* id, PixMapHandle* map, const Rect32& bounds, const char* failure);

// Destroys the floating windows that are open (the dialog calls it when it closes).
void CloseFloatingWindows();
