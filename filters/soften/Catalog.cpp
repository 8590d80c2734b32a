/*
 * Defines the soften filter's identity: its names and its record layout.
 */
#include "filters/soften/SoftenParams.h"
#include "host/PluginIdentity.h"

const PluginInfo kSoftenPlugin = {"soften", "Fl-TWSoften", "TW Soften", &soften::kLayout};
