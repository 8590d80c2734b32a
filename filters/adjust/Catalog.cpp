/*
 * Ties the adjustment filter's identity strings to its parameter record layout.
 */
#include "filters/adjust/AdjustParams.h"
#include "host/PluginIdentity.h"

const PluginInfo kAdjustPlugin = {"adjust", "Fl-TWAdjust", "TW Adjust", &adjust::kAdjustLayout};
