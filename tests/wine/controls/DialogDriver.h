// Drives a modal dialog from the test's thread: the dialog runs on a thread of its own, the test
// finds it there and sends it messages (typing, buttons), with a watchdog so that a dialog that
// does not appear or does not close fails the test instead of hanging it.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class DialogThread {
public:
    // Starts body on a new thread; body opens the modal dialog.
    explicit DialogThread(std::function<void()> body);
    ~DialogThread();  // cancels a dialog still open and joins

    // The thread's first visible dialog window, null when none appears within 20 s.
    HWND WaitForDialog();
    // Waits up to 20 s for body to return; false when it did not.
    bool WaitForEnd();
    DWORD ThreadId() const { return threadId_; }

private:
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> done_{false};
};

// Replaces the edit's whole text by typing text into it.
void TypeInto(HWND edit, const std::string& text);
// The button's BN_CLICKED as the dialog gets it.
void PressButton(HWND dialog, int id);
std::string ItemText(HWND dialog, int id);
// The window that has the focus on the thread.
HWND FocusOfThread(DWORD threadId);
