#include "ui/win32/PreferencesSheet.h"

// The sheet's pages come with the preferences sheet; until then the Preferences button changes
// nothing and the dialog keeps the preferences it loaded.
void ShowPreferencesSheet(uint8_t*, Preferences*) {}
