#include "filters/gamut/GamutParams.h"
#include "tools/PluginCatalog.h"

const PluginInfo kGamutPlugin = {"gamut", "Fl-TWGamut", "TW Gamut Limit", &gamut::kGamutLayout};
