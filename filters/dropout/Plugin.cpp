// Fl-TWDropout: the plug-in's entry point, the compact xFilter over the dropout record.
#include <windows.h>

#include "filters/compact/CompactEntry.h"
#include "filters/dropout/DropoutRecord.h"
#include "host/win32/PluginEntry.h"

void PluginAttach() {}
void PluginDetach() {}

namespace {
const CompactFilter kDropoutFilter = {int32_t(sizeof(DropoutParams)), dropout::ReadStored, dropout::RenderHook};
}

extern "C" int16_t __cdecl xFilter(int16_t selector, ClipHandle clip)
{
    return CompactXFilter(kDropoutFilter, selector, clip);
}
