/*
 * Converts font sizes between units; the height and width functions round by adding 0.5 before
 * truncating, so py 128 gives 12.8 + 0.5 and returns -13.
 */
#include "ui/FontScale.h"

#include <cstdlib>

FontScalePoint ScaledFontPoint(int32_t width, int32_t height, float dpiX, float dpiY)
{
    const float perPoint = 1.0f / 72.0f;
    return {int32_t(float(width) * dpiX * perPoint), int32_t(float(height) * dpiY * perPoint)};
}

int32_t ScaledFontHeight(int32_t py)
{
    return -int32_t(std::abs(py) * 0.1 + 0.5);
}

int32_t ScaledFontWidth(int32_t averageCharWidth, int32_t px, int32_t py)
{
    if (py == 0)
        return 0;
    return int32_t(double(averageCharWidth) * std::abs(px) / std::abs(py) + 0.5);
}
