// Fl-TWSkinDetail: the plug-in's definition for the shared entry points.
#include "host/win32/PluginMain.h"

#include "filters/skindetail/SkinDetailParams.h"
#include "filters/skindetail/win32/SkinDetailDialog.h"
#include "scopes/win32/Scopes.h"
#include "ui/win32/FloatingPreview.h"
#include "ui/win32/Monitor.h"
#include "ui/win32/WindowClasses.h"

// The filter renders through its own RenderClip, so the second half of the render member stays
// empty. The rest names the dialog, the window classes and the monitor, preview and scope
// procedures.
const PluginDefinition kPlugin = {kSkinDetailPlugin, {&skindetail::RenderClip, {}}, SkinDetailSettingsDialogProc,
                                  kKnobPluginClasses, SampleMonitorProc,
                                  FloatingPreviewProc, WaveformWindowProc, VectorscopeWindowProc};
