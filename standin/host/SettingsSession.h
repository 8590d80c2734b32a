// The stand-in host's settings command: a real host main window (what PREMINFO's
// GetHostMainWindow returns, so that the plug-in's dialog is owned by it), selector 1 on the
// clip, and optionally a driver thread that runs a dialog script against the modal dialog while
// the host's thread sits in the dialog's message loop.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "standin/core/DialogScript.h"
#include "standin/host/ClipHost.h"

// The host's main window on the calling thread; GetHostMainWindow returns it while it lives.
class HostMainWindow {
public:
    explicit HostMainWindow(const std::string& caption);
    ~HostMainWindow();
    HostMainWindow(const HostMainWindow&) = delete;
    HostMainWindow& operator=(const HostMainWindow&) = delete;
    HWND Handle() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

struct SettingsOptions {
    const std::vector<ScriptStep>* script = nullptr;  // null: the user works the dialog
    // Where a screenshot step without a file writes; when the script has no screenshot step, one
    // is taken before its first ok or cancel (or at its end).
    std::string screenshotPath;
    // The longest time to find the dialog, for one step (its own wait aside) and for the dialog
    // to close at the end; past it the run fails and the dialog is cancelled.
    DWORD watchdogMs = 20000;
};

struct SettingsOutcome {
    int16_t result = 1;          // what xFilter(1) returned: 0 OK, 1 Cancel
    bool dialogShown = false;    // a top-level dialog was created inside selector 1
    bool failed = false;         // the script stopped on an error or the watchdog
    std::string error;           // why it failed
    std::vector<std::string> notes;
};

// Runs selector 1 on the clip with the main window `mainWindow` (a HostMainWindow on this thread).
// The clip keeps the parameter handle the dialog stored (host.Params()).
SettingsOutcome RunSettings(ClipHost& host, HWND mainWindow, const SettingsOptions& options);

// The dialog window and the process's other visible top-level windows (floating previews and
// scopes) but the host's main window, drawn at their screen positions into one 32-bit picture.
bool CaptureProcessWindows(HWND exclude, Frame& out, std::string& error);
