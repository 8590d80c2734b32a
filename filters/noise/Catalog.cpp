#include "tools/PluginCatalog.h"

const PluginInfo kNoiseReductionPlugin = {"noise", "Fl-TWNoiseReduction", "TW Noise Reduction", nullptr, false};
