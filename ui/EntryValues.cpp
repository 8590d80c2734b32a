/*
 * Turns typed text into checked numbers: ParseFixed reads the text, a range test or JoinAngle
 * judges the result, and *value is written only after the last check passes, so a refused entry
 * leaves the caller's number as it was.
 */
#include "ui/EntryValues.h"

#include "ui/NumberText.h"

namespace {
constexpr int32_t kUnitsPerTurn = 3600;  // tenths of a degree in one turn
}

const char* EntryLabelText(const char* label)
{
    if (label == nullptr)
        return "";
    return label[0] == '&' ? label + 1 : label;
}

bool ReadNumberEntry(const NumberEntryRequest& request, const char* text, int32_t* value)
{
    int32_t v = 0;
    if (!ParseFixed(&v, text, request.decimals))
        return false;
    if (v < request.minimum || v > request.maximum)
        return false;
    *value = v;
    return true;
}

AngleParts SplitAngle(int32_t value)
{
    // C++ division truncates toward zero and the remainder takes the dividend's sign.
    return {value / kUnitsPerTurn, value % kUnitsPerTurn};
}

bool JoinAngle(int32_t turns, int32_t rest, int32_t* value)
{
    // Widened before multiplying: 600000 turns give 2160000000, which is past INT32_MAX.
    const int64_t joined = int64_t(turns) * kUnitsPerTurn + rest;
    if (joined < INT32_MIN || joined > INT32_MAX)
        return false;
    *value = int32_t(joined);
    return true;
}

AngleField ReadAngleEntry(const char* turnsText, const char* degreesText, int32_t decimals, int32_t* value)
{
    int32_t rest = 0, turns = 0;
    // Degrees are tested first, so when both fields are bad the degrees field is the one reported.
    if (!ParseFixed(&rest, degreesText, decimals))
        return AngleField::kDegrees;
    if (!ParseFixed(&turns, turnsText, 0))
        return AngleField::kTurns;
    if (!JoinAngle(turns, rest, value))
        return AngleField::kTurns;
    return AngleField::kNone;
}
