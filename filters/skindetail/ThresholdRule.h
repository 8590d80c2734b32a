// The skin detail dialog's rule for its two saturation thresholds: the lower one stays below the
// upper one. The typed entries enforce it through their ranges before a value is stored; the
// trackbars after a move, by stopping the moved threshold one step short of the other.
#pragma once

#include <cstdint>

namespace skindetail {

// The trackbar ranges of the two thresholds.
constexpr int32_t kLowerThresholdMin = 0, kLowerThresholdMax = 120;
constexpr int32_t kUpperThresholdMin = 1, kUpperThresholdMax = 120;

struct ThresholdRange {
    int32_t minimum;
    int32_t maximum;
};

// What the typed entry accepts for the lower threshold (0 .. upper - 1) and for the upper one
// (lower + 1 .. 120).
ThresholdRange LowerThresholdEntryRange(int32_t upper);
ThresholdRange UpperThresholdEntryRange(int32_t lower);

// The lower threshold after its trackbar moved to `lower`: upper - 1 when it reached the upper
// one, else unchanged. The upper threshold after its trackbar moved: lower + 1 when it came down
// to the lower one.
int32_t LowerThresholdAfterSlide(int32_t lower, int32_t upper);
int32_t UpperThresholdAfterSlide(int32_t upper, int32_t lower);

}  // namespace skindetail
