// Fl-TWSoften: the plug-in's entry point.
#include <windows.h>

#include "filters/compact/CompactEntry.h"
#include "filters/soften/SoftenParams.h"
#include "host/win32/PluginEntry.h"

// The window classes of the settings dialog come with the dialog.
void PluginAttach() {}
void PluginDetach() {}

namespace {
const CompactFilter kFilter = {int32_t(sizeof(soften::SoftenParams)), soften::ReadStored,
                               RenderRecordBytes<soften::SoftenParams, soften::RenderHook>};
}

extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    return CompactXFilter(kFilter, selector, clip);
}
