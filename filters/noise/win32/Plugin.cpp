// Fl-TWNoiseReduction: the plug-in's definition for the shared entry points; a host render fetches
// the neighbouring frames first.
#include "host/win32/PluginMain.h"

#include "filters/noise/NoiseHostRender.h"
#include "filters/noise/NoiseRecord.h"
#include "ui/win32/WindowClasses.h"

const PluginDefinition kPlugin = {
    kNoiseReductionPlugin,
    {nullptr, {int32_t(sizeof(NoiseReductionParams)), noise::ReadStored, noise::RenderHook, noise::HostRender, nullptr}},
    nullptr, kCompactPluginClasses, nullptr};
