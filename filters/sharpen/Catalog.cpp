#include "tools/PluginCatalog.h"

const PluginInfo kSharpenPlugin = {"sharpen", "Fl-TWSharpen", "TW Sharpen", nullptr, false};
