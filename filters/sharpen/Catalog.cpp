#include "filters/sharpen/SharpenParams.h"
#include "tools/PluginCatalog.h"

const PluginInfo kSharpenPlugin = {"sharpen", "Fl-TWSharpen", "TW Sharpen", &sharpen::kLayout};
