// The frame scrollbar (control 9) under every settings dialog's picture monitor.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/ClipTiming.h"
#include "host/HostRecords.h"

constexpr int kClipScrollbarId = 9;

// Sets bar 9 of the dialog to the clip's range (its marked range when the host library has
// GetClipMarker and a marker), at the clip's current position.
void SetupClipScrollbar(ClipHandle clip, HWND dialog, int32_t clipRef);

// The bar's position in host units, as the frame fetch takes it.
int32_t GetClipScrollPosition(ClipHandle clip, HWND dialog);

// Frames per second of the clip: the bar's page step.
int32_t GetClipFrameRate(ClipHandle clip);

// Bar 9's position, thumb position and range, read as 32-bit values (the scroll messages carry
// only 16 bits of the thumb's position).
ClipScrollState ReadClipScrollbar(HWND dialog);
