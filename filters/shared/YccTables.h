// Full-range YCbCr tables of the blur, bandwidth limit, sharpen and soften filters. With the
// luma weights of host/ColorTables.h (GetLumaWeightTable) they turn a pixel into
//   Y  = Lw[R] + Lw[256 + G] + Lw[512 + B]
//   Cb = Ct[512 + B] - Ct[R] - Ct[256 + G] + 128
//   Cr = Ct[768 + R] - Ct[1024 + G] - Ct[1280 + B] + 128
// and back with R = Y + It[Cr], G = Y - It[256 + Cb] - It[512 + Cr], B = Y + It[768 + Cb].
// Generated data (tools/gen, twgentables): filters/shared/YccTablesData.cpp.
#pragma once

#include <cstdint>

#include "host/ColorTables.h"

// Chroma terms Ct, [row * 256 + v] = w v rounded half up, rows w = 0.168736, 0.331264, 0.5, 0.5,
// 0.418688, 0.081312; both 0.5 rows give 127 at v = 255.
constexpr int kYccChromaCount = 6 * 256;
// Inverse terms It, [row * 256 + v] = w (v - 128) rounded half away from zero, rows w = 1.402,
// 0.344136, 0.714136, 1.772.
constexpr int kYccInverseCount = 4 * 256;

extern const uint8_t kYccChromaTable[kYccChromaCount];
extern const int16_t kYccInverseTable[kYccInverseCount];

// A table row as floor((multiplier x + addend) / 2^shift), exact over the row's 256 inputs (the
// generator searches the smallest such form): the vector conversions compute it with one 16-bit
// multiply-add of (x, 1) and a shift. Terms 0-2 are the luma weight rows, 3-8 the chroma rows,
// 9-12 the inverse rows (over x = v - 128).
struct YccFixedTerm {
    int16_t multiplier;
    int16_t addend;
    int16_t shift;
};
constexpr int kYccFixedTermCount = 13;
extern const YccFixedTerm kYccFixedTerms[kYccFixedTermCount];

inline const uint8_t* GetYccChromaTable() { return kYccChromaTable; }
inline const int16_t* GetYccInverseTable() { return kYccInverseTable; }
