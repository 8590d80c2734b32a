// The one definition each plug-in gives of itself (in filters/<name>/win32/Plugin.cpp); the one
// xFilter and DllMain in PluginMain.cpp serve all nine from it.
#pragma once

#include <windows.h>

#include "host/PluginDefinition.h"

struct PluginDefinition {
    const PluginInfo& info;
    PluginRender render;
    DLGPROC dialogProc;       // the settings dialog of selector 1; null: selector 1 answers Cancel
    unsigned windowClasses;   // the window classes the attach registers (PluginClassSet)
    // The window procedures of the monitor and scope classes (null: a black stand-in window):
    // the docked monitor, the floating preview, the waveform monitor and the vectorscope.
    WNDPROC sampleMonitorProc;
    WNDPROC previewProc = nullptr;
    WNDPROC waveformProc = nullptr;
    WNDPROC vectorscopeProc = nullptr;
};

extern const PluginDefinition kPlugin;
