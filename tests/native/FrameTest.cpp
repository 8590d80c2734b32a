/*
 * Checks how a Frame lays out its pixels, how it survives a trip through a BMP file, and that test
 * clips are repeatable.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "standin/core/Frame.h"

namespace {

TEST(Frame, RowsAreStoredBottomUp)
{
    Frame f(2, 3);
    f.At(1, 0) = 7;  // top row
    // Three rows of two pixels: the top row is stored last, so its second pixel is element 5.
    EXPECT_EQ(f.Stored()[2 * 2 + 1], 7u);
    PixelMap v = f.View();
    EXPECT_EQ(v.Row(0)[1], 7u);
    EXPECT_EQ(ViewOf(f.Handle()).Row(0)[1], 7u);
}

TEST(Frame, BmpRoundTripAndBadFiles)
{
    Frame f = MakeTestFrame(37, 11, 2);
    const std::string path = testing::TempDir() + "tw_frame_test.bmp";
    std::string error;
    ASSERT_TRUE(WriteBmp(path, f, error)) << error;
    Frame back;
    ASSERT_TRUE(ReadBmp(path, back, error)) << error;
    EXPECT_TRUE(back == f);

    // A header that promises more rows than the file holds is refused.
    FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    // Byte 22 of a BMP is the height field; the four bytes written make it 4096 while the file
    // holds 11 rows.
    std::fseek(file, 22, SEEK_SET);
    const unsigned char tall[4] = {0x00, 0x10, 0, 0};
    std::fwrite(tall, 1, 4, file);
    std::fclose(file);
    EXPECT_FALSE(ReadBmp(path, back, error));
    EXPECT_FALSE(ReadBmp(path + ".missing", back, error));
    std::remove(path.c_str());
}

TEST(Frame, TestClipChangesFromFrameToFrame)
{
    EXPECT_TRUE(MakeTestFrame(64, 48, 1) == MakeTestFrame(64, 48, 1));
    EXPECT_FALSE(MakeTestFrame(64, 48, 1) == MakeTestFrame(64, 48, 2));
}

}  // namespace
