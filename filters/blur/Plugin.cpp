// Fl-TWGaussianBlur: the plug-in's entry point.
#include <windows.h>

#include "filters/blur/BlurParams.h"
#include "filters/compact/CompactEntry.h"
#include "host/win32/PluginEntry.h"

// The window classes of the settings dialog come with the dialog.
void PluginAttach() {}
void PluginDetach() {}

namespace {
const CompactFilter kFilter = {int32_t(sizeof(blur::BlurParams)), blur::ReadStored,
                               RenderRecordBytes<blur::BlurParams, blur::RenderHook>};
}

extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    return CompactXFilter(kFilter, selector, clip);
}
