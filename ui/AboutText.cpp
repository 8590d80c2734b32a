#include "ui/AboutText.h"

#include <cstdio>

const char kAboutNoticeText[] = "Copyright \xA9 Orvalin. All rights reserved.";
const char kAboutContactText[] =
    "Telephone: +1 555 0100\n"
    "Fax: +1 555 0101\n"
    "E-mail: support@orvalin.example\n"
    "Web: www.orvalin.example";

void AboutDescriptionText(const char* internalName, char* text, size_t size)
{
    if (size == 0)
        return;
    // 0xAE is the registered sign and 0x99 the trade mark sign in Windows-1252.
    std::snprintf(text, size, "%s filter for Adobe Premiere\xAE\nPart of the Orvalin\x99 collection of Premiere plugins",
                  internalName != nullptr ? internalName : "");
}
