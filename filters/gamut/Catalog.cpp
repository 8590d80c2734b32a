#include "tools/PluginCatalog.h"

const PluginInfo kGamutPlugin = {"gamut", "Fl-TWGamut", "TW Gamut Limit", nullptr, false};
