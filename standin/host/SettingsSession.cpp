#include "standin/host/SettingsSession.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "standin/preminfo/StandinControl.h"

namespace {

const char kMainWindowClass[] = "OrvalinStandinHost";

// Messages to the host's main window, which lives on the dialog's thread: the driver posts a step
// and then a sync; the dialog's message loop (or a nested one inside a step) dispatches both in
// order, so the sync's event tells the driver that the step has run or has opened a nested modal
// window that is now pumping messages.
const UINT kRunStep = WM_APP + 1;     // wParam: step index (or kExtraStep), lParam: Driver*
const UINT kSync = WM_APP + 2;        // lParam: Driver*
const UINT kReleaseKey = WM_APP + 3;  // wParam: the script key, lParam: Driver*
const WPARAM kExtraStep = WPARAM(-1);

struct Driver {
    DWORD dialogThread = 0;
    HWND mainWindow = nullptr;
    const std::vector<ScriptStep>* steps = nullptr;
    ScriptStep extra;  // a step of the driver's own: the closing cancel, a screenshot, a key release
    std::string screenshotPath;
    DWORD watchdogMs = 20000;
    HANDLE returned = nullptr;  // manual reset: xFilter(1) has returned
    HANDLE synced = nullptr;    // auto reset
    HWND settingsDialog = nullptr;
    bool held[2] = {false, false};  // keys the script holds down, by ScriptKey
    // Written on the dialog's thread by a step, read by the driver after the sync.
    std::string stepError;
    std::string screenshotError;
    bool failed = false;
    std::string error;
    std::vector<std::string> notes;
};

bool ClassIs(HWND w, const char* name)
{
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    return lstrcmpiA(cls, name) == 0;
}

struct DialogSearch {
    HWND found = nullptr;
    bool enabledOnly = false;
};

BOOL CALLBACK FindDialogProc(HWND w, LPARAM lp)
{
    DialogSearch* s = reinterpret_cast<DialogSearch*>(lp);
    if (!IsWindowVisible(w) || !ClassIs(w, "#32770") || (s->enabledOnly && !IsWindowEnabled(w)))
        return TRUE;
    s->found = w;
    return FALSE;
}

// The first visible dialog of the thread; with enabledOnly the one that takes input, which is the
// topmost of a stack of modal dialogs (each disables its owner).
HWND FindDialog(DWORD thread, bool enabledOnly)
{
    DialogSearch s;
    s.enabledOnly = enabledOnly;
    EnumThreadWindows(thread, FindDialogProc, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// ---- Steps, run on the dialog's thread -------------------------------------------------------

const BYTE kKeyCodes[2][2] = {{VK_CONTROL, VK_LCONTROL}, {VK_SHIFT, VK_LSHIFT}};

// Held for GetAsyncKeyState (keybd_event) and for GetKeyState on this thread (SetKeyboardState).
void SetKey(Driver& d, ScriptKey key, bool down)
{
    const int k = key == ScriptKey::kControl ? 0 : 1;
    keybd_event(kKeyCodes[k][0], 0, down ? 0 : KEYEVENTF_KEYUP, 0);
    BYTE state[256];
    if (GetKeyboardState(state)) {
        state[kKeyCodes[k][0]] = state[kKeyCodes[k][1]] = down ? 0x80 : 0;
        SetKeyboardState(state);
    }
    d.held[k] = down;
}

bool WriteScreenshot(Driver& d, const std::string& file)
{
    const std::string path = file.empty() ? d.screenshotPath : file;
    if (path.empty()) {
        d.screenshotError = "screenshot: no file given and no --screenshot";
        return false;
    }
    Frame shot;
    std::string error;
    if (!CaptureProcessWindows(d.mainWindow, shot, error) || !WriteBmp(path, shot, error)) {
        d.screenshotError = "screenshot: " + error;
        return false;
    }
    return true;
}

void ScrollControl(HWND control, const ScriptStep& s)
{
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    bool vertical = false;
    int32_t hiword = s.hasPos ? s.pos : 0;
    if (ClassIs(control, TRACKBAR_CLASSA)) {
        // A trackbar moves its thumb before it tells its parent; the parent reads TBM_GETPOS.
        vertical = (style & TBS_VERT) != 0;
        const int32_t min = int32_t(SendMessageA(control, TBM_GETRANGEMIN, 0, 0));
        const int32_t max = int32_t(SendMessageA(control, TBM_GETRANGEMAX, 0, 0));
        const int32_t pos = int32_t(SendMessageA(control, TBM_GETPOS, 0, 0));
        const int32_t next =
            s.hasPos ? TrackbarPositionAfter(kScrollThumbPosition, s.pos, 0, 0, min, max)
                     : TrackbarPositionAfter(s.code, pos, int32_t(SendMessageA(control, TBM_GETLINESIZE, 0, 0)),
                                             int32_t(SendMessageA(control, TBM_GETPAGESIZE, 0, 0)), min, max);
        SendMessageA(control, TBM_SETPOS, TRUE, next);
        hiword = s.code == kScrollThumbPosition || s.code == kScrollThumbTrack ? next : 0;
    } else {
        vertical = (style & SBS_VERT) != 0;  // a scroll bar leaves its thumb to its owner
    }
    SendMessageA(GetParent(control), vertical ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(WORD(s.code), WORD(hiword)), reinterpret_cast<LPARAM>(control));
}

// One step against the topmost dialog. A step that opens a nested modal window stays inside this
// call until that window closes; its errors are all found before it acts.
void RunStep(Driver& d, const ScriptStep& s)
{
    d.stepError.clear();
    HWND dialog = FindDialog(d.dialogThread, true);
    if (dialog == nullptr)
        dialog = d.settingsDialog;
    const std::string where = s.line > 0 ? "line " + std::to_string(s.line) + ": " : "";
    HWND control = nullptr;
    if (s.op == ScriptOp::kClick || s.op == ScriptOp::kScroll || s.op == ScriptOp::kText ||
        s.op == ScriptOp::kMouse || s.op == ScriptOp::kDrag || s.op == ScriptOp::kSelect) {
        control = GetDlgItem(dialog, s.id);
        if (control == nullptr) {
            d.stepError = where + "the dialog has no control " + std::to_string(s.id);
            return;
        }
    }
    switch (s.op) {
    case ScriptOp::kWait:
        break;
    case ScriptOp::kClick:
        if (ClassIs(control, "Button"))
            SendMessageA(control, BM_CLICK, 0, 0);
        else
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(s.id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
        break;
    case ScriptOp::kCommand:
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(s.id, 0), 0);
        break;
    case ScriptOp::kScroll:
        if (!ClassIs(control, TRACKBAR_CLASSA) && !ClassIs(control, "ScrollBar")) {
            d.stepError = where + "control " + std::to_string(s.id) + " is neither a trackbar nor a scroll bar";
            return;
        }
        ScrollControl(control, s);
        break;
    case ScriptOp::kText:
        SendMessageA(control, EM_SETSEL, 0, -1);
        if (s.text.empty())
            SendMessageA(control, WM_CHAR, VK_BACK, 1);
        for (unsigned char c : s.text)
            SendMessageA(control, WM_CHAR, c, 1);
        break;
    case ScriptOp::kMouse: {
        const bool pressCtrl = s.ctrl && !d.held[0];
        if (pressCtrl)
            SetKey(d, ScriptKey::kControl, true);
        const WPARAM keys = s.ctrl || d.held[0] ? MK_CONTROL : 0;
        const LPARAM at = MAKELPARAM(WORD(s.x), WORD(s.y));
        SendMessageA(control, WM_MOUSEMOVE, keys, at);
        // The button-up is posted ahead of the button-down, so that a control that tracks the
        // mouse in a loop of its own after the down finds it waiting.
        PostMessageA(control, WM_LBUTTONUP, keys, at);
        if (pressCtrl)
            PostMessageA(d.mainWindow, kReleaseKey, WPARAM(ScriptKey::kControl), reinterpret_cast<LPARAM>(&d));
        SendMessageA(control, WM_LBUTTONDOWN, keys | MK_LBUTTON, at);
        break;
    }
    case ScriptOp::kSelect:
        SendMessageA(control, CB_SETCURSEL, WPARAM(s.pos), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(s.id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
        break;
    case ScriptOp::kDrag: {
        // The whole drag runs here, on the dialog's thread, so a control that captures the mouse
        // at the press keeps it for the move.
        const bool pressCtrl = s.ctrl && !d.held[0];
        if (pressCtrl)
            SetKey(d, ScriptKey::kControl, true);
        const WPARAM keys = s.ctrl || d.held[0] ? MK_CONTROL : 0;
        const LPARAM from = MAKELPARAM(WORD(s.x), WORD(s.y));
        const LPARAM to = MAKELPARAM(WORD(s.x2), WORD(s.y2));
        SendMessageA(control, WM_LBUTTONDOWN, keys | MK_LBUTTON, from);
        SendMessageA(control, WM_MOUSEMOVE, keys | MK_LBUTTON, to);
        SendMessageA(control, WM_LBUTTONUP, keys, to);
        if (pressCtrl)
            SetKey(d, ScriptKey::kControl, false);
        break;
    }
    case ScriptOp::kKey:
        SetKey(d, s.key, s.down);
        break;
    case ScriptOp::kScreenshot:
        if (!WriteScreenshot(d, s.text))
            d.stepError = where + d.screenshotError;
        break;
    case ScriptOp::kOk:
    case ScriptOp::kCancel: {
        const int id = s.op == ScriptOp::kOk ? IDOK : IDCANCEL;
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
        break;
    }
    }
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case kRunStep: {
        Driver& d = *reinterpret_cast<Driver*>(lp);
        RunStep(d, wp == kExtraStep ? d.extra : (*d.steps)[wp]);
        return 0;
    }
    case kSync:
        SetEvent(reinterpret_cast<Driver*>(lp)->synced);
        return 0;
    case kReleaseKey:
        SetKey(*reinterpret_cast<Driver*>(lp), ScriptKey(wp), false);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

// ---- The driver thread -----------------------------------------------------------------------

bool Returned(Driver& d, DWORD ms = 0) { return WaitForSingleObject(d.returned, ms) == WAIT_OBJECT_0; }

// Runs one step on the dialog's thread and waits for it; false when the watchdog ran out.
bool Post(Driver& d, WPARAM index)
{
    PostMessageA(d.mainWindow, kRunStep, index, reinterpret_cast<LPARAM>(&d));
    PostMessageA(d.mainWindow, kSync, 0, reinterpret_cast<LPARAM>(&d));
    HANDLE both[2] = {d.synced, d.returned};
    return WaitForMultipleObjects(2, both, FALSE, d.watchdogMs) != WAIT_TIMEOUT;
}

// Stops the run: every dialog of the thread is told Cancel until selector 1 returns. A dialog that
// does not close leaves nothing to save, and the process ends rather than hangs.
void Fail(Driver& d, const std::string& why)
{
    d.failed = true;
    d.error = why;
    for (int tries = 0; tries < 50 && !Returned(d); ++tries) {
        HWND dialog = FindDialog(d.dialogThread, true);
        if (dialog == nullptr)
            dialog = FindDialog(d.dialogThread, false);
        if (dialog != nullptr)
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        if (Returned(d, 100))
            return;
    }
    if (!Returned(d)) {
        std::fprintf(stderr, "StandinHost: %s; the dialog did not close on Cancel\n", why.c_str());
        std::fflush(stderr);
        ExitProcess(4);
    }
}

bool RunExtra(Driver& d, const ScriptStep& step, const char* what)
{
    d.extra = step;
    if (!Post(d, kExtraStep)) {
        Fail(d, std::string(what) + " did not finish within the watchdog");
        return false;
    }
    if (!d.stepError.empty()) {
        Fail(d, d.stepError);
        return false;
    }
    return true;
}

void DriveDialog(Driver& d)
{
    const std::vector<ScriptStep>& steps = *d.steps;
    const bool scriptShoots =
        std::any_of(steps.begin(), steps.end(), [](const ScriptStep& s) { return s.op == ScriptOp::kScreenshot; });
    bool shot = scriptShoots || d.screenshotPath.empty();

    const DWORD start = GetTickCount();
    while ((d.settingsDialog = FindDialog(d.dialogThread, false)) == nullptr) {
        if (Returned(d, 20))
            return;  // selector 1 returned without a dialog
        if (GetTickCount() - start > d.watchdogMs) {
            Fail(d, "no dialog appeared within the watchdog");
            return;
        }
    }
    ScriptStep shoot;
    shoot.op = ScriptOp::kScreenshot;
    for (size_t i = 0; i < steps.size(); ++i) {
        const ScriptStep& s = steps[i];
        if (Returned(d)) {
            d.notes.push_back("the dialog closed before line " + std::to_string(s.line) +
                              "; the steps from there on were not run");
            return;
        }
        if (s.op == ScriptOp::kWait) {
            Returned(d, DWORD(s.ms));
            continue;
        }
        if (!shot && (s.op == ScriptOp::kOk || s.op == ScriptOp::kCancel)) {
            shot = true;
            if (!RunExtra(d, shoot, "the screenshot"))
                return;
        }
        if (!Post(d, i)) {
            Fail(d, "line " + std::to_string(s.line) + ": the step did not finish within the watchdog");
            return;
        }
        if (!d.stepError.empty()) {
            Fail(d, d.stepError);
            return;
        }
    }
    if (Returned(d))
        return;
    if (!shot && !RunExtra(d, shoot, "the screenshot"))
        return;
    ScriptStep release;
    release.op = ScriptOp::kKey;
    for (ScriptKey key : {ScriptKey::kControl, ScriptKey::kShift}) {
        if (d.held[int(key)]) {
            release.key = key;
            if (!RunExtra(d, release, "releasing a key"))
                return;
        }
    }
    if (Returned(d))
        return;
    d.notes.push_back("the script ended with the dialog open: Cancel");
    ScriptStep cancel;
    cancel.op = ScriptOp::kCancel;
    if (!RunExtra(d, cancel, "the closing Cancel"))
        return;
    if (!Returned(d, d.watchdogMs))
        Fail(d, "the dialog did not close within the watchdog");
}

DWORD WINAPI DriverThread(void* p)
{
    DriveDialog(*static_cast<Driver*>(p));
    return 0;
}

// Notes whether selector 1 created a top-level dialog on the host's thread.
bool* gDialogCreated = nullptr;

LRESULT CALLBACK DialogWatchHook(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_CREATEWND && gDialogCreated != nullptr) {
        const CBT_CREATEWNDA* create = reinterpret_cast<const CBT_CREATEWNDA*>(lp);
        if ((create->lpcs->style & WS_CHILD) == 0 && ClassIs(reinterpret_cast<HWND>(wp), "#32770"))
            *gDialogCreated = true;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

struct WindowList {
    HWND exclude;
    DWORD process;
    std::vector<HWND> windows;  // top of the z-order first
};

BOOL CALLBACK CollectWindowProc(HWND w, LPARAM lp)
{
    WindowList* list = reinterpret_cast<WindowList*>(lp);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    if (process == list->process && w != list->exclude && IsWindowVisible(w))
        list->windows.push_back(w);
    return TRUE;
}

}  // namespace

HostMainWindow::HostMainWindow(const std::string& caption)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = kMainWindowClass;
    RegisterClassA(&wc);  // fails harmlessly when a second main window is made
    hwnd_ = CreateWindowExA(0, kMainWindowClass, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                            480, nullptr, nullptr, wc.hInstance, nullptr);
    StandinSetMainWindow(hwnd_);
}

HostMainWindow::~HostMainWindow()
{
    StandinSetMainWindow(nullptr);
    if (hwnd_ != nullptr)
        DestroyWindow(hwnd_);
}

SettingsOutcome RunSettings(ClipHost& host, HWND mainWindow, const SettingsOptions& options)
{
    SettingsOutcome outcome;
    Driver d;
    d.dialogThread = GetCurrentThreadId();
    d.mainWindow = mainWindow;
    d.steps = options.script;
    d.screenshotPath = options.screenshotPath;
    d.watchdogMs = options.watchdogMs;
    d.returned = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    d.synced = CreateEventA(nullptr, FALSE, FALSE, nullptr);

    bool created = false;
    gDialogCreated = &created;
    HHOOK hook = SetWindowsHookExA(WH_CBT, DialogWatchHook, nullptr, GetCurrentThreadId());
    HANDLE thread = nullptr;
    if (options.script != nullptr)
        thread = CreateThread(nullptr, 0, DriverThread, &d, 0, nullptr);
    outcome.result = host.Call(1);
    SetEvent(d.returned);
    if (thread != nullptr) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    if (hook != nullptr)
        UnhookWindowsHookEx(hook);
    gDialogCreated = nullptr;
    // Keys the script left held (the dialog closed before the driver released them).
    for (ScriptKey key : {ScriptKey::kControl, ScriptKey::kShift}) {
        if (d.held[int(key)])
            SetKey(d, key, false);
    }
    // Steps the driver posted after the dialog had closed are dropped.
    MSG msg;
    while (PeekMessageA(&msg, mainWindow, kRunStep, kReleaseKey, PM_REMOVE)) {
    }
    CloseHandle(d.returned);
    CloseHandle(d.synced);

    outcome.dialogShown = created;
    outcome.failed = d.failed;
    outcome.error = d.error;
    outcome.notes = d.notes;
    return outcome;
}

bool CaptureProcessWindows(HWND exclude, Frame& out, std::string& error)
{
    WindowList list;
    list.exclude = exclude;
    list.process = GetCurrentProcessId();
    EnumWindows(CollectWindowProc, reinterpret_cast<LPARAM>(&list));
    if (list.windows.empty()) {
        error = "no window to capture";
        return false;
    }
    RECT all = {0, 0, 0, 0};
    for (HWND w : list.windows) {
        RECT r;
        GetWindowRect(w, &r);
        if (IsRectEmpty(&all))
            all = r;
        else
            UnionRect(&all, &all, &r);
        // A fresh paint of every part, so the picture shows the current state.
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    const RECT screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                         GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                         GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT area;
    if (!IntersectRect(&area, &all, &screen)) {
        error = "the windows lie off the screen";
        return false;
    }
    const int width = area.right - area.left, height = area.bottom - area.top;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;  // bottom-up, like the frame
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screenDc = GetDC(nullptr);
    HBITMAP dib = CreateDIBSection(screenDc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screenDc);
    if (dib == nullptr || bits == nullptr) {
        error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
        return false;
    }
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, dib);
    const RECT whole = {0, 0, width, height};
    HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
    FillRect(memory, &whole, grey);
    DeleteObject(grey);
    for (auto w = list.windows.rbegin(); w != list.windows.rend(); ++w) {  // bottom of the z-order first
        RECT r;
        GetWindowRect(*w, &r);
        HDC dc = GetWindowDC(*w);
        BitBlt(memory, r.left - area.left, r.top - area.top, r.right - r.left, r.bottom - r.top, dc, 0, 0, SRCCOPY);
        ReleaseDC(*w, dc);
    }
    GdiFlush();
    Frame shot(width, height);
    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(height - 1 - y) * size_t(width);
        for (int x = 0; x < width; ++x)
            shot.At(x, y) = row[x] | 0xFF000000u;
    }
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(dib);
    out = std::move(shot);
    return true;
}
