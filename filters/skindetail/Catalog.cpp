#include "filters/skindetail/SkinDetailParams.h"
#include "tools/PluginCatalog.h"

const PluginInfo kSkinDetailPlugin = {"skindetail", "Fl-TWSkinDetail", "TW Skin Detail", &skindetail::kSkinDetailLayout};
