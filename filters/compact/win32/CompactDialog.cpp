/*
 * Runs the settings dialog shared by the compact filters, with each filter's differences supplied
 * by a CompactDialogForm and its hooks. Opening allocates one block that holds the working record,
 * the dialog fields, the preferences and the filter's extra data, and the globals point into it
 * until WM_DESTROY. Messages edit the working record and raise a changed flag, and ChangeTail then
 * refreshes the monitor and value texts. OK stores the record in the clip; Cancel ends the dialog
 * without storing it.
 */
#include "filters/compact/win32/CompactDialog.h"

#include <commctrl.h>

#include <cstdarg>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <new>

#include "filters/compact/win32/CompactMonitor.h"
#include "host/win32/ClipScrollbar.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "ui/PixelWorlds.h"
#include "ui/win32/AboutBox.h"
#include "ui/win32/ControlHelpers.h"
#include "ui/win32/DialogSteps.h"
#include "ui/win32/FontsBitmaps.h"
#include "ui/win32/MessageSeam.h"
#include "ui/win32/PreferencesSheet.h"
#include "ui/win32/Toolbars.h"

// Points at the start of the block, which is also the start of the working record, so form offsets
// are added to it directly.
uint8_t* gDialogState = nullptr;
CompactDialogFields* gCompactDialog = nullptr;
const CompactDialogForm* gCompactForm = nullptr;

namespace {

// The handle that owns the block; the three pointers above are views into it or to the form and
// own nothing.
MemHandle ghDialogState = nullptr;
// 2000-2006 and 2008.
HCURSOR gToolCursors[8] = {};
const int32_t kCursorIds[8] = {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2008};

constexpr UINT_PTR kTimerId = 1;
// The timer drives the cursor updates, about twenty times a second.
constexpr UINT kTimerMs = 50;
constexpr int32_t kStatusText = 500;

// The layout depends on the form's sizes alone, so recomputing it later gives the same offsets as
// when the block was opened.
DialogBlockLayout BlockLayout(const CompactDialogForm& form)
{
    return LayoutDialogBlock(form.recordSize, int32_t(sizeof(CompactDialogFields)), form.extraSize);
}

// The record's fields sit at unaligned offsets: they are read and written byte-wise.
template <class T>
T ReadField(int32_t offset)
{
    T v;
    std::memcpy(&v, gDialogState + offset, sizeof v);
    return v;
}
template <class T>
void WriteField(int32_t offset, const T& v)
{
    std::memcpy(gDialogState + offset, &v, sizeof v);
}


// The Preferences' levels into the record, and their preview rectangle where `unusable` rejects
// the record's.
void TakePreferences(const CompactDialogForm& form, bool (*unusable)(const Rect32&))
{
    const Preferences& prefs = *CompactPreferences();
    const int32_t levels[3] = {prefs.levelsWhite, prefs.levelsBlack, prefs.levelsBlackIre};
    // The three levels are copied as one 12-byte run, so the record must keep them adjacent in the
    // order white, black, black IRE.
    std::memcpy(gDialogState + form.view.levels, levels, sizeof levels);
    if (unusable(RecordPreviewRect()))
        SetRecordPreviewRect(prefs.previewRect);
}

void CreateCompactToolbar(const CompactDialogForm& form, HWND dialog)
{
    // The command ids here must agree with OnFrameCommand and OnToolTip: 7 zoom, 8 hand, 6
    // floating preview, and the form's own id for the split tool.
    const ToolButton buttons[4] = {
        {0, form.splitToolId, false, true},
        {1, 7, true, true},
        {2, 8, false, true},
        {3, 6, false, false},
    };
    CreateToolsToolbar(dialog, 4, buttons, 202);
}

INT_PTR OnInitDialog(const CompactDialogForm& form, HWND dialog, LPARAM lParam)
{
    // 1. The block.
    const DialogBlockLayout layout = BlockLayout(form);
    gDialogState = OpenDialogBlock(dialog, layout.size, &ghDialogState);
    if (gDialogState == nullptr)
        return 1;
    // Set before anything that calls CompactPreferences or the Record accessors, because they take
    // their offsets from this form.
    gCompactForm = &form;
    gCompactDialog = reinterpret_cast<CompactDialogFields*>(gDialogState + layout.fields);
    // The fields are constructed in place inside the block, so every flag starts at its default
    // value, and they go away with the block rather than by a delete.
    new (gCompactDialog) CompactDialogFields{};
    CompactDialogFields& f = *gCompactDialog;
    gDialogFrame = &f.frame;

    // 2. The clip's record, brought up to date and stamped in its handle, or a new one.
    ClipHandle clip = reinterpret_cast<ClipHandle>(lParam);
    f.frame.hostRecord = clip;
    f.frame.hwndDialog = reinterpret_cast<WindowRef>(dialog);
    // The record must be loaded before the steps below, which read its floating flag and preview
    // rectangle and fill the controls from it.
    OpenClipRecord(clip, gDialogState, form.recordSize, form.version, form.hooks.upgradeParams, form.hooks.initParams);

    // 3-4. The project frame; views and tools.
    RECT frame;
    GetProjectFrameRect(clip, &frame);
    f.frameRect = Rect32{frame.left, frame.top, frame.right, frame.bottom};
    f.previewFloats = ReadField<uint8_t>(form.view.previewFloating) != 0;
    f.monitor.zoomTool = 1;
    f.monitor.zoomIndex = 1;

    // 5-6. Cursors, preferences, levels and the default rectangle.
    for (int i = 0; i < 8; ++i)
        gToolCursors[i] = LoadCursorA(ghInstance, MAKEINTRESOURCEA(kCursorIds[i]));
    LoadPreferences(CompactPreferences());
    // The levels are always replaced by the preferences' values, whatever the clip's record held;
    // the rectangle is replaced only if RectUnusable rejects it.
    TakePreferences(form, RectUnusable);

    // 7-8. Controls and the frame scrollbar.
    form.hooks.initControls(dialog);
    form.hooks.setControls(gDialogState, dialog);
    SetupClipScrollbar(clip, dialog, ReadClipView(clip).clipRef);

    // 9. The picture worlds at the frame size.
    gDialogWorlds = DialogWorlds{};
    gRefreshFilterWorlds = form.hooks.refreshFilterWorlds;
    RemakeWorld(&gDialogWorlds.pwSrc, f.frameRect, "NewPWorld failed for pwSrc", &f.frame.pmSrc);
    RemakeWorld(&gDialogWorlds.pwDst, f.frameRect, "NewPWorld failed for pwDst", &f.frame.pmDst);

    // 10-11. The monitor's layout and zoom.
    LayoutDockedMonitor(dialog);
    ResetMonitorZoom(&f.monitor, f.frameRect.right - f.frameRect.left, f.frameRect.bottom - f.frameRect.top,
                     kMonitorPictureWidth, kMonitorPictureHeight);

    // 12-13. The tool strip, the filter's own set-up, the timer.
    CreateCompactToolbar(form, dialog);
    uint8_t cancel = 0;
    form.hooks.initDialogHook(dialog, &cancel);
    SetTimer(dialog, kTimerId, kTimerMs, nullptr);
    // A filter's set-up can refuse the dialog. This leaves before the first render, and the
    // globals are already set, so WM_DESTROY still finds the dialog and releases the block, timer
    // and worlds.
    if (cancel) {
        EndDialog(dialog, IDCANCEL);
        return 0;
    }

    // 14-16. The first fetch and render before the dialog shows, or the floating window; the strip.
    if (!f.previewFloats)
        PaintCompactMonitor(dialog, false);
    else
        SetCompactPreviewFloating(2, form.previewCaption);
    SyncCompactToolbar();
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 0;
}

void OnPaint(const CompactDialogForm& form, HWND dialog)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    RECT logo;
    GetItemClientRect(dialog, 5, &logo);
    HBITMAP logoBitmap = LoadBitmapA(ghInstance, MAKEINTRESOURCEA(128));
    if (logoBitmap != nullptr) {
        DrawTransparentBitmap(dc, logoBitmap, logo.left, logo.top, RGB(0xC0, 0xC0, 0xC0));
        DeleteObject(logoBitmap);
    }
    form.hooks.paintHook(dialog);
    // Value texts are written again on each paint, so they follow the record without a separate
    // refresh at opening.
    form.hooks.showValues(dialog, gDialogState, gCompactDialog->previewFloats);
    EndPaint(dialog, &ps);
}

INT_PTR OnOk(const CompactDialogForm& form, HWND dialog)
{
    CompactDialogFields& f = *gCompactDialog;
    // The floating state lives in the dialog fields while the dialog is open and reaches the
    // record only here, so Cancel loses it.
    WriteField<uint8_t>(form.view.previewFloating, f.previewFloats);
    // The window's place has to be read now, because WM_DESTROY closes the floating preview.
    if (f.previewFloats && ghwndPreview != nullptr)
        SetRecordPreviewRect(ClientRectOnScreen(ghwndPreview));

    // The host is told OK only when the record really is in a handle of its size.
    const bool stored = StoreClipRecord(static_cast<ClipHandle>(f.frame.hostRecord), gDialogState, form.recordSize);
    EndDialog(dialog, stored ? IDOK : IDCANCEL);
    return 1;
}

void OnDestroy(const CompactDialogForm& form, HWND dialog)
{
    // The filter's hook runs first, while the record, the worlds and the dialog fields can still
    // be reached.
    form.hooks.closeHook(dialog);
    KillTimer(dialog, kTimerId);
    ForgetCompactCursors(dialog);
    CloseCompactPreview();
    for (int16_t* id : {&gDialogWorlds.pwSrc, &gDialogWorlds.pwDst}) {
        // An id of 0 means no world. Clearing each id after disposal keeps it from being released
        // twice.
        if (*id != 0)
            DisposePWorld(*id);
        *id = 0;
    }
    gRefreshFilterWorlds = nullptr;
    for (HCURSOR& c : gToolCursors) {
        if (c != nullptr)
            DestroyCursor(c);
        c = nullptr;
    }
    // The monitor and the controls receive their WM_DESTROY after this block is gone: from here on
    // they find no open dialog.
    gDialogFrame = nullptr;
    gCompactDialog = nullptr;
    gDialogState = nullptr;
    // Last, because gDialogFrame, gCompactDialog and gDialogState all point into this block.
    CloseDialogBlock(&ghDialogState);
}

void ChangeTail(const CompactDialogForm& form, HWND dialog)
{
    CompactDialogFields& f = *gCompactDialog;
    form.hooks.changeHook(dialog);
    // Just one monitor is repainted: the floating window when it is in use and exists, otherwise
    // item 3 of the dialog.
    if (f.previewFloats && ghwndPreview != nullptr)
        InvalidateRect(ghwndPreview, nullptr, FALSE);
    else
        InvalidateRect(GetDlgItem(dialog, 3), nullptr, FALSE);
    form.hooks.showValues(dialog, gDialogState, f.previewFloats);
}

// One tool of the group: the zoom (7), hand (8) or split-screen tool.
void ChooseTool(int32_t command, int32_t splitToolId)
{
    // Each flag is a comparison with the same command, so choosing 8 turns the hand on and the
    // zoom and split tools off in one step.
    MonitorState& m = gCompactDialog->monitor;
    m.zoomTool = command == 7;
    m.handTool = command == 8;
    m.splitTool = command == splitToolId;
    m.sampleTool = 0;
}

// The frame's commands; false for an id that is not one of them.
bool OnFrameCommand(const CompactDialogForm& form, HWND dialog, int32_t id, uint8_t* changed)
{
    CompactDialogFields& f = *gCompactDialog;
    MonitorState& m = f.monitor;
    if (id == 5) {
        ShowAboutBox();
    } else if (id == 6) {
        // Toggling always drops the hand tool and the filtered frame. Floating also drops the zoom
        // tool; docking marks the source stale as well and brings the zoom back unless the split
        // tool is active, so the docked monitor always has a tool.
        f.previewFloats = !f.previewFloats;
        m.handTool = 0;
        f.frame.dstValid = 0;
        *changed = 1;
        if (f.previewFloats) {
            m.zoomTool = 0;
            SetCompactPreviewFloating(2, form.previewCaption);
        } else {
            SetCompactPreviewFloating(1, form.previewCaption);
            f.frame.srcValid = 0;
            if (!m.splitTool)
                m.zoomTool = 1;
        }
        SyncCompactToolbar();
    } else if (id == 7 || id == 8 || id == form.splitToolId) {
        // The zoom and hand tools work in the docked monitor only. The strip follows the choice
        // also when the command did not come from its own button.
        if (!f.previewFloats || id == form.splitToolId)
            ChooseTool(id, form.splitToolId);
        SyncCompactToolbar();
        form.hooks.showValues(dialog, gDialogState, f.previewFloats);
    } else if (id == form.preferencesId) {
        ShowPreferencesSheet(gDialogState, CompactPreferences());
        // After the sheet, the user's levels apply at once, but the record's rectangle gives way
        // only when its left edge is unset, a different test from the one at opening.
        TakePreferences(form, RectLeftUnset);
        *changed = 1;
        f.frame.dstValid = 0;
    } else {
        return false;
    }
    return true;
}

// The frame scrollbar 9: a new position marks both frames stale.
void OnFrameScroll(HWND dialog, WPARAM wParam, uint8_t* changed)
{
    CompactDialogFields& f = *gCompactDialog;
    if (!StepFrameScroll(dialog, static_cast<ClipHandle>(f.frame.hostRecord), wParam))
        return;
    f.frame.srcValid = 0;
    f.frame.dstValid = 0;
    *changed = 1;
}

void OnToolTip(const CompactDialogForm& form, LPARAM lParam)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
    // The notification codes are negative numbers held in an unsigned field, so both sides are
    // cast to int for the comparison.
    if (header == nullptr || int(header->code) != int(TTN_NEEDTEXTA))
        return;
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    const int32_t id = int32_t(header->idFrom);
    const char* text = id == 6 ? "Floating Preview"
                       : id == 7 ? "Zoom Tool"
                       : id == 8 ? "Hand Tool"
                       : id == form.splitToolId ? "Split Screen Tool"
                                                : nullptr;
    // lstrcpynA cuts the text to the buffer and terminates it. Ids without a text leave the
    // structure untouched.
    if (text != nullptr)
        lstrcpynA(info->szText, text, int(sizeof info->szText));
}

}  // namespace

// Points into the dialog block, so it may be called only while the dialog is open and must not be
// kept past WM_DESTROY.
Preferences* CompactPreferences()
{
    return reinterpret_cast<Preferences*>(gDialogState + BlockLayout(*gCompactForm).preferences);
}

void* CompactExtra() { return gDialogState + BlockLayout(*gCompactForm).extra; }

int32_t RecordSplitPos() { return ReadField<int32_t>(gCompactForm->view.splitPos); }
uint8_t RecordSplitHorizontal() { return ReadField<uint8_t>(gCompactForm->view.splitHorizontal); }
// Writes the working record only; the clip sees the new split when OK stores the record.
void SetRecordSplit(int32_t splitPos, uint8_t splitHorizontal)
{
    WriteField(gCompactForm->view.splitPos, splitPos);
    WriteField(gCompactForm->view.splitHorizontal, splitHorizontal);
}
Rect32 RecordPreviewRect() { return ReadField<Rect32>(gCompactForm->view.previewRect); }
void SetRecordPreviewRect(const Rect32& r) { WriteField(gCompactForm->view.previewRect, r); }

INT_PTR CompactDialogProc(const CompactDialogForm& form, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handled ahead of the guard below, since gCompactDialog is still null until OnInitDialog sets
    // it.
    if (message == WM_INITDIALOG)
        return OnInitDialog(form, dialog, lParam);
    // Messages before the block exists or after it was released find no dialog.
    if (gCompactDialog == nullptr || reinterpret_cast<HWND>(gCompactDialog->frame.hwndDialog) != dialog)
        return 0;
    uint8_t changed = 0;
    switch (message) {
    case WM_PAINT:
        OnPaint(form, dialog);
        return 0;
    case WM_DESTROY:
        OnDestroy(form, dialog);
        return 0;
    case WM_TIMER:
        UpdateCompactCursors(gToolCursors);
        return 0;
    case WM_COMMAND: {
        // The cast sign-extends the id, so a control with id 0xFFFF arrives as -1 and matches none
        // of the frame's commands.
        const int32_t id = int16_t(LOWORD(wParam));
        if (id == IDOK)
            return OnOk(form, dialog);
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return 1;
        }
        // The frame's own commands take precedence: a filter control that reuses id 5, 6, 7, 8 or
        // the form's tool or preferences id would never reach the filter's hook.
        if (!OnFrameCommand(form, dialog, id, &changed))
            form.hooks.onCommand(dialog, message, wParam, lParam, &changed);
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam != 0 && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kClipScrollbarId) {
            OnFrameScroll(dialog, wParam, &changed);
        } else {
            form.hooks.onSlider(dialog, message, wParam, lParam, &changed);
            // Any scroll other than the frame scrollbar's counts as a change, whatever the hook
            // reported, so the monitor and texts are refreshed.
            changed = 1;
        }
        break;
    case WM_NOTIFY:
        OnToolTip(form, lParam);
        form.hooks.onNotify(dialog, message, wParam, lParam, &changed);
        break;
    case WM_LBUTTONDOWN:
        break;
    default:
        return 0;
    }
    // The pointer is tested again because a handler may have closed the dialog, and ChangeTail
    // would then use a released block.
    if (changed && gCompactDialog != nullptr)
        ChangeTail(form, dialog);
    return 0;
}

void SetComboChoice(HWND dialog, int32_t id, int32_t value)
{
    // List positions start at 0 and stored choices at 1: choice 3 selects position 2, and 0
    // becomes -1, which clears the selection.
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(value - 1), 0);
}

int32_t ComboChoice(HWND dialog, int32_t id)
{
    const LRESULT selection = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    // With nothing selected the list answers CB_ERR, a negative value, which becomes 0 here;
    // position 0 becomes choice 1.
    return selection < 0 ? 0 : int32_t(selection) + 1;
}

void FillChannelsCombo(HWND dialog, int32_t id)
{
    // The order is part of the stored format: the position plus one is the channels value in the
    // record, from RGB = 1 to Chroma = 8. Reordering would change the meaning of saved clips.
    static const char* const kChannels[8] = {"RGB", "RGBA", "Red", "Green", "Blue", "Alpha", "Luma", "Chroma"};
    for (const char* name : kChannels)
        SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

void ShowDialogStatus(const char* format, ...)
{
    // Without an open dialog the message is dropped, so callers need not check first.
    if (gCompactDialog == nullptr)
        return;
    HWND dialog = reinterpret_cast<HWND>(gCompactDialog->frame.hwndDialog);
    char text[256];
    va_list args;
    va_start(args, format);
    // Longer messages are cut to 255 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    HWND status = GetDlgItem(dialog, kStatusText);
    if (status == nullptr)
        return;
    ShowWindow(status, SW_SHOWNORMAL);
    SetWindowTextA(status, text);
}

// These fill the slots a filter has no use for, because the dialog calls hooks such as paintHook,
// changeHook and closeHook without testing them for null.
void NoWindowHook(HWND) {}
void NoInitDialogHook(HWND, uint8_t*) {}
void NoMessageHook(HWND, UINT, WPARAM, LPARAM, uint8_t*) {}
