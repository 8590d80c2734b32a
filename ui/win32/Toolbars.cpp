/*
 * Builds the dialogs' tool strips as common-control toolbars and keeps their buttons in step with
 * the monitor state. Each creation function fills button descriptions, has CreateStrip make the
 * toolbar, then measures a neighbouring control and places the strip beside it. Later changes
 * address a strip by its dialog and control id, so no window handle is stored here.
 */
#include "ui/win32/Toolbars.h"

#include <vector>

#include "host/win32/PluginEntry.h"
#include "ui/MonitorGeometry.h"
#include "ui/win32/ControlHelpers.h"

namespace {

HWND CreateStrip(HWND dialog, int32_t id, int32_t n, const ToolButton* buttons, int32_t bitmapId)
{
    // Toolbar records are built from zeroed structures, so fields not set below stay 0.
    std::vector<TBBUTTON> records(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        TBBUTTON& b = records[size_t(i)];
        b = TBBUTTON{};
        b.iBitmap = buttons[i].image;
        b.idCommand = buttons[i].command;
        b.fsState = TBSTATE_ENABLED | (buttons[i].checked ? TBSTATE_CHECKED : 0);
        // Pressing a check-group button releases the others of its group, while a plain check
        // button toggles by itself.
        b.fsStyle = buttons[i].group ? TBSTYLE_CHECKGROUP : TBSTYLE_CHECK;
        b.iString = -1;
    }
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TBSTYLE_WRAPABLE | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                        CCS_NORESIZE;
    // n serves as both the image count and the button count, so the bitmap needs one 14 x 14 cell
    // per button. The record size tells the control which TBBUTTON layout it receives.
    return CreateToolbarEx(dialog, style, UINT(id), n, ghInstance, UINT_PTR(bitmapId), records.data(), n, 0, 0, 14,
                           14, sizeof(TBBUTTON));
}

// A null strip, from a failed creation, is skipped. CCS_NORESIZE in the strip's style stops the
// toolbar from replacing this rectangle with a size of its own.
void PlaceStrip(HWND strip, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (strip != nullptr)
        SetWindowPos(strip, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void CheckToolButton(HWND dialog, int32_t strip, int32_t command, bool on)
{
    if (command != 0)
        SendDlgItemMessageA(dialog, strip, TB_CHECKBUTTON, WPARAM(command), MAKELPARAM(on ? 1 : 0, 0));
}

void EnableToolButton(HWND dialog, int32_t strip, int32_t command, bool on)
{
    SendDlgItemMessageA(dialog, strip, TB_ENABLEBUTTON, WPARAM(command), MAKELPARAM(on ? 1 : 0, 0));
}

HWND CreateToolsToolbar(HWND dialog, int32_t n, const ToolButton* buttons, int32_t bitmapId)
{
    HWND strip = CreateStrip(dialog, 200, n, buttons, bitmapId);
    EnableToolButton(dialog, 200, 8, false);
    RECT monitor;
    GetItemClientRect(dialog, 3, &monitor);
    // Each row takes 22 pixels: five buttons give a height of 110, while seven or more stop at
    // 154.
    PlaceStrip(strip, monitor.left + 169, monitor.top, 21, (n < 7 ? n : 7) * 22);
    return strip;
}

HWND CreateWaveformToolbar(HWND dialog, int32_t wfmStatic, const int32_t commands[3])
{
    const ToolButton buttons[3] = {{0, commands[0], false, false}, {1, commands[1], false, false},
                                   {2, commands[2], false, false}};
    HWND strip = CreateStrip(dialog, 201, 3, buttons, 204);
    RECT r;
    GetItemClientRect(dialog, wfmStatic, &r);
    // Three rows of 22 pixels make the height of 66.
    PlaceStrip(strip, r.right + 4, r.top, 21, 66);
    return strip;
}

HWND CreateVectorscopeToolbar(HWND dialog, int32_t vsStatic, int32_t command)
{
    const ToolButton button = {0, command, false, false};
    HWND strip = CreateStrip(dialog, 202, 1, &button, 205);
    RECT r;
    GetItemClientRect(dialog, vsStatic, &r);
    PlaceStrip(strip, r.right + 4, r.top, 21, 22);
    return strip;
}

void SyncMonitorToolButtons(HWND dialog, const MonitorState& m, bool floating, int32_t splitTool)
{
    // While floating, zoom and hand still show their checked state but cannot be pressed. Docking
    // must therefore enable them again, which the other branch does.
    if (floating) {
        CheckToolButton(dialog, 200, 8, m.handTool);
        EnableToolButton(dialog, 200, 8, false);
        CheckToolButton(dialog, 200, 7, m.zoomTool);
        EnableToolButton(dialog, 200, 7, false);
    } else {
        // A zoomIndex of 1 leaves the hand disabled; 2 is the first value that enables it.
        EnableToolButton(dialog, 200, 8, m.zoomIndex > 1);
        CheckToolButton(dialog, 200, 8, m.handTool);
        EnableToolButton(dialog, 200, 7, true);
        CheckToolButton(dialog, 200, 7, m.zoomTool);
    }
    // A dialog without a split tool can pass 0, which CheckToolButton ignores.
    CheckToolButton(dialog, 200, splitTool, m.splitTool);
    CheckToolButton(dialog, 200, 6, floating);
}
