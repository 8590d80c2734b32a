// Fl-TWGamut: the plug-in's definition for the shared entry points.
#include "host/win32/PluginMain.h"

#include "filters/gamut/GamutParams.h"
#include "filters/gamut/win32/GamutDialog.h"
#include "scopes/win32/Scopes.h"
#include "ui/win32/FloatingPreview.h"
#include "ui/win32/Monitor.h"
#include "ui/win32/WindowClasses.h"

// Filled by position: the render entry and settings dialog come first, then the window classes and
// window procedures. Procedures of the same signature can be swapped without a compile error.
const PluginDefinition kPlugin = {kGamutPlugin, {&gamut::RenderClip, {}}, GamutSettingsDialogProc,
                                  kScopePluginClasses, SampleMonitorProc,
                                  FloatingPreviewProc, WaveformWindowProc, VectorscopeWindowProc};
