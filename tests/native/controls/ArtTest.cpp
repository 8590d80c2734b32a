// The checked-in pictures are exactly what their generator draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/gen/ArtGen.h"

namespace {

// A file that cannot be opened comes back as an empty vector, not as an error of its own, so a
// missing picture shows up below as a mismatch with the generated bytes.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return bytes;
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    // BMP numbers are little-endian. The top byte is made unsigned before its shift, since 0x80 or
    // more shifted by 24 does not fit a signed int. Nothing checks the index: the caller must have
    // at + 3 inside the vector.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

TEST(Art, CheckedInPicturesMatchTheirGenerator)
{
    for (const ArtPicture& art : AllArt()) {
        const std::vector<uint8_t> stored = ReadFile(std::string(TW_SOURCE_DIR) + "/resources/shared/" + art.fileName);
        EXPECT_TRUE(stored == art.bmpBytes) << art.fileName << ": run twgenart to rewrite it";
    }
}

TEST(Art, SizesDepthsAndTheKnobsKeyColour)
{
    struct Case {
        ArtPicture art;
        uint32_t w, h;
    } cases[] = {{KnobArt(), 32, 32}, {AboutBackgroundArt(), 430, 120}, {AboutStripArt(), 156, 26}};
    for (const Case& c : cases) {
        const std::vector<uint8_t>& b = c.art.bmpBytes;
        // The fixed offsets below lie in the 14-byte file header and the 40-byte info header, so a
        // shorter picture has to end the test here.
        ASSERT_GT(b.size(), 54u);
        EXPECT_EQ(U32(b, 18), c.w) << c.art.fileName;
        EXPECT_EQ(U32(b, 22), c.h) << c.art.fileName;
        EXPECT_EQ(b[28], 8) << c.art.fileName;
        EXPECT_EQ(U32(b, 2), b.size()) << c.art.fileName;
    }
    const std::vector<uint8_t> knob = KnobArt().bmpBytes;
    EXPECT_EQ(U32(knob, 46), 15u);                     // colours used
    EXPECT_EQ(U32(knob, 54), 0x0000FF00u);             // palette 0: pure green
    const size_t pixels = U32(knob, 10);
    EXPECT_EQ(knob[pixels], 0);                        // a corner is the key
    // Row 16, column 16: at 8 bits a 32-pixel row takes exactly 32 bytes with no padding, which
    // makes the index 528.
    EXPECT_NE(knob[pixels + 16 * 32 + 16], 0);         // the centre is knob
}

}  // namespace
