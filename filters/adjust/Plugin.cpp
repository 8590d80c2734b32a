// Fl-TWAdjust: the plug-in's entry point. It only adapts the host's clip record to the portable
// render road.
#include <windows.h>

#include "filters/adjust/AdjustRender.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"

void PluginAttach() {}
void PluginDetach() {}

extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    switch (selector) {
    case 0: {
        HostClipRecord* rec = *clip;
        return adjust::RenderClip(HostMemoryServices(), rec->hParams, ViewOf(rec->pmSource), ViewOf(rec->pmDest));
    }
    case 1:
        return RunSettingsDialog(clip);
    default:
        return 0;
    }
}
