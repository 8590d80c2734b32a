// The values behind the numeric entry ("Slider Control") and angle entry ("Angle Control")
// dialogs: their requests, and the checks the dialogs run on the typed text.
#pragma once

#include <cstdint>

// A number typed for a trackbar, scaled by 10^decimals.
struct NumberEntryRequest {
    const char* label;  // caption above the value; one leading '&' of a control label is skipped
    int32_t value;      // initial value in; the typed value out after OK
    int32_t minimum;    // inclusive range, same scale
    int32_t maximum;
    int32_t decimals;   // 0 to 6
};

// An angle typed as whole turns and degrees; minimum and maximum are not used. With 1 decimal the
// value is in tenths of a degree: turns x 3600 + the rest, any sign.
struct AngleEntryRequest {
    const char* label;
    int32_t value;
    int32_t minimum;
    int32_t maximum;
    int32_t decimals;
};

// The label without one leading '&'.
const char* EntryLabelText(const char* label);

// The text is a valid number inside the request's range: *value gets it.
bool ReadNumberEntry(const NumberEntryRequest& request, const char* text, int32_t* value);

// An angle value split into whole turns and the rest (both carry the value's sign), and joined
// back. The join is exact in 64 bits; a result outside int32 does not join.
struct AngleParts {
    int32_t turns;
    int32_t rest;
};
AngleParts SplitAngle(int32_t value);
bool JoinAngle(int32_t turns, int32_t rest, int32_t* value);

// Which field of the angle dialog holds a bad entry.
enum class AngleField { kNone, kDegrees, kTurns };

// Reads the degrees text with the request's decimals and the turns text without decimals; kNone
// and *value = the joined angle when both are valid and the angle fits. A turns count whose angle
// passes the int32 range is a bad turns field.
AngleField ReadAngleEntry(const char* turnsText, const char* degreesText, int32_t decimals, int32_t* value);
