/*
 * Ties the dropout filter's identifying strings to its record layout.
 */
#include "host/PluginIdentity.h"

#include "filters/dropout/DropoutRecord.h"

const PluginInfo kDropoutPlugin = {"dropout", "Fl-TWDropout", "TW Dropout", &kDropoutLayout};
