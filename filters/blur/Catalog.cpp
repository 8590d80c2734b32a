#include "filters/blur/BlurParams.h"
#include "tools/PluginCatalog.h"

const PluginInfo kGaussianBlurPlugin = {"blur", "Fl-TWGaussianBlur", "TW Gaussian Blur", &blur::kLayout};
