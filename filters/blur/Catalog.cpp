/*
 * Joins the blur's names and its record layout in one entry.
 */
#include "filters/blur/BlurParams.h"
#include "host/PluginIdentity.h"

const PluginInfo kGaussianBlurPlugin = {"blur", "Fl-TWGaussianBlur", "TW Gaussian Blur", &blur::kLayout};
