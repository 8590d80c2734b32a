#include "filters/shared/ChannelFrames.h"

#include "filters/shared/EngineAllocator.h"
#include "filters/shared/YccFrame.h"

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
