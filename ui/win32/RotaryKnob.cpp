#include "ui/win32/RotaryKnob.h"

#include <commctrl.h>

#include <cstdint>

#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "ui/KnobAngle.h"
#include "ui/win32/ControlIds.h"
#include "ui/win32/FontsBitmaps.h"

const char kRotaryKnobClass[] = "RotaryKnob";

namespace {

// Each knob keeps two 4-byte host blocks in window properties: its position (whole degrees of
// needle rotation, clockwise, unbounded) and the mouse direction at the last drag step (0..359).
const char kPositionProperty[] = "position";
const char kOldAngleProperty[] = "oldAngle";

int32_t* PropertyValue(HWND window, const char* name)
{
    MemHandle h = static_cast<MemHandle>(GetPropA(window, name));
    return h != nullptr && *h != nullptr ? reinterpret_cast<int32_t*>(*h) : nullptr;
}

void ReleaseProperty(HWND window, const char* name)
{
    MemHandle h = static_cast<MemHandle>(RemovePropA(window, name));
    if (h != nullptr)
        DisposeMemHandle(h);
}

bool CreateProperty(HWND window, const char* name)
{
    MemHandle h = NewMemHandleClear(4);
    if (h == nullptr)
        return false;
    if (!SetPropA(window, name, h)) {
        DisposeMemHandle(h);
        return false;
    }
    return true;
}

LRESULT OnCreate(HWND window)
{
    if (CreateProperty(window, kPositionProperty) && CreateProperty(window, kOldAngleProperty))
        return 0;
    // Without both blocks the knob cannot work: release what was made and fail the creation.
    ReleaseProperty(window, kPositionProperty);
    ReleaseProperty(window, kOldAngleProperty);
    return -1;
}

void OnPaint(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    // The knob is repainted without erasing; the background goes first so that the previous
    // needle does not show through the picture's transparent pixels or beside it.
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    HBITMAP knob = LoadBitmapA(ghInstance, MAKEINTRESOURCEA(TW_IDB_KNOB));
    if (knob != nullptr) {
        DrawTransparentBitmap(dc, knob, 0, 0, RGB(0, 255, 0));
        DeleteObject(knob);
    }
    const int32_t* position = PropertyValue(window, kPositionProperty);
    if (position != nullptr) {
        const int32_t cx = client.left + (client.right - client.left) / 2;
        const int32_t cy = client.top + (client.bottom - client.top) / 2;
        const KnobPoint end = KnobNeedleEnd(*position, cx, cy);
        HGDIOBJ previous = SelectObject(dc, GetStockObject(WHITE_PEN));
        MoveToEx(dc, cx, cy, nullptr);
        LineTo(dc, end.x, end.y);
        SelectObject(dc, previous);
    }
    EndPaint(window, &ps);
}

void Redraw(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

void OnButtonDown(HWND window)
{
    int32_t* position = PropertyValue(window, kPositionProperty);
    int32_t* oldAngle = PropertyValue(window, kOldAngleProperty);
    if (position == nullptr || oldAngle == nullptr)
        return;
    *oldAngle = KnobNeedleDirection(*position);
    SetCapture(window);
}

void OnDragStep(HWND window, WPARAM keys, LPARAM point)
{
    // Steps come only while the knob holds the capture: a drag whose capture was taken away
    // (another window, a system dialog) has ended, even if the button is still down.
    if ((keys & MK_LBUTTON) == 0 || GetCapture() != window)
        return;
    int32_t* position = PropertyValue(window, kPositionProperty);
    int32_t* oldAngle = PropertyValue(window, kOldAngleProperty);
    if (position == nullptr || oldAngle == nullptr)
        return;
    RECT client;
    GetClientRect(window, &client);
    const int32_t x = int16_t(LOWORD(point)) - (client.right - client.left) / 2;
    const int32_t u = (client.bottom - client.top) / 2 - int16_t(HIWORD(point));
    if (!KnobDragStep(position, oldAngle, KnobMouseDirection(x, u)))
        return;
    const int32_t newPosition = *position;
    Redraw(window);
    SendMessageA(GetParent(window), WM_COMMAND, WPARAM(GetDlgCtrlID(window)), LPARAM(newPosition));
}

}  // namespace

void RegisterKnobClass(HINSTANCE instance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = RotaryKnobProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kRotaryKnobClass;
    RegisterClassExA(&wc);
}

LRESULT CALLBACK RotaryKnobProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(window);
    case WM_DESTROY:
        ReleaseProperty(window, kPositionProperty);
        ReleaseProperty(window, kOldAngleProperty);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(window);
        return 0;
    case WM_MOUSEMOVE:
        OnDragStep(window, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case TBM_SETPOS: {
        int32_t* position = PropertyValue(window, kPositionProperty);
        if (position != nullptr)
            *position = int32_t(lParam);
        Redraw(window);
        return 0;
    }
    case TBM_GETPOS: {
        const int32_t* position = PropertyValue(window, kPositionProperty);
        return position != nullptr ? *position : 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
