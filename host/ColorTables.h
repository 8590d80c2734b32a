// Constant colour tables, 16-bit colour triples and 1-bit mask buffers.
//
// The per-pixel loops of the filters, scopes and overlays do only table reads, additions and
// integer multiplications on these tables; they index them with raw byte values (0..255) and, for
// the YUV-to-RGB terms, with signed chroma plus 256. The tables are initialised data made by
// tools/gen (twgentables) and checked in as host/ColorTablesData.cpp; nothing is computed at run
// time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/HostRecords.h"

// Luma weights: [v] = 0.299 v, [256 + v] = 0.587 v, [512 + v] = 0.114 v, v = 0..255, each rounded
// half up. Luma of a pixel = [R] + [256 + G] + [512 + B], 0..255.
constexpr int kLumaWeightCount = 3 * 256;
// Chroma terms T0..T5, [t * 256 + v] = w_t v rounded half up, w = 0.147, 0.289, 0.437, 0.615,
// 0.515, 0.100. U = T2[B] - T0[R] - T1[G] (-111..111), V = T3[R] - T4[G] - T5[B] (-157..157).
constexpr int kChromaTermCount = 6 * 256;
// YUV-to-RGB terms I0..I3, [t * 512 + c + 256] = w_t c for c = -256..255, rounded half away from
// zero, w = 1.140 (red from V), -0.394 (green from U), -0.581 (green from V), 2.028 (blue from U).
constexpr int kYuvToRgbCount = 4 * 512;
// Chroma magnitude: [u * 160 + v] = sqrt(u^2 + v^2) rounded half up, u, v = 0..159 (|U|, |V|).
constexpr int kChromaMagnitudeSide = 160;
constexpr int kChromaMagnitudeCount = kChromaMagnitudeSide * kChromaMagnitudeSide;

#pragma pack(push, 1)
// The luma weights followed by the chroma terms and the YUV-to-RGB terms, one constant block.
struct YuvTables {
    uint8_t lumaWeights[kLumaWeightCount];
    uint8_t chromaTerms[kChromaTermCount];
    int16_t yuvToRgb[kYuvToRgbCount];
};
#pragma pack(pop)
static_assert(offsetof(YuvTables, lumaWeights) == 0, "YuvTables.lumaWeights");
static_assert(offsetof(YuvTables, chromaTerms) == 768, "YuvTables.chromaTerms");
static_assert(offsetof(YuvTables, yuvToRgb) == 2304, "YuvTables.yuvToRgb");
static_assert(sizeof(YuvTables) == 6400, "YuvTables size");

extern const YuvTables kYuvTables;
extern const uint8_t kChromaMagnitudeTable[kChromaMagnitudeCount];

inline const uint8_t* GetLumaWeightTable() { return kYuvTables.lumaWeights; }
inline const uint8_t* GetChromaTermTable() { return kYuvTables.chromaTerms; }
inline const int16_t* GetYuvToRgbTable() { return kYuvTables.yuvToRgb; }
inline const uint8_t* GetChromaMagnitudeTable() { return kChromaMagnitudeTable; }

// A colour of the drawing and dialog code: the 8-bit channel value is the high byte of each
// field; colours made here have a zero low byte, and readers take the high byte.
struct Color16 {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};
static_assert(sizeof(Color16) == 6, "Color16 size");

// Reads pixel (x, y) of the map (y = 0 at the top of the picture) as a Color16. No bounds test:
// callers pass a point inside the frame.
void ReadPixelRgb16(int32_t x, int32_t y, Color16* out, PixMapHandle pm);

// Stores the high bytes of red, green and blue into bytes 1, 2 and 3 of out; byte 0 is left as
// it was (the colour slots of the sample statistics).
void Color16ToBytes(const Color16& color, uint8_t out[4]);

#pragma pack(push, 1)
// A Windows bitmap information header (40 bytes).
struct BitmapHeader {
    uint32_t size;           // 40
    int32_t width;
    int32_t height;
    uint16_t planes;         // 1
    uint16_t bitCount;
    uint8_t unused[24];      // compression .. colours important: zero
};
// One block: the header, 4 bytes never written, then `height` rows of BitmapRowBytes bytes.
struct BitmapBuffer {
    BitmapHeader header;
    uint8_t spare[4];
};
#pragma pack(pop)
static_assert(sizeof(BitmapHeader) == 40, "BitmapHeader size");
static_assert(offsetof(BitmapHeader, width) == 4, "BitmapHeader.width");
static_assert(offsetof(BitmapHeader, height) == 8, "BitmapHeader.height");
static_assert(offsetof(BitmapHeader, planes) == 12, "BitmapHeader.planes");
static_assert(offsetof(BitmapHeader, bitCount) == 14, "BitmapHeader.bitCount");
static_assert(sizeof(BitmapBuffer) == 44, "BitmapBuffer rows start at byte 44");

// Bytes of one row: bitCount x width bits padded to a multiple of 16 bits.
inline int32_t BitmapRowBytes(int32_t bitCount, int32_t width) { return (bitCount * width + 15) / 16 * 2; }
inline uint8_t* BitmapRows(BitmapBuffer* b) { return reinterpret_cast<uint8_t*>(b) + sizeof(BitmapBuffer); }
inline const uint8_t* BitmapRows(const BitmapBuffer* b)
{
    return reinterpret_cast<const uint8_t*>(b) + sizeof(BitmapBuffer);
}
// Bit of mask pixel x within its row: bit 0x80 >> (x mod 8) of byte x / 8.
inline uint8_t MaskBit(int32_t x) { return static_cast<uint8_t>(0x80u >> (x & 7)); }

// Allocates a block of `bytes` (the host's NewMemPtr in the plug-ins); null on failure.
typedef void* (*BitmapAllocator)(int32_t bytes);

// Makes a bitmap buffer for rect (width right - left, height bottom - top) with bitCount bits per
// pixel: allocates it with `allocate`, fills the header and leaves the spare bytes and the rows as
// allocated. Stores the block (or null) in *out and returns it. A rectangle with a negative side,
// or one whose block would not fit in 31 bits, gives null without allocating.
BitmapBuffer* NewBitmapBuffer(BitmapBuffer** out, int32_t bitCount, const Rect32& rect, BitmapAllocator allocate);
