// Fl-TWGaussianBlur: the plug-in's definition for the shared entry points.
#include "host/win32/PluginMain.h"

#include "filters/blur/BlurParams.h"
#include "filters/blur/win32/BlurDialog.h"
#include "filters/compact/win32/CompactMonitor.h"
#include "ui/win32/WindowClasses.h"

// Host renders go through the same blur::RenderHook that the dialog's form uses, so a change to
// the hook shows in both the preview and the final output.
const PluginDefinition kPlugin = {
    kGaussianBlurPlugin,
    {nullptr,
     {int32_t(sizeof(blur::BlurParams)), blur::ReadStored, RenderRecordBytes<blur::BlurParams, blur::RenderHook>,
      nullptr, nullptr}},
    BlurSettingsDialogProc,
    kCompactPluginClasses,
    CompactSampleMonitorProc,
    CompactFloatingPreviewProc};
