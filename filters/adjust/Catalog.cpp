#include "tools/PluginCatalog.h"

const PluginInfo kAdjustPlugin = {"adjust", "Fl-TWAdjust", "TW Adjust", nullptr, false};
