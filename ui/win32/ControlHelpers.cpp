/*
 * Wraps the messages and window calls that settings dialogs use on their controls. Both cursor
 * setters go through SetClassCursor, which shares gLastCursor between them. The open dialog is
 * found through gDialogFrame, which SetItemCursor needs and ReadTrackbarScroll uses to mark the
 * picture as out of date.
 */
#include "ui/win32/ControlHelpers.h"

#include <commctrl.h>

#include "ui/DialogFrame.h"
#include "ui/NumberText.h"
#include "ui/TrackbarScroll.h"
#include "ui/win32/EntryDialogs.h"

HCURSOR gLastCursor = nullptr;

namespace {

HWND OpenDialogWindow() { return gDialogFrame != nullptr ? reinterpret_cast<HWND>(gDialogFrame->hwndDialog) : nullptr; }

// Each class keeps its own cursor, so the test is against the cursor the target's class has now:
// a cursor set on another class never stands in for this one.
void SetClassCursor(HWND window, HCURSOR cursor)
{
    // Recorded before the null test, so a request for a missing item still changes gLastCursor.
    // SetItemCursor with no open dialog returns earlier and leaves it alone.
    gLastCursor = cursor;
    if (window == nullptr)
        return;
    if (reinterpret_cast<HCURSOR>(GetClassLongPtrA(window, GCLP_HCURSOR)) == cursor)
        return;
    SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
}

}  // namespace

void SetItemFixedText(int32_t value, int32_t decimals, const char* suffix, int32_t id, HWND dialog)
{
    char text[kNumberTextBytes];
    FormatFixed(value, decimals, suffix, text);
    SendDlgItemMessageA(dialog, id + 1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void GetItemClientRect(HWND dialog, int32_t id, RECT* out)
{
    GetWindowRect(GetDlgItem(dialog, id), out);
    POINT corners[2] = {{out->left, out->top}, {out->right, out->bottom}};
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    SetRect(out, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

void SetItemCursor(HCURSOR cursor, int32_t id)
{
    HWND dialog = OpenDialogWindow();
    if (dialog == nullptr)
        return;
    SetClassCursor(GetDlgItem(dialog, id), cursor);
}

void SetWindowCursor(HWND window, HCURSOR cursor) { SetClassCursor(window, cursor); }

void RestoreClassCursor(HWND window)
{
    // The arrow is a shared system cursor, so it need not be destroyed. gLastCursor is not reset
    // here.
    if (window != nullptr)
        SetClassLongPtrA(window, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
}

void SetTrackbarPos(HWND dialog, int32_t id, int32_t position)
{
    SendDlgItemMessageA(dialog, id, TBM_SETPOS, 1, position);
}

void SetControlPos(HWND dialog, int32_t id, int32_t position) { SetTrackbarPos(dialog, id, position); }

void SetItemCheck(HWND dialog, int32_t id, int32_t state) { SendDlgItemMessageA(dialog, id, BM_SETCHECK, state, 0); }

void ReadTrackbarScroll(HWND dialog, int32_t id, int32_t* position, uint32_t wParam, uint8_t* changed)
{
    const TrackbarScrollValue v = DecodeTrackbarScroll(wParam);
    switch (v.read) {
    case TrackbarRead::kNone:
        // Returning here skips the flag and the invalidation below, so a notification without a
        // value causes no new render.
        return;
    case TrackbarRead::kFromMessage:
        *position = v.position;
        break;
    case TrackbarRead::kFromControl:
        *position = int32_t(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0));
        break;
    }
    *changed = 1;
    // Cleared even when the new position equals the old one; without an open dialog the caller
    // still gets its value.
    if (gDialogFrame != nullptr)
        gDialogFrame->dstValid = 0;
}
