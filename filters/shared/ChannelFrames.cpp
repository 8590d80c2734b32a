#include "filters/shared/ChannelFrames.h"

#include "filters/shared/Convolution.h"
#include "filters/shared/EngineAllocator.h"
#include "filters/shared/YccFrame.h"
#include "host/HostRecords.h"

int32_t ChosenBytes(int32_t channels)
{
    return ChannelMaskFor(channels >= 1 && channels <= 8 ? channels : 1);
}

void CopyFrameRows(const PixelMap& source, const PixelMap& destination)
{
    PixelMap in = source, out = destination;
    CommonArea(in, out);
    if (in.pixels == out.pixels && in.rowBytes == out.rowBytes)
        return;  // the map itself
    for (int32_t y = 0; y < in.height; ++y)
        EngineCopy(in.Row(y), out.Row(y), size_t(in.width) * 4);
}

void FillDestination(const PixelMap& source, const PixelMap& destination, bool ycc)
{
    if (ycc && source.rowBytes == destination.rowBytes) {
        ConvertFrameToYcc(source.pixels, destination.pixels, source.width, source.height, source.rowBytes);
        return;
    }
    CopyFrameRows(source, destination);
    // The conversion walks both frames with one stride: here it runs in place.
    if (ycc)
        ConvertFrameToYcc(destination.pixels, destination.pixels, destination.width, destination.height,
                          destination.rowBytes);
}

bool BlurChosenChannels(const PixelMap& wholeSource, const PixelMap& wholeDestination, int32_t taps,
                        const int16_t* blur, const int16_t* identity, int32_t channels, bool horizontal, bool vertical)
{
    PixelMap source = wholeSource, destination = wholeDestination;
    CommonArea(source, destination);
    if (source.Empty())
        return true;
    const int32_t mask = ChosenBytes(channels);
    const bool ycc = channels == kChannelsLuma || channels == kChannelsChroma;
    // The passes and the conversions walk both frames with one row stride. When the two frames
    // differ in it, the destination is made a copy of the source first and worked on in place.
    const bool inPlace = ycc || source.rowBytes != destination.rowBytes;
    if (inPlace)
        FillDestination(source, destination, ycc);
    PixMapOver in(inPlace ? destination : source), out(destination);
    // Kernels by byte: alpha (8), red (4), green (2), blue (1).
    const int16_t* alpha = mask & 8 ? blur : identity;
    const int16_t* red = mask & 4 ? blur : identity;
    const int16_t* green = mask & 2 ? blur : identity;
    const int16_t* blue = mask & 1 ? blur : identity;
    bool done = true;
    if (horizontal && vertical) {
        done = ConvolveRows(in.Handle(), out.Handle(), taps, alpha, red, green, blue, 0) &&
               ConvolveColumns(out.Handle(), out.Handle(), taps, alpha, red, green, blue, 0);
    } else if (horizontal) {
        done = ConvolveRows(in.Handle(), out.Handle(), taps, alpha, red, green, blue, 0);
    } else if (vertical) {
        done = ConvolveColumns(in.Handle(), out.Handle(), taps, alpha, red, green, blue, 0);
    }
    if (!done) {
        // No line buffers to be had: the destination becomes the source, which every mix of it
        // with the source leaves as it is.
        CopyFrameRows(source, destination);
        return false;
    }
    if (ycc)
        ConvertFrameFromYcc(destination.pixels, destination.width, destination.height, destination.rowBytes);
    return true;
}
