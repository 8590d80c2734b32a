// Separable integer convolution of 32-bit frames: ConvolveRows filters every row, ConvolveColumns
// every column, each byte of a pixel (alpha, red, green, blue) with its own kernel.
//
// A kernel is an array of int16: element 0 is the divisor, elements 1..n the n taps in order along
// the line; the tap count n is passed separately and is the same for the four kernels of a call.
// Output position i of a line is
//     (sum over k = 1..n of byte(line[i - h + k - 1]) x tap k) / divisor + offset,   h = n / 2,
// summed in 32 bits, divided unsigned and truncating, with positions before the start reading the
// first pixel and positions past the end the last one. The four results are joined as
// (alpha << 24) | (red << 16) | (green << 8) | blue without masking or clamping; kernels with
// non-negative taps whose sum is the divisor keep every result in 0..255.
//
// Width and height are those of the source map's bounds, and the source's row stride serves both
// maps: the destination must have the source's size and layout, and may be the source itself.
// Rows are lines along memory; a column runs from the first row in memory (the bottom picture row)
// to the last. A frame with no pixels writes nothing. Lines of any length work: the line buffers
// are sized from the frame, once per call, and taken from the engines' allocator
// (EngineAllocator.h); a vector code whose buffer cannot be had leaves the pass to the plain
// loop, and a call whose plain-loop buffer cannot be had writes nothing and returns false (every
// other call returns true).
#pragma once

#include <cstdint>

#include "filters/shared/VectorCode.h"
#include "host/HostRecords.h"
#include "host/PixelMap.h"

// Element 0 the divisor, then the taps.
typedef const int16_t* ConvolutionKernel;

bool ConvolveRows(PixMapHandle src, PixMapHandle dst, int32_t taps, ConvolutionKernel alpha, ConvolutionKernel red,
                  ConvolutionKernel green, ConvolutionKernel blue, int32_t offset);
bool ConvolveColumns(PixMapHandle src, PixMapHandle dst, int32_t taps, ConvolutionKernel alpha,
                     ConvolutionKernel red, ConvolutionKernel green, ConvolutionKernel blue, int32_t offset);

// A pass computed by the given code (all give the same bytes; the vector codes serve kernels with
// non-negative taps whose results are bytes, all of the system's, and pass others to the plain
// loop). ConvolveRows and ConvolveColumns use kFastest.
bool ConvolveRowsUsing(VectorCode code, PixMapHandle src, PixMapHandle dst, int32_t taps, ConvolutionKernel alpha,
                       ConvolutionKernel red, ConvolutionKernel green, ConvolutionKernel blue, int32_t offset);
bool ConvolveColumnsUsing(VectorCode code, PixMapHandle src, PixMapHandle dst, int32_t taps,
                          ConvolutionKernel alpha, ConvolutionKernel red, ConvolutionKernel green,
                          ConvolutionKernel blue, int32_t offset);

// A host PixMap over a pixel-map view, for callers that hold a PixelMap (the handle is valid while
// this object lives).
class PixMapOver {
public:
    explicit PixMapOver(const PixelMap& m) : map_(), cell_(&map_)
    {
        map_.bounds = {0, 0, m.width, m.height};
        map_.rowBytes = m.rowBytes;
        map_.pixels = m.pixels;
    }
    PixMapOver(const PixMapOver&) = delete;
    PixMapOver& operator=(const PixMapOver&) = delete;
    PixMapHandle Handle() { return &cell_; }

private:
    HostPixMap map_;
    HostPixMap* cell_;
};
