// The floating windows' own resize loops. A press on a sizing border (WM_NCLBUTTONDOWN) runs a
// modal loop that draws an XOR outline on the screen while the mouse moves and resizes the window
// once, at the button's release; the window's WM_SIZE does the rest. Presses elsewhere (caption,
// system menu) go to the default window procedure, so the window moves as usual.
//
// A loop also ends when the window loses the mouse capture (another window took it, or the
// system ended the drag): the outline is erased and the window keeps its size.
#pragma once

#include <windows.h>

#include <cstdint>

// The scope windows: the outline snaps to the standard scope sizes, one step at a time.
// (x, y) is the press's screen point; a non-zero doubleClick returns at once.
void TrackScopeResize(HWND window, int32_t doubleClick, int32_t x, int32_t y, int32_t hitCode);

// The floating preview: any client size from 160 x 120 on, kept at 4:3 with keep43, with the new
// client size shown as text in the window while the mouse moves.
void TrackPreviewResize(HWND window, int32_t doubleClick, int32_t x, int32_t y, int32_t hitCode, bool keep43);
