/*
 * Bridges mask buffers to Win32: the host's allocator is passed to NewBitmapBuffer as a callback,
 * and CreateBitmap copies the rows, so the bitmap does not depend on the buffer afterwards.
 */
#include "host/win32/MaskBitmap.h"

#include "host/win32/PremInfo.h"

namespace {

void* AllocateFromHost(int32_t bytes) { return NewMemPtr(bytes); }

}  // namespace

BitmapBuffer* NewHostBitmapBuffer(BitmapBuffer** out, int32_t bitCount, const RECT& rect)
{
    const Rect32 r = {rect.left, rect.top, rect.right, rect.bottom};
    return NewBitmapBuffer(out, bitCount, r, AllocateFromHost);
}

HBITMAP CreateMaskBitmap(const BitmapBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    const BitmapHeader& h = buffer->header;
    return CreateBitmap(h.width, h.height, h.planes, h.bitCount, BitmapRows(buffer));
}
