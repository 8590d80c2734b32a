// Whole frames to full-range YCbCr and back (blur, sharpen and soften filters in their Luma and
// Chroma modes), and the channel choice of those filters as a set of pixel bytes.
//
// YCbCr form of a pixel: byte 2 (red) holds Y, byte 1 (green) Cb + 128, byte 0 (blue) Cr + 128,
// byte 3 (alpha) is the source's. The tables are those of filters/shared/YccTables.h.
#pragma once

#include <cstdint>

#include "filters/shared/VectorCode.h"

// The record's `channels` value (1..8, 0 unused) as a mask of pixel bytes: 1 byte 0 (blue, or Cr),
// 2 byte 1 (green, or Cb), 4 byte 2 (red, or Y), 8 byte 3 (alpha). Choices: 1 "RGB" 7, 2 "RGBA" 15,
// 3 "Red" 4, 4 "Green" 2, 5 "Blue" 1, 6 "Alpha" 8, 7 "Luma" 4, 8 "Chroma" 3.
constexpr int32_t kChannelChoices = 9;
extern const int16_t kChannelMaskTable[kChannelChoices];
// The mask of a choice; 0 (no byte) for a value outside the table, which only a damaged record
// holds.
int16_t ChannelMaskFor(int32_t channels);
constexpr int32_t kChannelsLuma = 7;
constexpr int32_t kChannelsChroma = 8;

// One pixel each way, written as the formulas read (the frame loops below give the same bytes):
//   Y = Lw[R] + Lw[256 + G] + Lw[512 + B], Cb = Ct[512 + B] - Ct[R] - Ct[256 + G] + 128,
//   Cr = Ct[768 + R] - Ct[1024 + G] - Ct[1280 + B] + 128, each stored as its low byte;
//   R = Y + It[Cr], G = Y - It[256 + Cb] - It[512 + Cr], B = Y + It[768 + Cb], each clamped to 0..255;
// alpha kept.
uint32_t YccOfPixel(uint32_t rgb);
uint32_t RgbOfYccPixel(uint32_t ycc);

// Writes the YCbCr form of every source pixel into the destination. Both frames are width x
// height pixels whose rows advance by rowBytes from `pixels`; they may be the same frame.
void ConvertFrameToYcc(const uint8_t* srcPixels, uint8_t* dstPixels, int32_t width, int32_t height, int32_t rowBytes);
// Converts a frame in YCbCr form back to RGB in place, each colour clamped to 0..255, alpha kept.
void ConvertFrameFromYcc(uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes);

// The same with a chosen code (all give the same bytes); the two above use kFastest.
void ConvertFrameToYccUsing(VectorCode code, const uint8_t* srcPixels, uint8_t* dstPixels, int32_t width,
                            int32_t height, int32_t rowBytes);
void ConvertFrameFromYccUsing(VectorCode code, uint8_t* pixels, int32_t width, int32_t height, int32_t rowBytes);
