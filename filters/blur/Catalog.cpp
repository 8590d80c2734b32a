#include "tools/PluginCatalog.h"

const PluginInfo kGaussianBlurPlugin = {"blur", "Fl-TWGaussianBlur", "TW Gaussian Blur", nullptr, false};
