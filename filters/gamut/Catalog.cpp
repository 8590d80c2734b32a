/*
 * Ties the gamut plug-in's name strings to its record layout.
 */
#include "filters/gamut/GamutParams.h"
#include "host/PluginIdentity.h"

const PluginInfo kGamutPlugin = {"gamut", "Fl-TWGamut", "TW Gamut Limit", &gamut::kGamutLayout};
