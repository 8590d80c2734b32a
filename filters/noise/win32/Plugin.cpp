// Fl-TWNoiseReduction: the plug-in's definition for the shared entry points; a host render fetches
// the neighbouring frames first.
#include "host/win32/PluginMain.h"

#include "filters/compact/win32/CompactMonitor.h"
#include "filters/noise/NoiseHostRender.h"
#include "filters/noise/NoiseRecord.h"
#include "filters/noise/win32/NoiseDialog.h"
#include "ui/win32/WindowClasses.h"

const PluginDefinition kPlugin = {
    kNoiseReductionPlugin,
    {nullptr, {int32_t(sizeof(NoiseReductionParams)), noise::ReadStored, noise::RenderHook, noise::HostRender, nullptr}},
    NoiseSettingsDialogProc,
    kCompactPluginClasses,
    CompactSampleMonitorProc,
    CompactFloatingPreviewProc};
