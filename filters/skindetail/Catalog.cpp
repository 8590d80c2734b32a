#include "tools/PluginCatalog.h"

const PluginInfo kSkinDetailPlugin = {"skindetail", "Fl-TWSkinDetail", "TW Skin Detail", nullptr, false};
