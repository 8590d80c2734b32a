// Scaled integers as dialog text: a value with N decimals is stored as the number times 10^N.
#pragma once

#include <cstdint>

// Writes value / 10^decimals (decimals above 6 taken as 6) followed by suffix into text, a buffer
// of 256 bytes.
void FormatFixed(int32_t value, int32_t decimals, const char* suffix, char* text);

// Reads text as a scaled integer with the given decimals; the value is stored even when the text
// is invalid. Invalid when the magnitude passes the int32 range.
uint8_t ParseFixed(int32_t* value, const char* text, int32_t decimals);
