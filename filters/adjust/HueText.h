// The text of the adjustment dialog's hue knob.
#pragma once

#include <cstdint>

// The shown angle is the negated hue (tenths of a degree): whole turns first when there are any
// ("-1:"), then the rest with one decimal and the degree sign (0xB0 of the ANSI code page).
// text holds 256 bytes.
void FormatHueText(int32_t hue, char* text);
