/*
 * Keeps the lower threshold strictly below the upper one in whole steps: with the upper at 40, the
 * entry range is 0..39 and a slide to 40 or beyond gives 39.
 */
#include "filters/skindetail/ThresholdRule.h"

namespace skindetail {

ThresholdRange LowerThresholdEntryRange(int32_t upper) { return ThresholdRange{kLowerThresholdMin, upper - 1}; }

ThresholdRange UpperThresholdEntryRange(int32_t lower) { return ThresholdRange{lower + 1, kUpperThresholdMax}; }

int32_t LowerThresholdAfterSlide(int32_t lower, int32_t upper) { return lower < upper ? lower : upper - 1; }

int32_t UpperThresholdAfterSlide(int32_t upper, int32_t lower) { return lower < upper ? upper : lower + 1; }

}  // namespace skindetail
