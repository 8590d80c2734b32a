// Pixel reads as 16-bit colours and the mask buffers' layout (the tables themselves are the
// generated host/ColorTablesData.cpp).
#include "host/ColorTables.h"

#include <cstring>

void ReadPixelRgb16(int32_t x, int32_t y, Color16* out, PixMapHandle pm)
{
    // The fourth byte is ignored; a pixel 0x00FF8001 gives red 0xFF00, green 0x8000 and blue
    // 0x0100.
    const uint32_t p = ViewOf(pm).Row(y)[x];
    out->red = static_cast<uint16_t>(((p >> 16) & 0xFFu) << 8);
    out->green = static_cast<uint16_t>(((p >> 8) & 0xFFu) << 8);
    out->blue = static_cast<uint16_t>((p & 0xFFu) << 8);
}

void Color16ToBytes(const Color16& color, uint8_t out[4])
{
    out[1] = static_cast<uint8_t>(color.red >> 8);
    out[2] = static_cast<uint8_t>(color.green >> 8);
    out[3] = static_cast<uint8_t>(color.blue >> 8);
}

BitmapBuffer* NewBitmapBuffer(BitmapBuffer** out, int32_t bitCount, const Rect32& rect, BitmapAllocator allocate)
{
    *out = nullptr;
    const int64_t width = int64_t(rect.right) - rect.left;
    const int64_t height = int64_t(rect.bottom) - rect.top;
    // Zero sides pass: an empty rectangle still gets a block, with a header but no row bytes.
    if (width < 0 || height < 0 || bitCount < 0)
        return nullptr;
    // Sized in 64 bits: a huge rectangle must not wrap to a small block.
    const int64_t rowBytes = (int64_t(bitCount) * width + 15) / 16 * 2;
    // For a 1-bit mask of 20 x 10 pixels a row takes (20 + 15) / 16 * 2 = 4 bytes, so the block is
    // 44 + 4 * 10 = 84 bytes.
    const int64_t bytes = int64_t(sizeof(BitmapBuffer)) + rowBytes * height;
    if (bytes > INT32_MAX)
        return nullptr;
    auto* b = static_cast<BitmapBuffer*>(allocate(static_cast<int32_t>(bytes)));
    if (b == nullptr)
        return nullptr;
    // The block arrives with unknown contents, and the fields from compression on are not set
    // below, so their zeros come from here.
    std::memset(&b->header, 0, sizeof(b->header));
    b->header.size = sizeof(BitmapHeader);
    b->header.width = static_cast<int32_t>(width);
    // In a Windows bitmap header a positive height means the bottom row is stored first.
    b->header.height = static_cast<int32_t>(height);
    b->header.planes = 1;
    b->header.bitCount = static_cast<uint16_t>(bitCount);
    *out = b;
    return b;
}
