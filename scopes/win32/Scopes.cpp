#include "scopes/win32/Scopes.h"

#include <windowsx.h>

#include <initializer_list>

#include "host/win32/PremInfo.h"
#include "ui/PixelWorlds.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/FloatingWindow.h"
#include "ui/win32/FullDialog.h"
#include "ui/win32/ResizeTracking.h"
#include "ui/win32/Toolbars.h"

HWND ghwndWfm = nullptr;
HWND ghwndVs = nullptr;
int32_t gHeldPeakMin = 0x8000;
int32_t gHeldPeakMax = 0;

namespace {

void FillBlack(PixMapHandle world)
{
    const PixelMap view = ViewOf(world);
    if (view.Empty())
        return;
    for (int32_t y = 0; y < view.height; ++y) {
        uint32_t* row = view.Row(y);
        for (int32_t x = 0; x < view.width; ++x)
            row[x] = 0xFF000000u;
    }
}

// The scopes' pictures. The portable renderers (scopes/Waveform.h RenderWaveform and
// scopes/Vectorscope.h RenderVectorscope) are wired here, one call each: the request takes the
// frame `source`, the scope's `world`, and from the dialog's block (gFullDialog, DialogRecord(),
// DialogPreferences()) the enable flag, the fade scale, the scale (2 docked, 1 floating), the
// statistics, the line counts, the levels and the trace options. Until then a scope is black.
void RenderWaveformWorld(uint8_t* block, PixMapHandle source, PixMapHandle world) { FillBlack(world); }
void RenderVectorscopeWorld(uint8_t* block, PixMapHandle source, PixMapHandle world) { FillBlack(world); }

// What tells the two scopes apart.
struct ScopeSide {
    HWND* window;
    int16_t DialogWorlds::*world;
    PixMapHandle DialogFrame::*map;
    uint8_t FullDialogFields::*floats;
    Rect32* FullRecordView::*rect;
    int32_t FullCommandIds::*dockedStatic;
    int32_t floatMode;
    const char* className;
    const char* caption;
    const char* failure;
    void (*render)(uint8_t* block, PixMapHandle source, PixMapHandle world);
    bool resizeNeedsBothAbove20;   // the waveform ignores WM_SIZE at 20 pixels or less; the vectorscope does not
};

const ScopeSide kWaveform = {&ghwndWfm, &DialogWorlds::pwWFM, &DialogFrame::pmWfm, &FullDialogFields::wfmFloats,
                             &FullRecordView::wfmRect, &FullCommandIds::wfmStatic, 3, "OVWFM", "Waveform Monitor",
                             "NewPWorld failed for pwWFM realloc", RenderWaveformWorld, true};
const ScopeSide kVectorscope = {&ghwndVs, &DialogWorlds::pwVS, &DialogFrame::pmVs, &FullDialogFields::vsFloats,
                                &FullRecordView::vsRect, &FullCommandIds::vsStatic, 4, "OVVS", "Vectorscope",
                                "NewPWorld failed for pwVS realloc", RenderVectorscopeWorld, false};

HWND DialogWindow() { return reinterpret_cast<HWND>(gFullDialog->frame.hwndDialog); }

// The frame a scope shows when it renders on its own (its window's paint, docking).
PixMapHandle ScopeFrame() { return gFullDialog->frame.pmDst; }

RECT DockedRect(const ScopeSide& side)
{
    RECT r;
    GetItemClientRect(DialogWindow(), gFullSpec->ids.*side.dockedStatic, &r);
    InflateRect(&r, -2, -2);
    return r;
}

// Renders or re-shows the scope in `window` (the floating window, or null for the docked place).
void ShowScope(const ScopeSide& side, HWND floating, uint8_t* block, PixMapHandle source, uint8_t rerender)
{
    FullDialogFields& f = *gFullDialog;
    HWND window;
    RECT rect;
    if (f.*side.floats) {
        if (floating == nullptr)
            return;
        window = floating;
        GetClientRect(window, &rect);
    } else {
        if (gFullSpec->ids.*side.dockedStatic == 0)
            return;
        window = DialogWindow();
        rect = DockedRect(side);
    }
    RefreshPixelWorldAddresses(HostWorldServices());
    PixMapHandle world = f.frame.*side.map;
    if (gDialogWorlds.*side.world == 0 || ViewOf(world).Empty()) {
        // No world (the host could not make it): the scope's place is black.
        HDC dc = GetDC(window);
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(window, dc);
        return;
    }
    if (rerender)
        side.render(block, source, world);
    ShowScopeWorld(world, window, &rect, 0);
}

void Update(const ScopeSide& side, uint8_t* block, PixMapHandle source, uint8_t rerender)
{
    if (gFullDialog != nullptr)
        ShowScope(side, *side.window, block, source, rerender);
}

void Float(const ScopeSide& side)
{
    FullDialogFields& f = *gFullDialog;
    const Rect32 r = *(DialogRecord().*side.rect);
    HWND window = CreateFloatingWindow(side.className, side.caption, r, DialogWindow());
    if (window == nullptr) {
        // Without its window the scope stays docked, and the state and the tool strip say so.
        f.*side.floats = 0;
        SyncToolbarButtons();
        Update(side, gDialogState, ScopeFrame(), 1);
        return;
    }
    *side.window = window;
    // The window's WM_SIZE has snapped the client area to a standard size already.
    RECT c;
    GetClientRect(window, &c);
    RemakeDialogWorld(&(gDialogWorlds.*side.world), &(f.frame.*side.map), Rect32{0, 0, c.right, c.bottom},
                      side.failure);
    ShowWindow(window, SW_SHOWNORMAL);
    const RECT docked = DockedRect(side);
    InvalidateRect(DialogWindow(), &docked, FALSE);
}

void Dock(const ScopeSide& side)
{
    FullDialogFields& f = *gFullDialog;
    HWND window = *side.window;
    if (window != nullptr) {
        *(DialogRecord().*side.rect) = FloatingClientRect(window);
        *side.window = nullptr;
        DestroyWindow(window);
    }
    RemakeDialogWorld(&(gDialogWorlds.*side.world), &(f.frame.*side.map), Rect32{0, 0, 160, 120}, side.failure);
    Update(side, gDialogState, ScopeFrame(), 1);
}

int32_t SetFloating(const ScopeSide& side, int32_t mode)
{
    if (gFullDialog == nullptr)
        return 0;
    if (mode == side.floatMode)
        Float(side);
    else
        Dock(side);
    gLastCursor = nullptr;
    return 0;
}

void Resize(const ScopeSide& side, HWND window, const RECT* client)
{
    if (gFullDialog == nullptr || !(gFullDialog->*side.floats) || window == nullptr || client == nullptr)
        return;
    FullDialogFields& f = *gFullDialog;
    Rect32 r = {0, 0, client->right - client->left, client->bottom - client->top};
    SnapToStandardSize(&r);
    SetFloatingClientSize(window, r.right, r.bottom);
    // Inside CreateWindowEx the window is not the scope's yet: the float step makes the world.
    if (*side.window == window)
        RemakeDialogWorld(&(gDialogWorlds.*side.world), &(f.frame.*side.map), r, side.failure);
    f.frame.srcValid = 0;
}

LRESULT ScopeWindowProc(const ScopeSide& side, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY && *side.window == window)
        *side.window = nullptr;  // the window went with its owner
    // From the dialog's WM_DESTROY on there is no dialog to serve.
    if (gFullDialog == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_NCLBUTTONDOWN:
        TrackScopeResize(window, 0, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), int32_t(wParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        ShowScope(side, window, gDialogState, ScopeFrame(), 1);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_SIZE: {
        const int32_t width = LOWORD(lParam), height = HIWORD(lParam);
        if (!side.resizeNeedsBothAbove20 || (width > 20 && height > 20)) {
            const RECT r = {0, 0, width, height};
            Resize(side, window, &r);
        }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

void UpdateWaveform(uint8_t* block, PixMapHandle source, uint8_t rerender) { Update(kWaveform, block, source, rerender); }

void UpdateVectorscope(uint8_t* block, PixMapHandle source, uint8_t rerender)
{
    Update(kVectorscope, block, source, rerender);
}

void ShowScopeWorld(PixMapHandle world, HWND window, const RECT* destination, uint8_t)
{
    if (ViewOf(world).Empty() || window == nullptr || destination == nullptr)
        return;
    const Rect32& b = (*world)->bounds;
    const RECT source = {b.left, b.top, b.right, b.bottom};
    HDC dc = GetDC(window);
    DrawPixMap(world, dc, &source, destination);
    ReleaseDC(window, dc);
}

void ResetHeldPeaks()
{
    gHeldPeakMin = 0x8000;
    gHeldPeakMax = 0;
}

int32_t SetWaveformFloating(int32_t mode, int32_t) { return SetFloating(kWaveform, mode); }
int32_t SetVectorscopeFloating(int32_t mode, int32_t) { return SetFloating(kVectorscope, mode); }

void ResizeFloatingWaveform(HWND window, const RECT* client) { Resize(kWaveform, window, client); }
void ResizeFloatingVectorscope(HWND window, const RECT* client) { Resize(kVectorscope, window, client); }

LRESULT CALLBACK WaveformWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ScopeWindowProc(kWaveform, window, message, wParam, lParam);
}

LRESULT CALLBACK VectorscopeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ScopeWindowProc(kVectorscope, window, message, wParam, lParam);
}

void LayoutDockedScopes(HWND dialog, int32_t wfmStatic, int32_t vsStatic)
{
    for (int32_t id : {wfmStatic, vsStatic}) {
        RECT r;
        GetItemClientRect(dialog, id, &r);
        SetWindowPos(GetDlgItem(dialog, id), nullptr, r.left, r.top, 164, 124, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
