/*
 * Keeps the fixed table of plug-ins and finds an entry by exact, case-sensitive match on its key
 * or its file name, so callers may pass either; a name that matches neither gives null.
 */
#include "tools/PluginCatalog.h"

#include <cstring>

const PluginInfo* const* AllPlugins(int* count)
{
    static const PluginInfo* const kAll[] = {
        &kAdjustPlugin,  &kGamutPlugin,  &kSkinDetailPlugin,    &kGaussianBlurPlugin, &kBandwidthPlugin,
        &kSharpenPlugin, &kSoftenPlugin, &kNoiseReductionPlugin, &kDropoutPlugin,
    };
    *count = int(sizeof kAll / sizeof kAll[0]);
    return kAll;
}

const PluginInfo* FindPlugin(const char* name)
{
    int n = 0;
    const PluginInfo* const* all = AllPlugins(&n);
    for (int i = 0; i < n; ++i)
        if (std::strcmp(all[i]->key, name) == 0 || std::strcmp(all[i]->fileName, name) == 0)
            return all[i];
    return nullptr;
}
