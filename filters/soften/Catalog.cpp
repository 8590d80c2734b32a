#include "filters/soften/SoftenParams.h"
#include "tools/PluginCatalog.h"

const PluginInfo kSoftenPlugin = {"soften", "Fl-TWSoften", "TW Soften", &soften::kLayout};
