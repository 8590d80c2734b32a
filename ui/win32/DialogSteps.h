// Steps that every settings dialog takes alike, the full dialogs with scopes and the compact
// dialogs: the clip's record in and out, the frame scrollbar, the picture worlds, the docked
// monitor's layout and pictures, and the monitor's zoom and hand tools.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/HostRecords.h"
#include "host/RecordUpgrade.h"
#include "ui/MonitorGeometry.h"
#include "ui/MonitorPainter.h"

// A dialog's block: the working record at its head (so a pointer to the block is a pointer to the
// record), the Preferences right after it, then the framework's fields and the filter's own, each
// of these two on 8 bytes.
struct DialogBlockLayout {
    int32_t preferences;
    int32_t fields;
    int32_t extra;
    int32_t size;
};
DialogBlockLayout LayoutDialogBlock(int32_t recordSize, int32_t fieldsSize, int32_t extraSize);

// The block of `size` bytes, zero-filled from host memory and locked for the dialog's life, its
// handle in *handle. Without one the dialog can do nothing: it ends as Cancel and null is returned.
uint8_t* OpenDialogBlock(HWND dialog, int32_t size, MemHandle* handle);
// Unlocks and disposes the block; *handle becomes null.
void CloseDialogBlock(MemHandle* handle);

// A record's floating rectangle that the Preferences' default replaces at the opening: unset
// (left -1) or empty. After the preferences sheet only an unset one is replaced.
bool RectUnusable(const Rect32& r);
bool RectLeftUnset(const Rect32& r);

// The working record from the clip: a stored record of another version is first upgraded and
// stamped in the clip's handle, then at most recordSize of its bytes are copied into `record`;
// without a stored record, initParams fills it.
void OpenClipRecord(ClipHandle clip, uint8_t* record, int32_t recordSize, int32_t version, UpgradeParamsFn upgrade,
                    void (*initParams)(uint8_t* record));

// OK's store: the record into the clip's handle, resized (or made) to recordSize. False, with the
// clip's record as it was, when no handle of that size can be had: the dialog then must not report
// OK.
bool StoreClipRecord(ClipHandle clip, const uint8_t* record, int32_t recordSize);

// The frame scrollbar 9's scroll message: SB_TOP and SB_BOTTOM only write their names into the
// hidden text 500; the other codes step the position within the bar's range. True when the bar
// was moved (both frames are then stale).
bool StepFrameScroll(HWND dialog, ClipHandle clip, WPARAM wParam);

// A pixel world at `rect` into *id and its map into *map. An existing world of that size is kept;
// one of another size is disposed first. A world that cannot be made leaves id 0 and a null map
// after the "Debug" message `failure`.
void RemakeWorld(int16_t* id, const Rect32& rect, const char* failure, PixMapHandle* map);

// A window's client rectangle in screen coordinates (a floating window's, as records store it).
Rect32 ClientRectOnScreen(HWND window);

// Control 3 at 162 x 122 pixels at its template position, the frame scrollbar 9 right under it.
void LayoutDockedMonitor(HWND dialog);

// The split markers of a painted pass (white, black outline).
void DrawSplitMarkers(HDC dc, const MonitorPaintResult& pass);
// A monitor window without an open dialog: its paint fills black.
void PaintWindowBlack(HWND window);
// The docked monitor while the preview floats: the hatch inside the black frame.
void PaintMonitorHatch(HWND window);

// The zoom and hand tools' press in the docked monitor at (mouseX, mouseY): the hand takes the
// mouse capture when it can pan (*handDragging); the zoom steps in, or out with Ctrl (MK_CONTROL
// of the click). Returns true when the zoom tool was pressed (the caller brings its tool strip in
// step).
bool MonitorToolPress(HWND window, MonitorState& m, bool floating, WPARAM wParam, int32_t mouseX, int32_t mouseY,
                      const MonitorGeometry& g, bool* handDragging);
// The hand's move with the button held, while it holds the capture of a zoomed, docked monitor.
void MonitorHandMove(HWND window, MonitorState& m, bool floating, int32_t mouseX, int32_t mouseY,
                     const MonitorGeometry& g, bool handDragging);
// The docked monitor's picture geometry for the frame rectangle.
MonitorGeometry DockedMonitorGeometry(HWND window, const Rect32& frameRect);

bool CtrlKeyHeld();
