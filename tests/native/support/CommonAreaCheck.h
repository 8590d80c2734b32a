// The rule every render hook keeps for maps of unequal shape: the engine works over the area the
// two maps have in common (min width by min height, picture row y of one with picture row y of
// the other, each map with its own stride), writes nothing outside it, and gives there what it
// gives for a frame of exactly that area.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "tests/native/support/TestPixelMap.h"

using RenderInto = std::function<void(const PixelMap& source, const PixelMap& destination)>;

// Sources and destinations of unequal widths, heights and strides (a destination smaller than
// the source, larger, wider and shorter, ...), with guard words around the destination's block.
inline void CheckCommonArea(const RenderInto& render)
{
    struct Shape {
        int32_t srcW, srcH, srcPad, dstW, dstH, dstPad;
    } shapes[] = {
        {8, 8, 0, 4, 4, 0},     // the destination inside the source
        {4, 4, 0, 8, 8, 0},     // the source inside the destination
        {17, 5, 3, 9, 7, 1},    // wider and shorter, strides of their own
        {9, 7, 1, 17, 5, 6},
        {20, 6, 0, 20, 6, 9},   // equal shape, other strides
        {1, 9, 2, 11, 1, 0},
    };
    const uint32_t kOutside = 0x5A5A5A5Au;
    uint32_t seed = 11;
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.srcW << "x" << s.srcH << " into " << s.dstW << "x" << s.dstH);
        const TestPixelMap src = RandomFrame(s.srcW, s.srcH, seed++, {s.srcPad});
        TestPixelMap dst(s.dstW, s.dstH, kOutside, {s.dstPad, 64});
        render(src.View(), dst.View());
        EXPECT_TRUE(dst.GuardIntact());
        // The same engine on a frame of just the common area.
        const int32_t w = std::min(s.srcW, s.dstW), h = std::min(s.srcH, s.dstH);
        TestPixelMap part(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                part.At(x, y) = src.At(x, y);
        TestPixelMap expected(w, h);
        render(part.View(), expected.View());
        for (int32_t y = 0; y < s.dstH; ++y)
            for (int32_t x = 0; x < s.dstW; ++x)
                ASSERT_EQ(dst.At(x, y), x < w && y < h ? expected.At(x, y) : kOutside) << x << "," << y;
    }
}
