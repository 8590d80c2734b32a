/*
 * Opens, runs and closes one settings dialog at a time, with its state in a single memory block
 * that file-level pointers lead to. WM_INITDIALOG fills the block from the clip's record and
 * builds the picture worlds, masks and timer on top of it, so that message has to come first.
 * Later messages go to handlers that edit the working record, mark frames stale and raise a
 * changed flag, and ChangeTail then asks for a repaint. OK copies the working record back to the
 * clip, Cancel drops it, and WM_DESTROY releases what was built.
 */
#include "ui/win32/FullDialog.h"

#include <commctrl.h>

#include <cstring>
#include <initializer_list>

#include <new>

#include "host/win32/ClipScrollbar.h"
#include "host/win32/MaskBitmap.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "scopes/win32/Scopes.h"
#include "ui/FloatingWorlds.h"
#include "ui/PixelWorlds.h"
#include "ui/win32/AboutBox.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/FloatingWindow.h"
#include "ui/win32/DialogSteps.h"
#include "ui/win32/FontsBitmaps.h"
#include "ui/win32/MessageSeam.h"
#include "ui/win32/Monitor.h"
#include "ui/win32/PreferencesSheet.h"
#include "ui/win32/Toolbars.h"

uint8_t* gDialogState = nullptr;
FullDialogFields* gFullDialog = nullptr;
// OnDestroy clears the two pointers above but leaves this one at the last form, so test
// gFullDialog to learn whether a dialog is open.
const FullDialogForm* gFullForm = nullptr;

namespace {

MemHandle ghDialogState = nullptr;
// Loaded from resources 2000 to 2008 when the dialog opens; OnTimer hands the whole array to the
// monitor.
HCURSOR gToolCursors[9] = {};

constexpr UINT_PTR kTimerId = 1;
// Nominally 20 ticks a second; Windows merges timer messages and delivers them after other input,
// so nothing may count on exact timing.
constexpr UINT kTimerMs = 50;

// Worked out afresh from the form at each use, so recordSize and extraSize must stay the same
// while a dialog is open.
DialogBlockLayout BlockLayout(const FullDialogForm& form)
{
    return LayoutDialogBlock(form.recordSize, int32_t(sizeof(FullDialogFields)), form.extraSize);
}

// Overwrites all four outputs without freeing them, so FreeMaskPair has to run first. The two host
// buffers have the frame's size, while the device bitmap has the size of the picture on screen.
void MakeMaskPair(HWND window, BitmapBuffer** dst, BitmapBuffer** src, HDC* hdc, HBITMAP* saved, const Rect32& frame,
                  int32_t width, int32_t height)
{
    const RECT r = {frame.left, frame.top, frame.right, frame.bottom};
    NewHostBitmapBuffer(dst, 1, r);
    NewHostBitmapBuffer(src, 1, r);
    HDC windowDc = GetDC(window);
    *hdc = CreateCompatibleDC(windowDc);
    // One plane of one bit per pixel. A new memory DC starts with its own 1 x 1 bitmap, which
    // SelectObject returns and *saved keeps for the clean-up.
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    *saved = *hdc != nullptr && mask != nullptr ? static_cast<HBITMAP>(SelectObject(*hdc, mask)) : nullptr;
    // A null *saved means the mask never got into the DC. FreeMaskPair finds the bitmap only
    // through the DC, so it would leak if it were not deleted here.
    if (*saved == nullptr && mask != nullptr)
        DeleteObject(mask);
    ReleaseDC(window, windowDc);
}

// The bitmaps that the two mask DCs were created with; the dialog's fields have room for the DCs
// alone.
HBITMAP gSavedZebraBitmap = nullptr;
HBITMAP gSavedGamutBitmap = nullptr;

// Copes with a pair that was never made or only partly made, and nulls each pointer so that a
// second call does nothing.
void FreeMaskPair(BitmapBuffer** dst, BitmapBuffer** src, HDC* hdc, HBITMAP* saved)
{
    if (*dst != nullptr)
        DisposeMemPtr(*dst);
    if (*src != nullptr)
        DisposeMemPtr(*src);
    *dst = *src = nullptr;
    if (*hdc != nullptr) {
        if (*saved != nullptr) {
            // GDI does not delete a bitmap that is selected into a DC. Putting the original back
            // releases the mask and returns its handle in one step.
            HGDIOBJ mask = SelectObject(*hdc, *saved);
            DeleteObject(mask);
        }
        DeleteDC(*hdc);
    }
    *hdc = nullptr;
    *saved = nullptr;
}

// Hands back two objects, the brush and its bitmap, and the caller deletes both. A one-bit pattern
// brush is painted in the text and background colours of the DC it is used on.
HBRUSH MakeHatchBrush(HBITMAP* bitmap)
{
    // CreateBitmap expects rows padded to 16 bits, so each row of 8 pixels takes a whole WORD with
    // its used byte stored first.
    static const WORD kRows[8] = {0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD, 0xBB};
    *bitmap = CreateBitmap(8, 8, 1, 1, kRows);
    HBRUSH brush = *bitmap != nullptr ? CreatePatternBrush(*bitmap) : nullptr;
    return brush;
}

// Fills the docked place of a scope that is floating. The inset of 2 pixels a side keeps the edge
// clear: a 164 x 124 static gets a 160 x 120 hatch.
void HatchStatic(HWND dialog, int32_t id, HBRUSH hatch, HDC dc)
{
    RECT r;
    GetItemClientRect(dialog, id, &r);
    InflateRect(&r, -2, -2);
    FillRect(dc, &r, hatch);
}

// Copies the Preferences' levels into the record, and the default rectangles into each of the
// record's rectangles that `unusable` rejects.
void TakePreferences(const FullRecordView& rec, const Preferences& prefs, bool (*unusable)(const Rect32&))
{
    *rec.levelsWhite = prefs.levelsWhite;
    *rec.levelsBlack = prefs.levelsBlack;
    *rec.levelsBlackIre = prefs.levelsBlackIre;
    // The levels above are replaced on every call, a rectangle only when the test rejects it.
    // Opening passes RectUnusable and the Preferences command RectLeftUnset.
    if (unusable(*rec.previewRect))
        *rec.previewRect = prefs.previewRect;
    if (unusable(*rec.wfmRect))
        *rec.wfmRect = prefs.wfmRect;
    if (unusable(*rec.vsRect))
        *rec.vsRect = prefs.vsRect;
}

INT_PTR OnInitDialog(const FullDialogForm& form, HWND dialog, LPARAM lParam)
{
    // 1. The block.
    const DialogBlockLayout layout = BlockLayout(form);
    gDialogState = OpenDialogBlock(dialog, layout.size, &ghDialogState);
    if (gDialogState == nullptr)
        return 1;
    // Has to be set before DialogPreferences, DialogRecord or VectorscopeSource is called, since
    // they find their data through the form.
    gFullForm = &form;
    gFullDialog = reinterpret_cast<FullDialogFields*>(gDialogState + layout.fields);
    // Constructs the fields in place inside the raw block, so they start from their defaults;
    // every later step writes into them.
    new (gFullDialog) FullDialogFields{};
    FullDialogFields& f = *gFullDialog;
    gDialogFrame = &f.frame;

    // 2-3. The clip's record, brought up to date and stamped in its handle, or the defaults.
    ClipHandle clip = reinterpret_cast<ClipHandle>(lParam);
    // Kept for later: OnOk stores the record into this handle and the frame scrollbar works on the
    // same clip.
    f.frame.hostRecord = clip;
    f.frame.hwndDialog = reinterpret_cast<WindowRef>(dialog);
    // Must precede the steps below, which read the floating switches, rectangles and control
    // values out of the working record.
    OpenClipRecord(clip, gDialogState, form.recordSize, form.version, form.hooks.upgradeParams, form.hooks.initParams);

    // 4. The project frame.
    RECT frame;
    GetProjectFrameRect(clip, &frame);
    f.frameRect = Rect32{frame.left, frame.top, frame.right, frame.bottom};

    // 5. Views and tools.
    const FullRecordView rec = form.bind(gDialogState);
    // The commands flip these copies; the record's own switches are written only in OnOk.
    f.previewFloats = *rec.previewFloating;
    f.wfmFloats = *rec.wfmFloating;
    f.vsFloats = *rec.vsFloating;
    f.monitor.zoomTool = 1;
    f.monitor.zoomIndex = 1;

    // 6-9. Cursors, preferences, levels and default rectangles.
    for (int i = 0; i < 9; ++i)
        gToolCursors[i] = LoadCursorA(ghInstance, MAKEINTRESOURCEA(2000 + i));
    Preferences& prefs = *DialogPreferences();
    LoadPreferences(&prefs);
    TakePreferences(rec, prefs, RectUnusable);

    // 10-11. Controls and the frame scrollbar.
    form.hooks.initControls(dialog);
    // Separate from initControls because the Reset command calls it again to show the defaults.
    form.hooks.setControls(gDialogState, dialog);
    SetupClipScrollbar(clip, dialog, ReadClipView(clip).clipRef);

    // 12. The picture worlds at the frame size.
    DialogWorlds& worlds = gDialogWorlds;
    // An id of 0 stands for no world, which is what OnDestroy tests before disposing.
    worlds = DialogWorlds{};
    gRefreshFilterWorlds = form.hooks.refreshFilterWorlds;
    RemakeWorld(&worlds.pwSrc, f.frameRect, "NewPWorld failed for pwSrc", &f.frame.pmSrc);
    RemakeWorld(&worlds.pwDst, f.frameRect, "NewPWorld failed for pwDst", &f.frame.pmDst);

    // 13-14. The monitor's layout and zoom.
    LayoutDockedMonitor(dialog);
    // The size is taken as differences, so a frame of (0, 0, 720, 480) gives 720 x 480.
    ResetMonitorZoom(&f.monitor, f.frameRect.right - f.frameRect.left, f.frameRect.bottom - f.frameRect.top,
                     kMonitorPictureWidth, kMonitorPictureHeight);

    // 15. The scopes' statics and worlds.
    LayoutDockedScopes(dialog, form.ids.wfmStatic, form.ids.vsStatic);
    const Rect32 scope = {0, 0, 160, 120};
    RemakeWorld(&worlds.pwWFM, scope, "NewPWorld failed for pwWFM", &f.frame.pmWfm);
    // Both scopes open at full brightness; only switching one on later starts a fade.
    f.wfmFadeScale = 0x10000;
    RemakeWorld(&worlds.pwVS, scope, "NewPWorld failed for pwVS", &f.frame.pmVs);
    f.vsFadeScale = 0x10000;

    // 16. Masks.
    RemakeMaskDevices(dialog, f.frameRect, kMonitorPictureWidth, kMonitorPictureHeight);

    // 17-19. Tool strips, the filter's own set-up, the timer.
    form.hooks.createToolbars(dialog);
    uint8_t cancel = 0;
    form.hooks.initDialogHook(dialog, &cancel);
    // Started even if the hook cancels; OnDestroy kills it on either path.
    SetTimer(dialog, kTimerId, kTimerMs, nullptr);
    // EndDialog only marks the dialog for closing, so the block stays valid until WM_DESTROY.
    // Returning here skips the first fetch and render.
    if (cancel) {
        EndDialog(dialog, IDCANCEL);
        return 0;
    }

    // 20-22. The first fetch and render before the dialog shows; floating windows; the strips.
    if (!f.previewFloats)
        PaintMonitor(dialog, false);
    else
        SetPreviewFloating(2, form.previewCaption);
    if (f.wfmFloats)
        SetWaveformFloating(3, 0);
    if (f.vsFloats)
        SetVectorscopeFloating(4, 0);
    // Comes after the floating windows are set up, so the strips show the final state.
    SyncToolbarButtons();

    // 23. One paint of the still hidden dialog.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 0;
}

// A docked scope is drawn again from the frames at hand, a floating one leaves a hatch. The hooks
// run between BeginPaint and EndPaint.
void OnPaint(const FullDialogForm& form, HWND dialog)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    HBITMAP hatchBits = nullptr;
    HBRUSH hatch = MakeHatchBrush(&hatchBits);
    RECT logo;
    GetItemClientRect(dialog, 5, &logo);
    HBITMAP logoBitmap = LoadBitmapA(ghInstance, MAKEINTRESOURCEA(128));
    if (logoBitmap != nullptr) {
        // The logo's light grey pixels are left out, so the dialog's background shows there.
        DrawTransparentBitmap(dc, logoBitmap, logo.left, logo.top, RGB(0xC0, 0xC0, 0xC0));
        DeleteObject(logoBitmap);
    }
    FullDialogFields& f = *gFullDialog;
    if (f.wfmFloats)
        HatchStatic(dialog, form.ids.wfmStatic, hatch, dc);
    else
        UpdateWaveform(gDialogState, f.frame.pmDst, 0);
    if (f.vsFloats)
        HatchStatic(dialog, form.ids.vsStatic, hatch, dc);
    else
        UpdateVectorscope(gDialogState, VectorscopeSource(), 0);
    form.hooks.paintHook(dialog);
    form.hooks.showValues(dialog, gDialogState, f.previewFloats);
    if (hatch != nullptr)
        DeleteObject(hatch);
    // A pattern brush does not own the bitmap it was made from, so deleting the brush leaves this
    // one to free.
    if (hatchBits != nullptr)
        DeleteObject(hatchBits);
    EndPaint(dialog, &ps);
}

// Brings the working copies and window places into the record, stores it, then closes. The
// rectangles must be read before EndDialog, because OnDestroy closes the floating windows.
INT_PTR OnOk(const FullDialogForm& form, HWND dialog)
{
    FullDialogFields& f = *gFullDialog;
    const FullRecordView rec = form.bind(gDialogState);
    *rec.previewFloating = f.previewFloats;
    // A docked view skips this and keeps the rectangle of its last floating place.
    if (f.previewFloats && ghwndPreview != nullptr)
        *rec.previewRect = ClientRectOnScreen(ghwndPreview);
    *rec.wfmFloating = f.wfmFloats;
    if (f.wfmFloats && ghwndWfm != nullptr)
        *rec.wfmRect = ClientRectOnScreen(ghwndWfm);
    *rec.vsFloating = f.vsFloats;
    if (f.vsFloats && ghwndVs != nullptr)
        *rec.vsRect = ClientRectOnScreen(ghwndVs);

    // The host is told OK only when the record really is in a handle of its size.
    const bool stored = StoreClipRecord(static_cast<ClipHandle>(f.frame.hostRecord), gDialogState, form.recordSize);
    EndDialog(dialog, stored ? IDOK : IDCANCEL);
    return 1;
}

// Releases in order of use: the filter's hook runs while everything still exists, then the timer
// and the floating windows stop before the worlds they draw from are disposed.
void OnDestroy(const FullDialogForm& form, HWND dialog)
{
    FullDialogFields& f = *gFullDialog;
    form.hooks.closeHook(dialog);
    KillTimer(dialog, kTimerId);
    CloseFloatingWindows();
    DialogWorlds& worlds = gDialogWorlds;
    for (int16_t* id : {&worlds.pwSrc, &worlds.pwDst, &worlds.pwWFM, &worlds.pwVS}) {
        if (*id != 0)
            DisposePWorld(*id);
        *id = 0;
    }
    gRefreshFilterWorlds = nullptr;
    // The same condition under which RemakeMaskDevices creates the pairs.
    if (form.masks) {
        FreeMaskPair(&f.gamutMaskDst, &f.gamutMaskSrc, &f.hdcGamutMask, &gSavedGamutBitmap);
        FreeMaskPair(&f.zebraMaskDst, &f.zebraMaskSrc, &f.hdcZebraMask, &gSavedZebraBitmap);
    }
    for (HCURSOR& c : gToolCursors) {
        if (c != nullptr)
            DestroyCursor(c);
        c = nullptr;
    }
    ForgetCursors();
    // The monitor, the scopes and the controls receive their WM_DESTROY after this block is gone:
    // from here on they find no open dialog.
    gDialogFrame = nullptr;
    gFullDialog = nullptr;
    gDialogState = nullptr;
    // Last, because f and the mask and world fields used above lie inside this block.
    CloseDialogBlock(&ghDialogState);
}

// Filters nothing itself: it only invalidates the preview, so several quick changes can end in one
// paint. FALSE leaves the background unerased, which avoids flicker.
void ChangeTail(const FullDialogForm& form, HWND dialog)
{
    FullDialogFields& f = *gFullDialog;
    form.hooks.changeHook(dialog);
    if (f.previewFloats && ghwndPreview != nullptr)
        InvalidateRect(ghwndPreview, nullptr, FALSE);
    else
        InvalidateRect(GetDlgItem(dialog, 3), nullptr, FALSE);
    form.hooks.showValues(dialog, gDialogState, f.previewFloats);
}

// Commands copy the button's state into the record instead of flipping the record's switch, so the
// two cannot drift apart.
bool ButtonChecked(HWND dialog, int32_t stripId, int32_t command)
{
    return SendDlgItemMessageA(dialog, stripId, TB_ISBUTTONCHECKED, WPARAM(command), 0) != 0;
}

// Clears all four tools before setting the chosen one, so no two are active together.
void ChooseTool(uint8_t MonitorState::*tool)
{
    MonitorState& m = gFullDialog->monitor;
    m.zoomTool = m.handTool = m.splitTool = m.sampleTool = 0;
    m.*tool = 1;
}

// The framework's commands; false for an id that is not one of them.
bool OnFrameworkCommand(const FullDialogForm& form, HWND dialog, int32_t id, uint8_t* changed)
{
    FullDialogFields& f = *gFullDialog;
    MonitorState& m = f.monitor;
    // An id of 0 means the control is absent. The zebra and gamut branches test for that first,
    // since their record pointers are null in a dialog without masks.
    const FullCommandIds& ids = form.ids;
    const FullRecordView rec = form.bind(gDialogState);
    if (id == 5) {
        ShowAboutBox();
    } else if (id == 6) {
        f.previewFloats = !f.previewFloats;
        m.handTool = 0;
        f.frame.dstValid = 0;
        *changed = 1;
        if (f.previewFloats) {
            // Zoom and hand go off while floating, but split and sample stay on.
            m.zoomTool = 0;
            SetPreviewFloating(2, form.previewCaption);
        } else {
            SetPreviewFloating(1, form.previewCaption);
            f.frame.srcValid = 0;
            // Zoom returns only if no other tool is active. Zoom, float, dock ends in zoom again;
            // sample, float, dock stays with sample.
            if (!m.sampleTool && !m.splitTool)
                m.zoomTool = 1;
        }
        SyncToolbarButtons();
    } else if (id == 7 || id == 8) {
        // Ignored while the preview floats.
        if (!f.previewFloats)
            ChooseTool(id == 7 ? &MonitorState::zoomTool : &MonitorState::handTool);
        form.hooks.showValues(dialog, gDialogState, f.previewFloats);
    } else if (id == ids.splitTool || id == ids.sampleTool) {
        ChooseTool(id == ids.splitTool ? &MonitorState::splitTool : &MonitorState::sampleTool);
        form.hooks.showValues(dialog, gDialogState, f.previewFloats);
    } else if (ids.zebraDisplay != 0 && id == ids.zebraDisplay) {
        *rec.zebraEnable = ButtonChecked(dialog, 200, id);
        *changed = 1;
        f.frame.dstValid = 0;
    } else if (ids.gamutDisplay != 0 && id == ids.gamutDisplay) {
        *rec.gamutWarnEnable = ButtonChecked(dialog, 200, id);
        *changed = 1;
        f.frame.dstValid = 0;
    } else if (id == ids.markSample) {
        *rec.sampleEnable = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        *changed = 1;
        f.frame.dstValid = 0;
    } else if (id == ids.wfmOn) {
        *rec.wfmEnable = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        if (*rec.wfmEnable) {
            // 0x2000 of 0x10000 is an eighth of full brightness. Nothing is drawn here; OnTimer
            // renders the steps, whereas switching off redraws at once.
            f.wfmFadeScale = 0x2000;
            f.wfmFading = 1;
        } else {
            UpdateWaveform(gDialogState, f.frame.pmDst, 1);
        }
    } else if (id == ids.vsOn) {
        *rec.vsEnable = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
        if (*rec.vsEnable) {
            f.vsFadeScale = 0x2000;
            f.vsFading = 1;
        } else {
            UpdateVectorscope(gDialogState, VectorscopeSource(), 1);
        }
    } else if (id == ids.reset) {
        // Changes the record alone, so the controls have to be set from it afterwards.
        form.hooks.setDefaults(gDialogState);
        form.hooks.setControls(gDialogState, dialog);
        *changed = 1;
        f.frame.dstValid = 0;
    } else if (id == ids.preferences) {
        ShowPreferencesSheet(gDialogState, DialogPreferences());
        // No result of the sheet is looked at, so the levels are copied and the picture is
        // filtered again however it was closed.
        TakePreferences(rec, *DialogPreferences(), RectLeftUnset);
        *changed = 1;
        f.frame.dstValid = 0;
    } else if (id == ids.floatWfm) {
        f.wfmFloats = !f.wfmFloats;
        // Moves the scope only; the filtered frame stays valid and changed stays 0.
        SetWaveformFloating(f.wfmFloats ? 3 : 1, 0);
    } else if (id == ids.floatVs) {
        f.vsFloats = !f.vsFloats;
        SetVectorscopeFloating(f.vsFloats ? 4 : 1, 0);
    } else if (id == ids.chromaDisplay) {
        *rec.chromaDisplay = !*rec.chromaDisplay;
        UpdateWaveform(gDialogState, f.frame.pmDst, 1);
    } else if (id == ids.peakIndicators) {
        *rec.peakIndicators = !*rec.peakIndicators;
        // Peaks held from before the indicators were switched off would otherwise reappear.
        if (*rec.peakIndicators)
            ResetHeldPeaks();
        UpdateWaveform(gDialogState, f.frame.pmDst, 1);
    } else {
        // Tells FullDialogProc to offer the command to the filter's own hook.
        return false;
    }
    return true;
}

// The frame scrollbar 9: a new position marks both frames stale.
void OnFrameScroll(HWND dialog, WPARAM wParam, uint8_t* changed)
{
    FullDialogFields& f = *gFullDialog;
    // A scroll message without a new position ends here and spares the fetch and render.
    if (!StepFrameScroll(dialog, static_cast<ClipHandle>(f.frame.hostRecord), wParam))
        return;
    f.frame.srcValid = 0;
    f.frame.dstValid = 0;
    *changed = 1;
}

// A row names either a fixed id or a member of FullCommandIds, looked up in the form at each
// request, so one table serves differing ids.
const struct {
    int32_t FullCommandIds::*field;  // null: a fixed id
    int32_t fixedId;
    const char* text;
} kToolTips[] = {
    {nullptr, 6, "Floating Preview"},
    {nullptr, 7, "Zoom Tool"},
    {nullptr, 8, "Hand Tool"},
    {&FullCommandIds::zebraDisplay, 0, "Levels Zebra Display"},
    {&FullCommandIds::sampleTool, 0, "Sample Tool"},
    {&FullCommandIds::gamutDisplay, 0, "Out-of-Gamut Display"},
    {&FullCommandIds::splitTool, 0, "Split Screen Tool"},
    {&FullCommandIds::floatWfm, 0, "Floating Waveform Monitor"},
    {&FullCommandIds::floatVs, 0, "Floating Vectorscope"},
    {&FullCommandIds::chromaDisplay, 0, "Chroma Display"},
    {&FullCommandIds::peakIndicators, 0, "Peak Indicators"},
};

void OnToolTip(const FullDialogForm& form, LPARAM lParam)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    // WM_NOTIFY carries structures of several kinds, so the code is checked before the cast below.
    // The casts to int avoid a signedness mismatch, as the TTN codes are negative.
    if (header == nullptr || int(header->code) != int(TTN_NEEDTEXTA))
        return;
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    const int32_t id = int32_t(header->idFrom);
    for (const auto& tip : kToolTips) {
        const int32_t tipId = tip.field != nullptr ? form.ids.*tip.field : tip.fixedId;
        // Rows for controls this plug-in lacks resolve to 0 and must not match a notification from
        // id 0.
        if (tipId != 0 && tipId == id) {
            // Cuts a text too long for the fixed buffer and still terminates it.
            lstrcpynA(info->szText, tip.text, int(sizeof info->szText));
            return;
        }
    }
}

// Keeps going while the dialog is idle. A scope is rendered here only during its fade, so a steady
// one costs no render per tick.
void OnTimer(const FullDialogForm& form, HWND dialog)
{
    FullDialogFields& f = *gFullDialog;
    UpdateMonitorCursors(dialog, gToolCursors);
    DrawZebraOverlay(gDialogState);
    if (form.timerDrawsGamut)
        DrawGamutOverlay(gDialogState);
    // The scopes' fade-in after they were switched on: one render per tick, brighter each time.
    if (StepScopeFade(&f.wfmFading, &f.wfmFadeScale))
        UpdateWaveform(gDialogState, f.frame.pmDst, 1);
    if (StepScopeFade(&f.vsFading, &f.vsFadeScale))
        UpdateVectorscope(gDialogState, VectorscopeSource(), 1);
}

}  // namespace

void RemakeMaskDevices(HWND window, const Rect32& masks, int32_t width, int32_t height)
{
    if (gFullDialog == nullptr || !gFullForm->masks)
        return;
    FullDialogFields& f = *gFullDialog;
    FreeMaskPair(&f.zebraMaskDst, &f.zebraMaskSrc, &f.hdcZebraMask, &gSavedZebraBitmap);
    MakeMaskPair(window, &f.zebraMaskDst, &f.zebraMaskSrc, &f.hdcZebraMask, &gSavedZebraBitmap, masks, width, height);
    f.zebraTick = 0;
    f.zebraBusy = 1;
    // The new buffers hold no mask yet; the preview render has to write them first.
    f.zebraMaskValid = 0;
    FreeMaskPair(&f.gamutMaskDst, &f.gamutMaskSrc, &f.hdcGamutMask, &gSavedGamutBitmap);
    MakeMaskPair(window, &f.gamutMaskDst, &f.gamutMaskSrc, &f.hdcGamutMask, &gSavedGamutBitmap, masks, width, height);
    f.gamutTick = 0;
    f.gamutMaskValid = 0;
}

// Makes no null test: call it only between the set-up of the block and WM_DESTROY.
Preferences* DialogPreferences()
{
    return reinterpret_cast<Preferences*>(gDialogState + BlockLayout(*gFullForm).preferences);
}

// Holds pointers into the block, so a view must not be kept beyond WM_DESTROY.
FullRecordView DialogRecord() { return gFullForm->bind(gDialogState); }

void* DialogExtra() { return gDialogState + BlockLayout(*gFullForm).extra; }

PixMapHandle VectorscopeSource()
{
    if (gFullDialog == nullptr)
        return nullptr;
    return gFullForm->vsShowsSource ? gFullDialog->frame.pmSrc : gFullDialog->frame.pmDst;
}

INT_PTR FullDialogProc(const FullDialogForm& form, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog(form, dialog, lParam);
    // Messages before the block exists or after it was released find no dialog.
    if (gFullDialog == nullptr || reinterpret_cast<HWND>(gFullDialog->frame.hwndDialog) != dialog)
        return 0;
    // Handlers and hooks raise this; cases that return directly skip the change tail.
    uint8_t changed = 0;
    switch (message) {
    case WM_PAINT:
        OnPaint(form, dialog);
        return 0;
    case WM_DESTROY:
        OnDestroy(form, dialog);
        return 0;
    case WM_TIMER:
        OnTimer(form, dialog);
        return 0;
    case WM_COMMAND: {
        // The notification code in the high word is not examined for the framework's ids; a
        // filter's hook gets the full wParam.
        const int32_t id = LOWORD(wParam);
        if (id == IDOK)
            return OnOk(form, dialog);
        if (id == IDCANCEL) {
            // StoreClipRecord is not called, so the edits vanish with the block.
            EndDialog(dialog, IDCANCEL);
            return 1;
        }
        if (!OnFrameworkCommand(form, dialog, id, &changed))
            form.hooks.onCommand(dialog, message, wParam, lParam, &changed);
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lParam is 0 for a window's own scroll bar; otherwise it is the control's handle.
        if (lParam != 0 && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == 9) {
            OnFrameScroll(dialog, wParam, &changed);
        } else {
            form.hooks.onSlider(dialog, message, wParam, lParam, &changed);
            // Set after the hook, so a slider message counts as a change whatever the hook
            // reported.
            changed = 1;
        }
        break;
    case WM_NOTIFY:
        OnToolTip(form, lParam);
        form.hooks.onNotify(dialog, message, wParam, lParam, &changed);
        break;
    default:
        return 0;
    }
    // A handler may run its own message loop, as a message box does, and the dialog could be gone
    // afterwards.
    if (changed && gFullDialog != nullptr)
        ChangeTail(form, dialog);
    return 0;
}
