/*
 * Converts between scaled int32 values and dialog text, using the C locale's decimal separator in
 * both directions. Formatting clamps the decimals to the range of the power table; parsing gathers
 * digits in 64 bits and checks the int32 range only at the end.
 */
#include "ui/NumberText.h"

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {
const int32_t kPowersOfTen[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};

char DecimalSeparator()
{
    const std::lconv* lc = std::localeconv();
    return (lc != nullptr && lc->decimal_point != nullptr && lc->decimal_point[0] != 0) ? lc->decimal_point[0]
                                                                                       : '.';
}
}  // namespace

void FormatFixed(int32_t value, int32_t decimals, const char* suffix, char* text)
{
    if (decimals > 6)
        decimals = 6;
    if (decimals < 0)
        decimals = 0;
    int64_t v = value;
    const char* sign = "";
    if (v < 0) {
        // The sign is kept apart because the whole part can lose it: -5 with 2 decimals splits
        // into 0 and 05, printed as -0.05.
        sign = "-";
        v = -v;
    }
    const int64_t p = kPowersOfTen[decimals];
    if (decimals > 0)
        std::snprintf(text, 256, "%s%d%c%0*d%s", sign, int(v / p), DecimalSeparator(), int(decimals), int(v % p),
                      suffix);
    else
        std::snprintf(text, 256, "%s%d%s", sign, int(v), suffix);
}

uint8_t ParseFixed(int32_t* value, const char* text, int32_t decimals)
{
    const char separator = DecimalSeparator();
    uint8_t valid = 1;
    bool separatorSeen = false, digitSeen = false, minusSeen = false;
    int32_t typedDecimals = 0;
    int64_t running = 0;
    for (const char* c = text; *c != 0; ++c) {
        if (*c == separator) {
            if (separatorSeen) {
                valid = 0;
                break;
            }
            // With no decimals wanted, the number ends at the separator and stays valid: 12.7
            // gives 12 where the separator is a point.
            if (decimals <= 0)
                break;
            separatorSeen = true;
        } else if (*c == '-') {
            if (minusSeen) {
                valid = 0;
                break;
            }
            if (digitSeen || separatorSeen)
                valid = 0;
            minusSeen = true;
        } else if (*c >= '0' && *c <= '9') {
            running = running * 10 + (*c - '0');
            if (running > (int64_t(1) << 40))
                running = int64_t(1) << 40;  // out of range already; keeps the arithmetic bounded
            digitSeen = true;
            // Once enough decimals are typed, the rest of the text is neither read nor checked.
            if (separatorSeen && ++typedDecimals >= decimals)
                break;
        } else {
            valid = 0;
            break;
        }
    }
    if (!digitSeen)
        valid = 0;
    // Missing decimals count as zeros: 1.5 with 2 decimals arrives as 15 with one decimal typed,
    // so one step makes 150.
    for (int32_t i = typedDecimals; i < decimals && i < 7; ++i)
        running *= 10;
    if (minusSeen)
        running = -running;
    if (running > INT32_MAX || running < INT32_MIN) {
        valid = 0;
        running = running < 0 ? INT32_MIN : INT32_MAX;
    }
    *value = int32_t(running);
    return valid;
}
