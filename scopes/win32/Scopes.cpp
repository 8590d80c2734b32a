#include "scopes/win32/Scopes.h"

#include <windowsx.h>

#include <initializer_list>

#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "ui/PixelWorlds.h"
#include "scopes/Vectorscope.h"
#include "scopes/Waveform.h"
#include "scopes/win32/VectorscopeGraticule.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/DialogSteps.h"
#include "ui/win32/FontsBitmaps.h"
#include "ui/win32/MessageSeam.h"
#include "ui/win32/FloatingWindow.h"
#include "ui/win32/FullDialog.h"
#include "ui/win32/ResizeTracking.h"
#include "ui/win32/Toolbars.h"

HWND ghwndWfm = nullptr;
HWND ghwndVs = nullptr;

namespace {

// The scopes' pictures. The portable renderers (scopes/Waveform.h RenderWaveform and
// scopes/Vectorscope.h RenderVectorscope) are wired here, one call each: the request takes the
// frame `source`, the scope's `world`, and from the dialog's block (gFullDialog, DialogRecord(),
// DialogPreferences()) the enable flag, the fade scale, the scale (2 docked, 1 floating), the
// statistics, the line counts, the levels and the trace options.
// The graticule's numbers: drawn with GDI into a blank top-down section of the work map's size,
// and every pixel the text lit copied into the work map in the label colour.
void PaintWaveformLabels(void*, const PixelMap& work, const WaveformLabels& labels)
{
    if (labels.count == 0 || work.Empty())
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = work.width;
    info.bmiHeader.biHeight = -work.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HFONT font = CreateScaledFont(screen, "Arial", labels.fontTenths, labels.fontTenths, kFontBold, 0);
    ReleaseDC(nullptr, screen);
    if (dc != nullptr && section != nullptr && bits != nullptr) {
        HGDIOBJ oldBitmap = SelectObject(dc, section);
        HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
        for (int32_t i = 0; i < labels.count && i < WaveformLabels::kMax; ++i) {
            char text[16];
            const int n = wsprintfA(text, "%d", labels.labels[i].value);
            TextOutA(dc, labels.labels[i].x, labels.labels[i].baseline, text, n);
        }
        GdiFlush();
        const uint32_t* lit = static_cast<const uint32_t*>(bits);
        const uint32_t colour = 0xFF000000u | labels.color;
        for (int32_t y = 0; y < work.height; ++y) {
            uint32_t* row = work.Row(y);
            for (int32_t x = 0; x < work.width; ++x)
                if ((lit[size_t(y) * size_t(work.width) + size_t(x)] & 0x00FFFFFFu) != 0)
                    row[x] = colour;
        }
        if (oldFont != nullptr)
            SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    if (font != nullptr)
        DeleteObject(font);
    if (section != nullptr)
        DeleteObject(section);
    if (dc != nullptr)
        DeleteDC(dc);
}

// Which of the dialog's maps a scope is handed, so it can be read again after a new world.
PixMapHandle SameMapAgain(PixMapHandle before, PixMapHandle oldSrc, PixMapHandle oldDst)
{
    if (before == oldDst)
        return gFullDialog->frame.pmDst;
    if (before == oldSrc)
        return gFullDialog->frame.pmSrc;
    return before;
}

void RenderWaveformWorld(uint8_t* block, PixMapHandle source, PixMapHandle world)
{
    FullDialogFields& f = *gFullDialog;
    const FullRecordView rec = DialogRecord();
    const Preferences& prefs = *DialogPreferences();
    WaveformRequest request;
    request.scale = f.wfmFloats ? 1 : 2;
    request.traceEnable = *rec.wfmEnable;
    request.fadeScale = f.wfmFadeScale;
    request.lineCount = int16_t(prefs.wfmLineCount);
    request.chromaDisplay = *rec.chromaDisplay;
    request.levels = VideoLevels{*rec.levelsWhite, *rec.levelsBlack, *rec.levelsBlackIre};
    request.colorTrace = prefs.wfmColorTrace;
    request.peakIndicators = *rec.peakIndicators;
    SetWaveformSample(request, *rec.stats, *rec.sampleEnable);

    // The picture is built in a temporary world; a new world re-issues every map, so the scope's
    // and the frame's maps are read again after it exists.
    int32_t workWidth = 0, workHeight = 0;
    WaveformWorkSize(ViewOf(world), request.scale, &workWidth, &workHeight);
    const PixMapHandle oldSrc = f.frame.pmSrc, oldDst = f.frame.pmDst;
    int16_t temp = 0;
    const Rect32 bounds = {0, 0, workWidth, workHeight};
    if (HostWorldServices().newWorld(&temp, bounds) != 0 || temp == 0) {
        ShowMessageBox(nullptr, "NewPWorld failed for pwWFM", "Debug", MB_OK);
        RefreshPixelWorldAddresses(HostWorldServices());
        return;
    }
    RefreshPixelWorldAddresses(HostWorldServices());
    const PixelMap work = ViewOf(GetPWorldPixMap(temp));
    source = SameMapAgain(source, oldSrc, oldDst);
    RenderWaveform(ViewOf(source), ViewOf(f.frame.pmWfm), work, request, PaintWaveformLabels, nullptr);
    DisposePWorld(temp);
}
void RenderVectorscopeWorld(uint8_t* block, PixMapHandle source, PixMapHandle world)
{
    FullDialogFields& f = *gFullDialog;
    const FullRecordView rec = DialogRecord();
    const Preferences& prefs = *DialogPreferences();
    const PixelMap scope = ViewOf(world);
    if (scope.Empty())
        return;
    VectorscopeRequest request;
    request.traceEnable = *rec.vsEnable != 0;
    request.fadeScale = f.vsFadeScale;
    request.statistics = rec.stats;
    request.sampleEnable = *rec.sampleEnable != 0;
    request.calibration = prefs.vsCalibration;
    request.lineCount = int16_t(prefs.vsLineCount);
    request.levels = VideoLevels{*rec.levelsWhite, *rec.levelsBlack, *rec.levelsBlackIre};
    request.colorTrace = prefs.vsColorTrace != 0;
    request.overlay = gFullForm->vsOverlay;
    request.overlayContext = block;
    // The window system's part of the graticule, at the world's size, in a block of the host's.
    const int32_t bytes = scope.width * scope.height * 4;
    void* block32 = AllocMemPtr(bytes);
    if (block32 != nullptr) {
        PixelMap graticule;
        graticule.width = scope.width;
        graticule.height = scope.height;
        graticule.rowBytes = scope.width * 4;
        graticule.pixels = static_cast<uint8_t*>(block32);
        HWND dialog = reinterpret_cast<HWND>(f.frame.hwndDialog);
        HDC dc = GetDC(dialog);
        PaintVectorscopeGraticule(dc, ghInstance, request.calibration, graticule);
        ReleaseDC(dialog, dc);
        request.graticule = graticule;
    }
    RenderVectorscope(ViewOf(source), scope, request);
    if (block32 != nullptr)
        DisposeMemPtr(block32);
}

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
    GetItemClientRect(DialogWindow(), gFullForm->ids.*side.dockedStatic, &r);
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
        if (gFullForm->ids.*side.dockedStatic == 0)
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
    if (rerender) {
        side.render(block, source, world);
        // The render's temporary world re-issued every map: show the scope's current one.
        RefreshPixelWorldAddresses(HostWorldServices());
        world = f.frame.*side.map;
    }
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
        *(DialogRecord().*side.rect) = ClientRectOnScreen(window);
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
