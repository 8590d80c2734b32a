// The rotary knob's angle arithmetic: the needle's end for a position, the mouse direction around
// the knob's centre, and one drag step. Positions are whole degrees of needle rotation, clockwise,
// unbounded (they count whole turns); directions are whole degrees clockwise from straight up,
// 0 to 359.
#pragma once

#include <cstdint>

// The needle's direction for a position: position mod 360 in 0..359.
int32_t KnobNeedleDirection(int32_t position);

struct KnobPoint {
    int32_t x;
    int32_t y;
};

// End of the 13-pixel needle drawn from the centre (cx, cy), y down. The needle points straight up
// at position 0; the angle factor and the truncation make it 12 pixels long at 0, 90 and 180
// degrees and 13 at 270.
KnobPoint KnobNeedleEnd(int32_t position, int32_t cx, int32_t cy);

// Direction of the mouse at (x, u) from the centre, u pointing up: 0..359.
int32_t KnobMouseDirection(int32_t x, int32_t u);

// One drag step towards the mouse direction: the position turns by the shorter way from
// *oldAngle to direction (at most half a turn) and *oldAngle becomes direction. False, with nothing
// changed, when the direction equals *oldAngle.
bool KnobDragStep(int32_t* position, int32_t* oldAngle, int32_t direction);
