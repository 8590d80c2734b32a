// A plug-in for the settings command's tests. Selector 1 runs its dialog 100 (a value edit, a
// check box, a scroll bar, a trackbar, a mouse pad and a button that opens a nested modal dialog)
// owned by GetLastActivePopup(GetHostMainWindow()), and at OK stores SettingsTestRecord into the
// clip's parameter handle through the host's memory services; selector 0 fills the destination
// with the stored value.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <cstring>

#include "host/win32/PremInfo.h"
#include "tests/wine/settings/SettingsTestRecord.h"

namespace {

// Keeps the state of the open settings dialog in globals. DllMain registers the pad's window class
// before a dialog can need it; xFilter then opens the dialog and passes the clip handle to
// SettingsProc, which loads the clip's record into gWorking. The handlers change only gWorking,
// and StoreAtOk copies it to the clip, so a cancelled dialog leaves the stored record alone. As
// this state is shared, only one settings dialog can be open at a time.
HINSTANCE gInstance = nullptr;
HostClipRecord* gClip = nullptr;  // the clip of the open dialog
// Scroll, trackbar and pad events are written here at once, while value and checked are read from
// their controls only at OK.
SettingsTestRecord gWorking = {};

LRESULT CALLBACK PadProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
        // LOWORD is unsigned; the cast brings back the sign, so 0xFFFF becomes -1.
        gWorking.mouseX = int16_t(LOWORD(lp));
        gWorking.mouseY = int16_t(HIWORD(lp));
        gWorking.mouseCtrl = (wp & MK_CONTROL) != 0;
        gWorking.keyCtrl = GetKeyState(VK_CONTROL) < 0;
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &r, red);
        DeleteObject(red);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

INT_PTR CALLBACK NestedProc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        if (LOWORD(wp) == IDOK)
            gWorking.nested = 1;
        EndDialog(dialog, LOWORD(wp));
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

void StoreAtOk(HWND dialog)
{
    char text[32] = {};
    GetDlgItemTextA(dialog, kTestValueEdit, text, sizeof text);
    gWorking.value = std::atoi(text);
    gWorking.checked = IsDlgButtonChecked(dialog, kTestCheck) == BST_CHECKED;
    // An existing handle is resized so that the clip keeps it. A resize may move the block, so the
    // handle is dereferenced only afterwards.
    if (gClip->hParams != nullptr)
        SetMemHandleSize(gClip->hParams, sizeof gWorking);
    else
        gClip->hParams = NewMemHandle(sizeof gWorking);
    if (gClip->hParams != nullptr && GetMemHandleSize(gClip->hParams) == int32_t(sizeof gWorking))
        std::memcpy(*gClip->hParams, &gWorking, sizeof gWorking);
}

INT_PTR CALLBACK SettingsProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        gClip = *reinterpret_cast<ClipHandle>(lp);
        // Zeroed before the copy below, so a stored record shorter than the struct leaves its
        // missing fields at 0; a longer one is cut to the struct's size.
        std::memset(&gWorking, 0, sizeof gWorking);
        gWorking.version = 1;
        if (gClip->hParams != nullptr) {
            const int32_t n = GetMemHandleSize(gClip->hParams);
            std::memcpy(&gWorking, *gClip->hParams, size_t(n < int32_t(sizeof gWorking) ? n : sizeof gWorking));
        }
        // Set after the copy, which would overwrite it with the stored flag.
        gWorking.ownedByHost = GetWindow(dialog, GW_OWNER) == GetHostMainWindow();
        SetDlgItemInt(dialog, kTestValueEdit, UINT(gWorking.value), TRUE);
        CheckDlgButton(dialog, kTestCheck, gWorking.checked ? BST_CHECKED : BST_UNCHECKED);
        // Ranges come before positions because a control limits a position to its current range.
        SetScrollRange(GetDlgItem(dialog, kTestScroll), SB_CTL, 0, 100, FALSE);
        SetScrollPos(GetDlgItem(dialog, kTestScroll), SB_CTL, gWorking.scroll, TRUE);
        SendDlgItemMessageA(dialog, kTestTrack, TBM_SETRANGE, TRUE, MAKELPARAM(-10, 10));
        SendDlgItemMessageA(dialog, kTestTrack, TBM_SETPOS, TRUE, gWorking.track);
        return TRUE;
    }
    case WM_HSCROLL: {
        HWND control = reinterpret_cast<HWND>(lp);
        if (control == GetDlgItem(dialog, kTestTrack)) {
            // A trackbar has already moved itself when it notifies, so its position is just read;
            // a plain scroll bar does not move, and the branch below must do it.
            gWorking.track = int32_t(SendMessageA(control, TBM_GETPOS, 0, 0));
        } else if (control == GetDlgItem(dialog, kTestScroll)) {
            int pos = GetScrollPos(control, SB_CTL);
            switch (LOWORD(wp)) {
            case SB_LINERIGHT: pos += 1; break;
            case SB_LINELEFT: pos -= 1; break;
            case SB_THUMBPOSITION: pos = int16_t(HIWORD(wp)); break;
            default: break;
            }
            SetScrollPos(control, SB_CTL, pos, TRUE);
            // Read back because the control keeps the position within 0 to 100: a step right at
            // 100 stores 100, not 101.
            gWorking.scroll = GetScrollPos(control, SB_CTL);
        }
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            StoreAtOk(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case kTestCommand:
            gWorking.command = 1;
            return TRUE;
        case kTestSlowCommand:
            Sleep(1500);
            return TRUE;
        case kTestNestedButton:
            // Returns only once the nested dialog closes, so this handler is still running while
            // later steps work on that dialog.
            DialogBoxParamA(gInstance, MAKEINTRESOURCEA(200), dialog, NestedProc, 0);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        gInstance = instance;
        // Registers the trackbar class; a dialog template that names an unregistered class cannot
        // be created.
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PadProc;
        wc.hInstance = instance;
        wc.lpszClassName = "SettingsTestPad";
        RegisterClassA(&wc);
    } else if (reason == DLL_PROCESS_DETACH) {
        // Windows does not drop a DLL's classes at unload; left registered, this one would keep
        // pointing to a PadProc that is gone.
        UnregisterClassA("SettingsTestPad", gInstance);
    }
    return TRUE;
}

extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    HostClipRecord* record = *clip;
    if (selector == 1) {
        // The size is checked before the value is read, so a very short record goes on to the
        // dialog.
        if (record->hParams != nullptr && GetMemHandleSize(record->hParams) >= 8 &&
            reinterpret_cast<const SettingsTestRecord*>(*record->hParams)->value == kTestNoDialogValue)
            return 1;
        const INT_PTR result = DialogBoxParamA(gInstance, MAKEINTRESOURCEA(100), GetLastActivePopup(GetHostMainWindow()),
                                               SettingsProc, reinterpret_cast<LPARAM>(clip));
        // DialogBoxParamA's failure results, 0 and -1, also end up as 1, the same as Cancel.
        return result == IDOK ? 0 : 1;
    }
    if (selector != 0)
        return 0;
    if (record->hParams == nullptr)
        return 1;
    const SettingsTestRecord* stored = reinterpret_cast<const SettingsTestRecord*>(*record->hParams);
    PixelMap dst = ViewOf(record->pmDest);
    // A stored 255 fills the frame with 0xFF0000FF, opaque blue.
    for (int32_t y = 0; y < dst.height; ++y) {
        for (int32_t x = 0; x < dst.width; ++x)
            dst.Row(y)[x] = 0xFF000000u | uint32_t(stored->value);
    }
    return 0;
}
