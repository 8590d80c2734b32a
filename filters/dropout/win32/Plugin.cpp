// Fl-TWDropout: the plug-in's definition for the shared entry points.
#include "host/win32/PluginMain.h"

#include "filters/dropout/DropoutRecord.h"
#include "filters/dropout/win32/DropoutDialog.h"
#include "filters/compact/win32/CompactMonitor.h"
#include "ui/win32/WindowClasses.h"

// The record size, ReadStored and RenderHook are the same three that xFilter hands to
// CompactXFilter in filters/dropout/Plugin.cpp; change both places together.
const PluginDefinition kPlugin = {
    kDropoutPlugin,
    {nullptr, {int32_t(sizeof(DropoutParams)), dropout::ReadStored, dropout::RenderHook, nullptr, nullptr}},
    DropoutSettingsDialogProc,
    kCompactPluginClasses,
    CompactSampleMonitorProc,
    CompactFloatingPreviewProc};
