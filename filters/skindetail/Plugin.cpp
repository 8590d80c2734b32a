// Fl-TWSkinDetail: the plug-in's entry point.
#include <windows.h>

#include "filters/skindetail/SkinDetailParams.h"
#include "host/win32/PluginEntry.h"
#include "host/win32/PremInfo.h"

// Nothing is prepared here, since the frame code builds its hue table on the first render.
void PluginAttach() {}
void PluginDetach() {}

extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    switch (selector) {
    case 0: {
        HostClipRecord* rec = *clip;
        return skindetail::RenderClip(HostMemoryServices(), rec->hParams, ViewOf(rec->pmSource),
                                      ViewOf(rec->pmDest));
    }
    case 1:
        return RunSettingsDialog(clip);
    // Unknown selectors return 0, the same value as a render that found its record.
    default:
        return 0;
    }
}
