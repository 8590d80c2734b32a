/*
 * Builds the hue text from whole turns and a remainder, so hue -3725 gives "1:" and then 12.5
 * degrees.
 */
#include "filters/adjust/HueText.h"

#include <cstring>

#include "ui/NumberText.h"

void FormatHueText(int32_t hue, char* text)
{
    const int32_t turns = hue / 3600;
    const int32_t rest = hue % 3600;
    char part[256];
    text[0] = '\0';
    if (turns != 0) {
        FormatFixed(-turns, 0, ":", part);
        std::strcat(text, part);
    }
    FormatFixed(-rest, 1, "\xB0", part);
    std::strcat(text, part);
}
