// Opens Fl-TWAdjust's settings dialog through the stand-in host's clip on the test's thread and
// drives it from a second thread. The driver reaches the dialog's own thread through a helper
// window made there, so that a sequence (a click and the repaint it causes) runs inside the
// dialog's message loop without interleaving with it. Message boxes the plug-in shows on the
// dialog's thread are recorded and answered with OK by a thread-local CBT hook, since the test
// program cannot reach the plug-in's own message seam.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "standin/core/StandinHeap.h"
#include "standin/host/ClipHost.h"

class DialogSession {
public:
    HWND dialog = nullptr;
    DWORD thread = 0;       // the dialog's thread (the test's)
    HWND helper = nullptr;  // on the dialog's thread

    HWND Item(int id) const { return GetDlgItem(dialog, id); }
    // Runs f on the dialog's thread and waits for it.
    void Do(const std::function<void()>& f) const;
    // The modal window over the settings dialog (an entry dialog), null when none shows within ms.
    HWND WaitForNested(DWORD ms = 5000) const;
    // The button or OK / Cancel as the dialog gets it; the dialog closes.
    void Ok();
    void Cancel();
    bool closed = false;
};

// The message boxes shown on the dialog's thread so far: "title: text".
std::vector<std::string> TakeMessageBoxes();

// Opens the dialog on host (selector 1, on this thread), runs drive on a driver thread once it
// shows, and returns what selector 1 returned. A drive that leaves the dialog open (a failed
// assertion) has it cancelled; a dialog that never shows returns without running drive.
int16_t RunAdjustDialog(ClipHost& host, HWND mainWindow, const std::function<void(DialogSession&)>& drive,
                        bool* shown = nullptr);

// The stand-in heap's draws since the last take, emptied (call on the dialog's thread).
std::vector<StandinDrawCall> TakeDraws();
