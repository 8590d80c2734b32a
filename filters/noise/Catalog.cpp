/*
 * Ties the noise reduction plug-in's names to its record layout.
 */
#include "host/PluginIdentity.h"

#include "filters/noise/NoiseRecord.h"

const PluginInfo kNoiseReductionPlugin = {"noise", "Fl-TWNoiseReduction", "TW Noise Reduction", &kNoiseReductionLayout};
