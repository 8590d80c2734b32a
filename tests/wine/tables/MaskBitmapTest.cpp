// A mask buffer made from host memory becomes a GDI bitmap with the same rows.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "host/win32/MaskBitmap.h"
#include "host/win32/PremInfo.h"

namespace {

TEST(MaskBitmap, RowsReachTheBitmap)
{
    BitmapBuffer* mask = nullptr;
    const RECT rect = {5, 7, 25, 10};  // 20 x 3: rows of 4 bytes, the last 12 bits padding
    ASSERT_NE(NewHostBitmapBuffer(&mask, 1, rect), nullptr);
    ASSERT_EQ(BitmapRowBytes(1, 20), 4);
    uint8_t* rows = BitmapRows(mask);
    std::fill(rows, rows + 12, 0);
    const int marks[][2] = {{0, 0}, {19, 0}, {9, 1}, {8, 2}, {15, 2}};
    for (const auto& m : marks)
        rows[m[1] * 4 + m[0] / 8] |= MaskBit(m[0]);

    HBITMAP bitmap = CreateMaskBitmap(mask);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 20);
    EXPECT_EQ(info.bmHeight, 3);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidthBytes, 4);
    std::vector<uint8_t> back(12, 0xEE);
    ASSERT_EQ(GetBitmapBits(bitmap, 12, back.data()), 12);
    // Bits past the width are the bitmap's own; the 20 mask bits of each row must match.
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(back[y * 4 + 0], rows[y * 4 + 0]) << y;
        EXPECT_EQ(back[y * 4 + 1], rows[y * 4 + 1]) << y;
        EXPECT_EQ(back[y * 4 + 2] & 0xF0, rows[y * 4 + 2] & 0xF0) << y;
    }
    DeleteObject(bitmap);
    DisposeMemPtr(mask);
    EXPECT_EQ(CreateMaskBitmap(nullptr), nullptr);
}

}  // namespace
