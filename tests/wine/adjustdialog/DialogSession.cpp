/*
 * Runs the host's modal settings dialog on the calling thread while a second thread operates it.
 * RunAdjustDialog sets up a helper window and a CBT hook, then blocks in host.Call(1); meanwhile
 * the driver thread polls for the dialog and hands a DialogSession to the caller's drive function.
 * Do carries work back to the dialog's thread through the helper window. Message boxes and draw
 * calls collect until the Take functions empty them.
 */
#include "tests/wine/adjustdialog/DialogSession.h"

#include <atomic>
#include <thread>

#include "standin/preminfo/StandinControl.h"

namespace {

const UINT kRun = WM_APP + 40;
const char kCaption[] = "TW Video Adjustment Settings";

LRESULT CALLBACK HelperProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == kRun) {
        (*reinterpret_cast<const std::function<void()>*>(lp))();
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

HWND MakeHelper()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HelperProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "AdjustDialogTestHelper";
    // On later runs this fails because the class already exists, which is harmless: the creation
    // below uses the earlier registration.
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, HWND_MESSAGE, nullptr, wc.hInstance,
                           nullptr);
}

std::string ClassOf(HWND w)
{
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

std::string TextOf(HWND w)
{
    char text[512] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

std::vector<std::string> gBoxes;  // written and read on the dialog's thread, or after it ended

BOOL CALLBACK FirstTextProc(HWND w, LPARAM lp)
{
    std::string& out = *reinterpret_cast<std::string*>(lp);
    // Statics without text, such as the one holding a message box icon, are passed over.
    if (ClassOf(w) == "Static" && !TextOf(w).empty()) {
        out = TextOf(w);
        return FALSE;
    }
    return TRUE;
}

LRESULT CALLBACK BoxHook(int code, WPARAM wp, LPARAM lp)
{
    if (code == HCBT_ACTIVATE) {
        HWND w = reinterpret_cast<HWND>(wp);
        if (ClassOf(w) == "#32770" && TextOf(w) == "Debug") {
            std::string text;
            EnumChildWindows(w, FirstTextProc, reinterpret_cast<LPARAM>(&text));
            gBoxes.push_back("Debug: " + text);
            // Posted rather than sent, so the hook returns and activation finishes before the box
            // handles its OK.
            PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

struct Search {
    HWND except;
    HWND found;
};

BOOL CALLBACK FindSettingsProc(HWND w, LPARAM lp)
{
    Search& s = *reinterpret_cast<Search*>(lp);
    if (IsWindowVisible(w) && ClassOf(w) == "#32770" && TextOf(w) == kCaption) {
        s.found = w;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindNestedProc(HWND w, LPARAM lp)
{
    Search& s = *reinterpret_cast<Search*>(lp);
    // A modal child disables its owner, so the enabled test picks the innermost dialog.
    if (w != s.except && IsWindowVisible(w) && IsWindowEnabled(w) && ClassOf(w) == "#32770") {
        s.found = w;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

void DialogSession::Do(const std::function<void()>& f) const
{
    // SendMessageA returns after f has run on the helper's thread, so passing the address of the
    // caller's function is sound.
    SendMessageA(helper, kRun, 0, reinterpret_cast<LPARAM>(&f));
}

HWND DialogSession::WaitForNested(DWORD ms) const
{
    const DWORD start = GetTickCount();
    do {
        Search s = {dialog, nullptr};
        EnumThreadWindows(thread, FindNestedProc, reinterpret_cast<LPARAM>(&s));
        if (s.found != nullptr)
            return s.found;
        // The unsigned subtraction survives tick wraparound: start 0xFFFFFFF0 and now 0x10 give 32
        // ms. With ms at 0 the search still runs once.
        Sleep(20);
    } while (GetTickCount() - start < ms);
    return nullptr;
}

void DialogSession::Ok()
{
    // Stops the cancelling loop in RunAdjustDialog from running after drive returns.
    closed = true;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDOK)));
}

void DialogSession::Cancel()
{
    closed = true;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDCANCEL)));
}

std::vector<std::string> TakeMessageBoxes() { return std::move(gBoxes); }

int16_t RunAdjustDialog(ClipHost& host, HWND mainWindow, const std::function<void(DialogSession&)>& drive,
                        bool* shown)
{
    (void)mainWindow;  // the host's main window owns the dialog through GetHostMainWindow
    DialogSession session;
    session.thread = GetCurrentThreadId();
    // Must be created on this thread, since a window's procedure runs on the thread that created
    // it.
    session.helper = MakeHelper();
    HHOOK hook = SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
    std::atomic<bool> returned{false};
    std::atomic<bool> found{false};
    std::thread driver([&] {
        const DWORD start = GetTickCount();
        while (!returned && GetTickCount() - start < 20000) {
            Search s = {nullptr, nullptr};
            EnumThreadWindows(session.thread, FindSettingsProc, reinterpret_cast<LPARAM>(&s));
            if (s.found != nullptr) {
                session.dialog = s.found;
                break;
            }
            Sleep(10);
        }
        if (session.dialog == nullptr)
            return;
        found = true;
        drive(session);
        // A drive that stopped early leaves the dialog (and any entry dialog over it) to Cancel.
        for (int tries = 0; !session.closed && !returned && tries < 400; ++tries) {
            // Nothing is excepted here, so an entry dialog is cancelled first and the re-enabled
            // settings dialog on a later pass. 400 tries at 50 ms allow about 20 seconds.
            Search s = {nullptr, nullptr};
            EnumThreadWindows(session.thread, FindNestedProc, reinterpret_cast<LPARAM>(&s));
            if (s.found != nullptr)
                PostMessageA(s.found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            Sleep(50);
        }
    });
    const int16_t result = host.Call(1);
    // Set before the join so that both polling loops can end early.
    returned = true;
    driver.join();
    if (hook != nullptr)
        UnhookWindowsHookEx(hook);
    DestroyWindow(session.helper);
    if (shown != nullptr)
        *shown = found;
    return result;
}

std::vector<StandinDrawCall> TakeDraws()
{
    StandinHeap* heap = StandinHeapInstance();
    // Copied before the clear, so each call yields the draws recorded since the previous one.
    std::vector<StandinDrawCall> draws = heap->Draws();
    heap->ClearDraws();
    return draws;
}
