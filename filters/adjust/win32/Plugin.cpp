// Fl-TWAdjust: the plug-in's definition for the shared entry points.
#include "host/win32/PluginMain.h"

#include "filters/adjust/AdjustRender.h"

const PluginDefinition kPlugin = {kAdjustPlugin, {&adjust::RenderClip, {}}, nullptr, 0};
