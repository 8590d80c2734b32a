// The entry points of every plug-in: DllMain keeps the instance handle, xFilter answers the host's
// selectors from the plug-in's definition.
#include "host/win32/PluginMain.h"

#include "host/win32/EngineAllocatorHost.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"
#include "ui/win32/WindowClasses.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        ghInstance = instance;
        MonitorWindowProcs procs;
        procs.sampleMonitor = kPlugin.sampleMonitorProc;
        procs.preview = kPlugin.previewProc;
        procs.waveform = kPlugin.waveformProc;
        procs.vectorscope = kPlugin.vectorscopeProc;
        RegisterPluginClasses(instance, kPlugin.windowClasses, procs);
    } else if (reason == DLL_PROCESS_DETACH) {
        // At process exit (reserved set) nothing is reported.
        UnregisterPluginClasses(instance, kPlugin.windowClasses, reserved != nullptr);
    }
    return TRUE;
}

extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    // The engines take their working memory and frame copies from the host (renders and the
    // dialog's preview alike).
    InstallHostEngineAllocator();
    switch (selector) {
    case 0:
    case 3: {
        const ClipView view = ReadClipView(clip);
        const HostCall call = {HostMemoryServices(), HostWorldServices(), view};
        return selector == 0 ? RenderSelector(kPlugin.render, call) : ReleaseSelector(kPlugin.render, call);
    }
    case 1:
        return RunSettingsDialog(clip, kPlugin.dialogProc);
    default:
        return 0;
    }
}
