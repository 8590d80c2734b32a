// The texts of the about box.
#pragma once

#include <cstddef>

// The two-line description under the picture: the plug-in's internal name with the fixed text
// (in Windows-1252) after it, cut to fit size bytes with its terminating zero.
void AboutDescriptionText(const char* internalName, char* text, size_t size);

// The maker's notice line and the four contact lines.
extern const char kAboutNoticeText[];
extern const char kAboutContactText[];
