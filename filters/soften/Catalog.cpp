#include "tools/PluginCatalog.h"

const PluginInfo kSoftenPlugin = {"soften", "Fl-TWSoften", "TW Soften", nullptr, false};
