// Fl-TWAdjust: the plug-in's definition for the shared entry points.
#include "host/win32/PluginMain.h"

#include "filters/adjust/AdjustRender.h"
#include "filters/adjust/win32/AdjustDialog.h"
#include "scopes/win32/Scopes.h"
#include "ui/win32/FloatingPreview.h"
#include "ui/win32/Monitor.h"
#include "ui/win32/WindowClasses.h"

// Filled by position, so the order must follow PluginDefinition: the render entry is
// adjust::RenderClip, the settings dialog comes next, and the last four are the monitor, preview,
// waveform and vectorscope procedures.
const PluginDefinition kPlugin = {kAdjustPlugin, {&adjust::RenderClip, {}}, AdjustSettingsDialogProc,
                                  kKnobPluginClasses, SampleMonitorProc,
                                  FloatingPreviewProc, WaveformWindowProc, VectorscopeWindowProc};
