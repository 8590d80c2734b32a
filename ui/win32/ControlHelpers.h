// Small helpers the settings dialogs share for their controls: value texts, rectangles, class
// cursors, trackbars and check boxes.
#pragma once

#include <windows.h>

#include <cstdint>

// Writes FormatFixed(value, decimals, suffix) into item id + 1 of the dialog (the value text
// placed after its trackbar).
void SetItemFixedText(int32_t value, int32_t decimals, const char* suffix, int32_t id, HWND dialog);

// Item id's window rectangle in the dialog's client coordinates.
void GetItemClientRect(HWND dialog, int32_t id, RECT* out);

// The class cursor of item id of the open settings dialog (nothing while none is open).
void SetItemCursor(HCURSOR cursor, int32_t id);
// The class cursor of the window's class.
void SetWindowCursor(HWND window, HCURSOR cursor);
// Puts the system arrow back on the window's class: a dialog calls it for the windows whose
// class cursors it set before it destroys its cursors, so no class keeps a destroyed cursor.
void RestoreClassCursor(HWND window);
// The cursor the two setters were last asked for (null before the first).
extern HCURSOR gLastCursor;

// TBM_SETPOS with redraw to item id (a trackbar or a rotary knob, which takes the same message).
void SetTrackbarPos(HWND dialog, int32_t id, int32_t position);
void SetControlPos(HWND dialog, int32_t id, int32_t position);

// BM_SETCHECK with the state to item id.
void SetItemCheck(HWND dialog, int32_t id, int32_t state);

// Reads trackbar id's new value for a scroll notification's wParam. TB_TOP and codes above
// TB_ENDTRACK leave both out values untouched; the others set *position and *changed = 1, and
// clear the open dialog's dstValid so that its monitor renders again.
void ReadTrackbarScroll(HWND dialog, int32_t id, int32_t* position, uint32_t wParam, uint8_t* changed);

