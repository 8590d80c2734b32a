#include "filters/adjust/AdjustParams.h"
#include "tools/PluginCatalog.h"

const PluginInfo kAdjustPlugin = {"adjust", "Fl-TWAdjust", "TW Adjust", &adjust::kAdjustLayout};
