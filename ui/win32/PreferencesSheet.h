// The preferences property sheet opened from every settings dialog.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/Preferences.h"

// Lets the user edit the preferences of the open dialog; saves them itself.
void ShowPreferencesSheet(uint8_t* block, Preferences* prefs);
