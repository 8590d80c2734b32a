/*
 * Defines the plugin's identity record and ties it to its parameter layout.
 */
#include "filters/bandwidth/BandwidthParams.h"
#include "host/PluginIdentity.h"

const PluginInfo kBandwidthPlugin = {"bandwidth", "Fl-TWBandwidth", "TW Bandwidth Limit", &bandwidth::kBandwidthLayout};
