// Fl-TWGamut: the plug-in's entry point, which only adapts the host's clip record to the portable
// render road.
#include <windows.h>

#include "filters/gamut/GamutParams.h"
#include "host/win32/PluginEntry.h"

void PluginAttach() {}
void PluginDetach() {}

extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    return HandleXFilter(&gamut::RenderClip, selector, clip);
}
