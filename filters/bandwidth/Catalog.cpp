#include "filters/bandwidth/BandwidthParams.h"
#include "tools/PluginCatalog.h"

const PluginInfo kBandwidthPlugin = {"bandwidth", "Fl-TWBandwidth", "TW Bandwidth Limit", &bandwidth::kBandwidthLayout};
