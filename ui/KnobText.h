// The text beside a rotary knob of the settings dialogs (the adjustment dialog's hue, the skin
// detail dialog's centre angle).
#pragma once

#include <cstdint>

// The shown angle is the negated stored angle (tenths of a degree): whole turns first when there
// are any ("-1:"), then the rest with one decimal and the degree sign (0xB0 of the ANSI code
// page). text holds 256 bytes.
void FormatKnobAngleText(int32_t angle, char* text);
