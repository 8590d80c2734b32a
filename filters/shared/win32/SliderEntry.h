// The typed value of a trackbar row in the gamut limit, skin detail and compact settings dialogs.
#pragma once

#include <windows.h>

#include <cstdint>

// The value text `textId` of a trackbar row, its trackbar textId - 1 and its label textId - 2:
// the number entry dialog (labelled with the row's label) edits *value inside minimum..maximum,
// keeping it on Cancel; the trackbar moves to the result. The entry counts as a change whether
// or not the user typed anything: *changed is set and the open dialog's filtered frame is marked
// stale, so the change tail renders again.
void EditSliderValue(HWND dialog, int32_t textId, int32_t* value, uint8_t* changed, int32_t minimum, int32_t maximum,
                     int32_t decimals);
