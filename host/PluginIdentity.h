// Who each of the nine plug-ins is: file and menu names and the description of its parameter
// record. Each filter's folder defines its entry (filters/<name>/Catalog.cpp); the plug-in's entry
// point, the resource generator and the tools read them.
#pragma once

#include "host/RecordLayout.h"

struct PluginInfo {
    const char* key;        // short name used on the tools' command lines ("adjust")
    const char* fileName;   // "Fl-TWAdjust"
    const char* menuName;   // "TW Adjust"
    const RecordLayout* record;  // null until the filter's record exists
};

extern const PluginInfo kAdjustPlugin, kGamutPlugin, kSkinDetailPlugin, kGaussianBlurPlugin,
    kBandwidthPlugin, kSharpenPlugin, kSoftenPlugin, kNoiseReductionPlugin, kDropoutPlugin;
