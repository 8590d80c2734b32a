#include "filters/sharpen/SharpenFrame.h"

#include <cstring>

#include "filters/compact/ChannelFrames.h"
#include "filters/shared/Convolution.h"
#include "filters/shared/YccFrame.h"
#include "host/ColorTables.h"
#include "host/HostRecords.h"

namespace {

// A host PixMap over a view, for the convolution passes, which take PixMap handles.
struct PixMapOver {
    HostPixMap map;
    HostPixMap* cell;
    explicit PixMapOver(const PixelMap& m) : map(), cell(&map)
    {
        map.bounds = {0, 0, m.width, m.height};
        map.rowBytes = m.rowBytes;
        map.pixels = m.pixels;
    }
    PixMapHandle Handle() { return &cell; }
};

}  // namespace

void BlurChosenChannels(const PixelMap& source, const PixelMap& destination, int32_t taps, const int16_t* blur,
                        const int16_t* identity, int32_t channels, bool horizontal, bool vertical)
{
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
    if (horizontal && vertical) {
        ConvolveRows(in.Handle(), out.Handle(), taps, alpha, red, green, blue, 0);
        ConvolveColumns(out.Handle(), out.Handle(), taps, alpha, red, green, blue, 0);
    } else if (horizontal) {
        ConvolveRows(in.Handle(), out.Handle(), taps, alpha, red, green, blue, 0);
    } else if (vertical) {
        ConvolveColumns(in.Handle(), out.Handle(), taps, alpha, red, green, blue, 0);
    }
    if (ycc)
        ConvertFrameFromYcc(destination.pixels, destination.width, destination.height, destination.rowBytes);
}

void SharpenFrame(const PixelMap& source, const PixelMap& destination, int32_t sharpness, int32_t threshold,
                  int32_t channels, bool horizontal, bool vertical)
{
    if (source.Empty())
        return;
    if (sharpness == 100 || (!horizontal && !vertical)) {
        CopyFrameRows(source, destination);
        return;
    }
    static const int16_t kBox[] = {3, 1, 1, 1};
    static const int16_t kIdentity[] = {1, 0, 1, 0};
    BlurChosenChannels(source, destination, 3, kBox, kIdentity, channels, horizontal, vertical);

    // Only pixels whose luma exceeds t (0..255 for 0..100 %) are sharpened.
    const int64_t t = int64_t(threshold) * 255 / 100;
    const uint8_t* lw = GetLumaWeightTable();
    for (int32_t y = 0; y < source.height; ++y) {
        const uint32_t* s = source.Row(y);
        uint32_t* d = destination.Row(y);
        for (int32_t x = 0; x < source.width; ++x) {
            const uint32_t sp = s[x];
            const int32_t r = int32_t(sp >> 16 & 0xFF), g = int32_t(sp >> 8 & 0xFF), b = int32_t(sp & 0xFF);
            if (lw[r] + lw[256 + g] + lw[512 + b] > t) {
                const uint32_t dp = d[x];
                d[x] = (sp & 0xFF000000u) | SharpenedByte(r, int32_t(dp >> 16 & 0xFF), sharpness) << 16 |
                       SharpenedByte(g, int32_t(dp >> 8 & 0xFF), sharpness) << 8 |
                       SharpenedByte(b, int32_t(dp & 0xFF), sharpness);
            } else {
                d[x] = sp;  // alpha is always the source's
            }
        }
    }
}
