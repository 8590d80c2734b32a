// The generator of the constant colour tables (host/ColorTablesData.cpp and
// filters/shared/YccTablesData.cpp). Every entry is computed with integer arithmetic on the
// decimal weights, so the rounding is exactly the decimal one (1.14 x 25 = 28.5 gives 29, which
// binary floating point would not promise).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/FixedTerm.h"

namespace tablegen {

// v x weight / scale rounded to the nearest integer, halves away from zero (for non-negative
// products the same as halves up). scale is even.
int32_t RoundScaled(int64_t v, int64_t weight, int64_t scale);
// sqrt(s) rounded to the nearest integer, halves up, by exact integer square root.
int32_t RoundedSqrt(int64_t s);

std::vector<uint8_t> LumaWeights();       // 3 x 256
std::vector<uint8_t> ChromaTerms();       // 6 x 256
std::vector<int16_t> YuvToRgbTerms();     // 4 x 512
std::vector<uint8_t> ChromaMagnitudes();  // 160 x 160
std::vector<uint8_t> YccChromaTerms();    // 6 x 256
std::vector<int16_t> YccInverseTerms();   // 4 x 256

// The terms of the YCbCr conversions: luma rows 0-2, chroma rows 3-8, inverse rows 9-12 (these
// over x = v - 128).
std::vector<FixedTerm> YccFixedTerms();

// The text of the checked-in sources.
std::string ColorTablesSource();
std::string YccTablesSource();

}  // namespace tablegen
