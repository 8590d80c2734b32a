// The window classes a plug-in registers when it is loaded: the picture monitor's two in every
// plug-in, the two scopes' in the plug-ins with scopes, and the rotary knob in the video
// adjustment and skin detail plug-ins. DllMain calls RegisterPluginClasses at process attach and
// UnregisterPluginClasses at process detach.
#pragma once

#include <windows.h>

// Sets of classes, combined as a bitmask.
enum PluginClassSet : unsigned {
    kMonitorClasses = 1,  // "SampleMonitor", "OVPreview"
    kScopeClasses = 2,    // "OVWFM", "OVVS"
    kKnobClass = 4,       // "RotaryKnob", never unregistered
};

// The sets of each kind of plug-in.
constexpr unsigned kCompactPluginClasses = kMonitorClasses;
constexpr unsigned kScopePluginClasses = kMonitorClasses | kScopeClasses;  // gamut limit
constexpr unsigned kKnobPluginClasses = kMonitorClasses | kScopeClasses | kKnobClass;

// The window procedures of the monitor and scope classes. A null entry gets a window that shows
// its black background until its display is built.
struct MonitorWindowProcs {
    WNDPROC sampleMonitor = nullptr;  // the docked picture monitor
    WNDPROC preview = nullptr;        // the floating preview
    WNDPROC waveform = nullptr;       // the waveform monitor
    WNDPROC vectorscope = nullptr;    // the vectorscope
};

// Registers "SampleMonitor", "OVPreview" (kMonitorClasses), then "OVWFM", "OVVS" (kScopeClasses),
// in this order; the results are not examined.
void RegisterMonitorClasses(HINSTANCE instance, unsigned sets, const MonitorWindowProcs& procs = {});

// Unregisters the same classes in the same order. Each class that cannot be unregistered is
// reported in a message box ("Unregister of class OVWFM failed", title "Debug") and the next is
// still unregistered; at process exit (processExit) nothing is reported.
void UnregisterMonitorClasses(HINSTANCE instance, unsigned sets, bool processExit);

// RegisterMonitorClasses, then RegisterKnobClass when sets holds kKnobClass.
void RegisterPluginClasses(HINSTANCE instance, unsigned sets, const MonitorWindowProcs& procs = {});
// UnregisterMonitorClasses; the knob's class stays registered until the process ends.
void UnregisterPluginClasses(HINSTANCE instance, unsigned sets, bool processExit);
