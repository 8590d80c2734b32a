#include "ui/NumberText.h"

#include <clocale>
#include <cstdio>

namespace {

const int32_t kPowersOfTen[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// The C library's decimal point (the plug-ins never change the locale, so it is ".").
char DecimalSeparator()
{
    const char* point = std::localeconv()->decimal_point;
    return point != nullptr && point[0] != '\0' ? point[0] : '.';
}

}  // namespace

void FormatFixed(int32_t value, int32_t decimals, const char* suffix, char* text)
{
    if (decimals > 6)
        decimals = 6;
    if (decimals < 0)
        decimals = 0;
    // The magnitude as unsigned, so that the most negative value is exact too.
    const uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    const uint32_t p = uint32_t(kPowersOfTen[decimals]);
    const char* sign = value < 0 ? "-" : "";
    if (suffix == nullptr)
        suffix = "";
    if (decimals > 0)
        std::snprintf(text, kNumberTextBytes, "%s%lu%c%0*lu%s", sign, (unsigned long)(magnitude / p),
                      DecimalSeparator(), int(decimals), (unsigned long)(magnitude % p), suffix);
    else
        std::snprintf(text, kNumberTextBytes, "%s%lu%s", sign, (unsigned long)magnitude, suffix);
}

uint8_t ParseFixed(int32_t* value, const char* text, int32_t decimals)
{
    const char separator = DecimalSeparator();
    // The digits are gathered as a magnitude in 64 bits, held at kCap once it passes the 32-bit
    // range, so that too many digits make the text invalid instead of wrapping around.
    const int64_t kCap = int64_t(1) << 32;
    int64_t magnitude = 0;
    int32_t typedDecimals = 0;
    bool separatorSeen = false, digitSeen = false, minusSeen = false;
    uint8_t valid = 1;

    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == separator) {
            if (separatorSeen) {
                valid = 0;
                break;
            }
            if (decimals <= 0)
                break;  // whole numbers only: the fraction is ignored
            separatorSeen = true;
        } else if (*c == '-') {
            if (minusSeen) {
                valid = 0;
                break;
            }
            if (digitSeen || separatorSeen)
                valid = 0;  // a minus after the number: invalid, but the number is still read
            minusSeen = true;
        } else if (*c >= '0' && *c <= '9') {
            magnitude = magnitude * 10 + (*c - '0');
            if (magnitude > kCap)
                magnitude = kCap;
            digitSeen = true;
            if (separatorSeen && ++typedDecimals >= decimals)
                break;  // all decimals typed: the rest is ignored
        } else {
            valid = 0;  // a space, "+", a comma, a letter
            break;
        }
    }
    if (!digitSeen)
        valid = 0;
    for (int32_t i = typedDecimals; i < decimals; ++i) {
        magnitude *= 10;
        if (magnitude > kCap)
            magnitude = kCap;
    }
    // Negative numbers reach one further than positive ones (-2147483648).
    const int64_t limit = minusSeen ? int64_t(1) << 31 : (int64_t(1) << 31) - 1;
    if (magnitude > limit) {
        valid = 0;
        magnitude = limit;
    }
    *value = int32_t(minusSeen ? -magnitude : magnitude);
    return valid;
}
