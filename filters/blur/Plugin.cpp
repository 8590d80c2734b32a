// Fl-TWGaussianBlur: the plug-in's entry point.
#include <windows.h>

#include "host/win32/PluginEntry.h"

void PluginAttach() {}
void PluginDetach() {}

// The render road of this filter is not built yet: a render leaves the host's frame alone.
extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    switch (selector) {
    case 0:
        return 1;
    case 1:
        return RunSettingsDialog(clip);
    default:
        return 0;
    }
}
