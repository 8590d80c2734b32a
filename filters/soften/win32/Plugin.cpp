// Fl-TWSoften: the plug-in's definition for the shared entry points.
#include "host/win32/PluginMain.h"

#include "filters/soften/SoftenParams.h"
#include "filters/soften/win32/SoftenDialog.h"
#include "filters/compact/win32/CompactMonitor.h"
#include "ui/win32/WindowClasses.h"

// The leading nullptr means that this filter has no clip renderer of its own; it supplies its
// record size, ReadStored and a renderer for single record bytes instead.
const PluginDefinition kPlugin = {
    kSoftenPlugin,
    {nullptr,
     {int32_t(sizeof(soften::SoftenParams)), soften::ReadStored,
      RenderRecordBytes<soften::SoftenParams, soften::RenderHook>, nullptr, nullptr}},
    SoftenSettingsDialogProc,
    kCompactPluginClasses,
    CompactSampleMonitorProc,
    CompactFloatingPreviewProc};
