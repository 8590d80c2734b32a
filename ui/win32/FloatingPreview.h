// The floating preview of the full settings dialogs: a resizable top-most window of class
// "OVPreview" that shows the frame at the size of its client area. While it floats, the source
// and filtered worlds and the masks have its client size, so the host renders the clip's frame
// scaled to the window and the filter works at that size. SetPreviewFloating (Monitor.h) opens
// and closes it.
#pragma once

#include <windows.h>

// The window's new client rectangle {0, 0, width, height} (from its WM_SIZE): the record's
// previewRect follows it, and the worlds and masks are re-made at that size.
void ResizeFloatingPreview(HWND window, const RECT* client);

LRESULT CALLBACK FloatingPreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
