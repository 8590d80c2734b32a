// The preferences property sheet opened from every settings dialog.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/Preferences.h"

// Runs the modal sheet "Orvalin Preferences", owned by the host's last active popup, over prefs
// (the open dialog's Preferences, whose block is `block`): the pages edit the record in place and
// save it to the registry at Apply or OK. A bad field refuses the apply and keeps the sheet open
// on its page. The caller re-applies the preferences to its record afterwards in every case.
void ShowPreferencesSheet(uint8_t* block, Preferences* prefs);
