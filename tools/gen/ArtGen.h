// The plug-ins' own pictures, drawn with integer arithmetic and written as 8-bit BMP files:
// the rotary knob (bitmap 129) and the about box's background (500) and strip (501).
// `twgenart SOURCE_ROOT` writes them into resources/shared/; a test regenerates and compares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArtPicture {
    std::string fileName;           // under resources/shared/
    std::vector<uint8_t> bmpBytes;  // the whole .bmp file
};

// 32 x 32, 15 colours: a shaded grey knob on pure green (0, 255, 0), the transparent key.
ArtPicture KnobArt();
// 430 x 120: the about box's background picture.
ArtPicture AboutBackgroundArt();
// 156 x 26: the colour-bar strip under the description.
ArtPicture AboutStripArt();

std::vector<ArtPicture> AllArt();
