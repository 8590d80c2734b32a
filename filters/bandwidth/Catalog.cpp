#include "tools/PluginCatalog.h"

const PluginInfo kBandwidthPlugin = {"bandwidth", "Fl-TWBandwidth", "TW Bandwidth Limit", nullptr, false};
