// The nine plug-ins as the tools see them.
#pragma once

#include "host/PluginIdentity.h"

const PluginInfo* const* AllPlugins(int* count);
const PluginInfo* FindPlugin(const char* keyOrFileName);
