/*
 * Runs a test's body on a second thread and lets the test thread find, operate and end the dialog
 * that body opens. The new thread publishes its id before body runs and sets done_ after body
 * returns; the waits poll these two atomics, because a thread's windows can be enumerated only
 * once its id is known. Typing, pressing and reading go through SendMessage, so the dialog has
 * handled each message when the call returns and a test can check the effect at once.
 */
#include "tests/wine/controls/DialogDriver.h"

#include <chrono>

namespace {

struct FindDialog {
    HWND found = nullptr;
};

BOOL CALLBACK FindVisibleDialog(HWND window, LPARAM context)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    // #32770 is the system's window class for dialog boxes. Returning FALSE ends the enumeration
    // at the first match.
    if (lstrcmpA(name, "#32770") == 0 && IsWindowVisible(window)) {
        reinterpret_cast<FindDialog*>(context)->found = window;
        return FALSE;
    }
    return TRUE;
}

constexpr auto kWatchdog = std::chrono::seconds(20);

}  // namespace

DialogThread::DialogThread(std::function<void()> body)
{
    thread_ = std::thread([this, body] {
        threadId_ = GetCurrentThreadId();
        body();
        done_ = true;
    });
}

DialogThread::~DialogThread()
{
    if (!done_) {
        // Each pass looks again, so a dialog that appears late or lies under the one just
        // cancelled is cancelled too.
        for (int i = 0; i < 10 && !done_; ++i) {
            FindDialog f;
            if (threadId_ != 0)
                EnumThreadWindows(threadId_, FindVisibleDialog, reinterpret_cast<LPARAM>(&f));
            if (f.found != nullptr)
                PostMessageA(f.found, WM_COMMAND, IDCANCEL, 0);
            Sleep(100);
        }
    }
    if (thread_.joinable())
        thread_.join();
}

HWND DialogThread::WaitForDialog()
{
    const auto end = std::chrono::steady_clock::now() + kWatchdog;
    while (std::chrono::steady_clock::now() < end) {
        if (threadId_ != 0) {
            FindDialog f;
            EnumThreadWindows(threadId_, FindVisibleDialog, reinterpret_cast<LPARAM>(&f));
            if (f.found != nullptr)
                return f.found;
        }
        if (done_)
            return nullptr;
        Sleep(10);
    }
    return nullptr;
}

bool DialogThread::WaitForEnd()
{
    const auto end = std::chrono::steady_clock::now() + kWatchdog;
    while (!done_ && std::chrono::steady_clock::now() < end)
        Sleep(10);
    return done_;
}

void TypeInto(HWND edit, const std::string& text)
{
    SendMessageA(edit, EM_SETSEL, 0, -1);
    // The loop below sends nothing for an empty text, so a backspace deletes the selection.
    if (text.empty())
        SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    for (char c : text)
        SendMessageA(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0);
}

void PressButton(HWND dialog, int id)
{
    // Sent straight to the dialog, so it arrives even when the button is disabled.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

std::string ItemText(HWND dialog, int id)
{
    char text[256] = {};
    SendDlgItemMessageA(dialog, id, WM_GETTEXT, sizeof text, LPARAM(text));
    return text;
}

HWND FocusOfThread(DWORD threadId)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}
