#include "tools/PluginCatalog.h"

const PluginInfo kDropoutPlugin = {"dropout", "Fl-TWDropout", "TW Dropout", nullptr, false};
