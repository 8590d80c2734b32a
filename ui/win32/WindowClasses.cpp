/*
 * Registers and unregisters window classes from one table, choosing entries by a bitmask of class
 * sets. Registration takes each window procedure from the caller's MonitorWindowProcs and falls
 * back to BlackWindowProc. The plug-in level functions add the knob class, which is registered by
 * its own module and stands outside the table.
 */
#include "ui/win32/WindowClasses.h"

#include <cstdio>

#include "ui/win32/MessageSeam.h"
#include "ui/win32/RotaryKnob.h"

namespace {

// A display whose window procedure is not built yet: its black class background is all it shows.
LRESULT CALLBACK BlackWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// proc is a pointer to a member of MonitorWindowProcs, so the constant table names which field to
// use and the caller's struct supplies the procedure at registration.
struct MonitorClass {
    const char* name;
    unsigned set;
    bool applicationIcon;
    WNDPROC MonitorWindowProcs::*proc;
};

// Table order is the order of both registration and unregistration. With sets equal to 1 the first
// two entries are taken; with 3, all four.
const MonitorClass kMonitorClassList[] = {
    {"SampleMonitor", kMonitorClasses, false, &MonitorWindowProcs::sampleMonitor},
    {"OVPreview", kMonitorClasses, true, &MonitorWindowProcs::preview},
    {"OVWFM", kScopeClasses, true, &MonitorWindowProcs::waveform},
    {"OVVS", kScopeClasses, true, &MonitorWindowProcs::vectorscope},
};

}  // namespace

void RegisterMonitorClasses(HINSTANCE instance, unsigned sets, const MonitorWindowProcs& procs)
{
    for (const MonitorClass& c : kMonitorClassList) {
        if ((sets & c.set) == 0)
            continue;
        WNDCLASSEXA wc = {};
        wc.cbSize = sizeof wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = procs.*c.proc != nullptr ? procs.*c.proc : BlackWindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        if (c.applicationIcon) {
            wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
            wc.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
        }
        wc.lpszClassName = c.name;
        RegisterClassExA(&wc);
    }
}

void UnregisterMonitorClasses(HINSTANCE instance, unsigned sets, bool processExit)
{
    for (const MonitorClass& c : kMonitorClassList) {
        if ((sets & c.set) == 0)
            continue;
        // The class is unregistered even at process exit; only the report is suppressed. The call
        // fails, for example, while a window of the class still exists.
        if (UnregisterClassA(c.name, instance) || processExit)
            continue;
        // The longest name, SampleMonitor, gives 40 characters and the terminator, so 64 bytes are
        // enough.
        char text[64];
        std::snprintf(text, sizeof text, "Unregister of class %s failed", c.name);
        ShowMessageBox(nullptr, text, "Debug", MB_OK);
    }
}

void RegisterPluginClasses(HINSTANCE instance, unsigned sets, const MonitorWindowProcs& procs)
{
    RegisterMonitorClasses(instance, sets, procs);
    if ((sets & kKnobClass) != 0)
        RegisterKnobClass(instance);
}

void UnregisterPluginClasses(HINSTANCE instance, unsigned sets, bool processExit)
{
    // No table entry carries the kKnobClass bit, so passing it here has no effect.
    UnregisterMonitorClasses(instance, sets, processExit);
}
