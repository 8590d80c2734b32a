/*
 * Gives the host code this plug-in's names and record layout.
 */
#include "filters/skindetail/SkinDetailParams.h"
#include "host/PluginIdentity.h"

const PluginInfo kSkinDetailPlugin = {"skindetail", "Fl-TWSkinDetail", "TW Skin Detail", &skindetail::kSkinDetailLayout};
