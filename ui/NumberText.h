// Parameter values as dialog text. Values are scaled integers: a value with d decimals (0 to 6)
// is stored as the number times 10^d, so a gain of 1.25 with two decimals is 125.
#pragma once

#include <cstdint>

// Text buffers for number texts are this long (255 characters and the terminator).
constexpr int32_t kNumberTextBytes = 256;

// Writes value / 10^decimals, then suffix, into text (kNumberTextBytes long; the text is cut
// there). Decimals above 6 are taken as 6.
void FormatFixed(int32_t value, int32_t decimals, const char* suffix, char* text);

// Reads text as a scaled integer of `decimals` decimals into *value, which is stored even when
// the text is invalid. Returns 1 when the text is valid. Reading stops once all decimals are
// typed (the rest is ignored), and with 0 decimals at the separator. A number whose magnitude
// does not fit in 32 bits is invalid.
uint8_t ParseFixed(int32_t* value, const char* text, int32_t decimals);
