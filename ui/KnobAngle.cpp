/*
 * Converts between knob positions, needle ends and mouse directions, and turns a change of
 * direction into a position step.
 */
#include "ui/KnobAngle.h"

#include <cmath>

int32_t KnobNeedleDirection(int32_t position)
{
    const int32_t d = position % 360;
    return d < 0 ? d + 360 : d;
}

KnobPoint KnobNeedleEnd(int32_t position, int32_t cx, int32_t cy)
{
    const int32_t a = position % 3600;  // the remainder keeps the position's sign
    const double t = -(a - 270.0) * 0.01745329;
    const int32_t dx = int32_t(std::cos(t) * 13);
    const int32_t dy = int32_t(std::sin(t) * 13);
    return {cx - dx, cy + dy};
}

int32_t KnobMouseDirection(int32_t x, int32_t u)
{
    if (x == 0)
        return u < 0 ? 180 : 0;
    // With x first the angle runs from straight up; x = 10, u = 0 gives just over 90 and truncates
    // to 90.
    int32_t c = int32_t(std::atan2(double(x), double(u)) * 57.29578778556937);
    if (c < 0)
        c += 360;
    return c;
}

bool KnobDragStep(int32_t* position, int32_t* oldAngle, int32_t direction)
{
    if (direction == *oldAngle)
        return false;
    // From 350 to 10 the difference is -340, corrected to +20.
    int32_t e = direction - *oldAngle;
    if (e < -180)
        e += 360;
    if (e > 180)
        e -= 360;
    *position += e;
    *oldAngle = direction;
    return true;
}
