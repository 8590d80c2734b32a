// Fl-TWSharpen: the plug-in's definition for the shared entry points.
#include "host/win32/PluginMain.h"

#include "filters/sharpen/SharpenParams.h"
#include "filters/sharpen/win32/SharpenDialog.h"
#include "filters/compact/win32/CompactMonitor.h"
#include "ui/win32/WindowClasses.h"

// Joins the plug-in's identity, its record size and hooks, and its window procedures.
// RenderRecordBytes is instantiated with the record type and RenderHook, which leads a render to
// SharpenFrame.
const PluginDefinition kPlugin = {
    kSharpenPlugin,
    {nullptr,
     {int32_t(sizeof(sharpen::SharpenParams)), sharpen::ReadStored,
      RenderRecordBytes<sharpen::SharpenParams, sharpen::RenderHook>, nullptr, nullptr}},
    SharpenSettingsDialogProc,
    kCompactPluginClasses,
    CompactSampleMonitorProc,
    CompactFloatingPreviewProc};
