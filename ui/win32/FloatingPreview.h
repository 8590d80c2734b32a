// The floating preview of the settings dialogs without warning masks (skin detail; the compact
// dialogs use the same steps over their own state): the "OVPreview" window, the source and
// destination pixel worlds at its client size, and its size step.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/HostRecords.h"
#include "ui/DialogFrame.h"

// The open dialog's fields that the floating preview reads and writes.
struct FloatingPreviewTarget {
    HWND dialog;
    Rect32* previewRect;      // the record's: the client area in screen coordinates; left -1 = unset
    const Rect32* frameRect;  // the worlds' size while docked
    DialogFrame* frame;       // pmSrc, pmDst and their validity
    bool floats;              // the live floating flag
};

// Mode 2 opens the floating window with the caption over the record's previewRect and makes the
// worlds at its client size; any other mode stores the window's place in previewRect, destroys
// it and makes the worlds at the frame size again. Worlds of the right size are kept.
void SetPreviewFloatingWithoutMasks(const FloatingPreviewTarget& t, int32_t mode, const char* caption);

// The floating window `window` has a new client area of width x height: both frames are stale;
// while it floats, previewRect follows the window and the worlds are made at the new size.
void ResizeFloatingPreview(const FloatingPreviewTarget& t, HWND window, int32_t width, int32_t height);
