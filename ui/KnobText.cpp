/*
 * Splits the angle into turns and rest and negates both, so 4500 becomes -1 and -900, formatted
 * and appended in turn.
 */
#include "ui/KnobText.h"

#include <cstring>

#include "ui/NumberText.h"

void FormatKnobAngleText(int32_t angle, char* text)
{
    const int32_t turns = angle / 3600;
    const int32_t rest = angle % 3600;
    char part[256];
    text[0] = '\0';
    if (turns != 0) {
        FormatFixed(-turns, 0, ":", part);
        std::strcat(text, part);
    }
    FormatFixed(-rest, 1, "\xB0", part);
    std::strcat(text, part);
}
