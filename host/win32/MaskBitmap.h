// Mask buffers (host/ColorTables.h) on the Win32 side: made from host memory and turned into
// device-dependent GDI bitmaps for drawing.
#pragma once

#include <windows.h>

#include "host/ColorTables.h"

// NewBitmapBuffer over the host's NewMemPtr; free the block with DisposeMemPtr.
BitmapBuffer* NewHostBitmapBuffer(BitmapBuffer** out, int32_t bitCount, const RECT& rect);

// A bitmap of the buffer's size and bit count holding its rows (CreateBitmap, rows padded to 16
// bits as the buffer has them); null when the buffer is null or GDI refuses. The caller deletes it.
HBITMAP CreateMaskBitmap(const BitmapBuffer* buffer);
