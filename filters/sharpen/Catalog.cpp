/*
 * Gives the sharpen plug-in its identity and its record layout.
 */
#include "filters/sharpen/SharpenParams.h"
#include "host/PluginIdentity.h"

const PluginInfo kSharpenPlugin = {"sharpen", "Fl-TWSharpen", "TW Sharpen", &sharpen::kLayout};
