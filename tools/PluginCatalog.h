// The nine plug-ins as the tools see them: file and menu names and, once a filter has it, the
// description of its parameter record.
#pragma once

#include "host/RecordLayout.h"

struct PluginInfo {
    const char* key;        // short name used on the tools' command lines ("adjust")
    const char* fileName;   // "Fl-TWAdjust"
    const char* menuName;   // "TW Adjust"
    const RecordLayout* record;  // null until the filter's record exists
};

// Defined in each filter's folder (filters/<name>/Catalog.cpp).
extern const PluginInfo kAdjustPlugin, kGamutPlugin, kSkinDetailPlugin, kGaussianBlurPlugin,
    kBandwidthPlugin, kSharpenPlugin, kSoftenPlugin, kNoiseReductionPlugin, kDropoutPlugin;

const PluginInfo* const* AllPlugins(int* count);
const PluginInfo* FindPlugin(const char* keyOrFileName);
