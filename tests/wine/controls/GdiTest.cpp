// The shared GDI routines: scaled fonts and bitmaps drawn plainly and with a transparent key.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/wine/controls/GdiCounter.h"
#include "ui/FontScale.h"
#include "ui/win32/FontsBitmaps.h"

namespace {

// A 32-bit top-down DIB section in its own memory DC.
class Canvas {
public:
    // CreateDIBSection stores the address of its pixels in bits_, so Fill and At work on the very
    // memory that GDI draws into through Dc().
    Canvas(int w, int h) : w_(w)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // The negative height puts the top row first in memory, so row y starts at y * w_. On an
        // 8-wide canvas (3, 1) is element 11.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        // The bitmap the DC was created with is kept, because the destructor has to select it
        // again.
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas()
    {
        // A bitmap cannot be deleted while a DC has it selected, so the DC's first bitmap goes
        // back in before DeleteObject.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    // count is a number of pixels, not of bytes or rows, and must not exceed width times height:
    // an 8 x 4 canvas takes 32.
    void Fill(uint32_t rgb, int count)
    {
        for (int i = 0; i < count; ++i)
            bits_[i] = rgb;
    }
    uint32_t At(int x, int y) const
    {
        // GDI may hold drawing calls back in a batch, so they are flushed before the memory is
        // read directly.
        GdiFlush();
        // The top byte of a 32-bit DIB pixel is not a colour, and it is masked off so that values
        // compare as 0x00RRGGBB.
        return bits_[y * w_ + x] & 0xFFFFFF;
    }

private:
    int w_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    uint32_t* bits_ = nullptr;
};

// A bitmap compatible with the screen holding the 0x00RRGGBB pixels, top row first.
HBITMAP MakeBitmap(int w, int h, const std::vector<uint32_t>& pixels)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    // SetDIBits converts the 32-bit rows to the bitmap's own format. The bitmap must not be
    // selected into a DC at this point.
    SetDIBits(screen, bitmap, 0, h, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// Returns the pixels in the layout MakeBitmap takes, top row first and with the top byte clear, so
// the result can be compared directly with the vector a bitmap was made from.
std::vector<uint32_t> ReadBitmap(HBITMAP bitmap, int w, int h)
{
    std::vector<uint32_t> pixels(size_t(w * h));
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, h, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// The drawing call takes its key as a COLORREF, whose red and blue are the other way round. Pure
// green is the middle byte in both orders, so RGB(0, 255, 0) has this same value.
constexpr uint32_t kKey = 0x00FF00;  // pure green as 0x00RRGGBB
// Differs from the key and from the source colours, so a pixel with this value shows that the
// destination was left alone.
constexpr uint32_t kUnder = 0x204060;

TEST(Gdi, TransparentBitmapShowsTheDestinationThroughTheKeyAndStaysUnchanged)
{
    const uint32_t red = 0xFF0000, grey = 0x808080;
    const struct {
        const char* what;
        std::vector<uint32_t> pixels;  // 4 x 2
    } cases[] = {
        {"no key", {red, grey, red, grey, grey, red, grey, red}},
        {"all key", {kKey, kKey, kKey, kKey, kKey, kKey, kKey, kKey}},
        {"mixed", {red, kKey, kKey, grey, kKey, red, grey, kKey}},
    };
    for (const auto& c : cases) {
        HBITMAP bitmap = MakeBitmap(4, 2, c.pixels);
        // The two canvases start out identical, so a difference between them can come only from
        // the handling of the key.
        Canvas plain(8, 4), keyed(8, 4);
        plain.Fill(kUnder, 32);
        keyed.Fill(kUnder, 32);
        {
            // Counting starts after the bitmap and both canvases exist and ends before they are
            // deleted, so Live() covers just what the two draw calls make and leave.
            GdiCounter counter;  // both leave no object behind
            DrawBitmapAt(plain.Dc(), bitmap, 3, 1);
            DrawTransparentBitmap(keyed.Dc(), bitmap, 3, 1, RGB(0, 255, 0));
            EXPECT_TRUE(counter.Installed());
            EXPECT_EQ(counter.Live(), 0) << c.what;
        }
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                // The 4 x 2 bitmap drawn at (3, 1) covers x 3 to 6 and y 1 to 2. The pixels around
                // it are checked too, so drawing outside that area fails the test.
                const bool inside = x >= 3 && x < 7 && y >= 1 && y < 3;
                // Canvas pixel (4, 2) maps to bitmap element (2 - 1) * 4 + (4 - 3) = 5.
                const uint32_t source = inside ? c.pixels[size_t((y - 1) * 4 + (x - 3))] : kUnder;
                EXPECT_EQ(plain.At(x, y), source) << c.what << " " << x << "," << y;
                EXPECT_EQ(keyed.At(x, y), source == kKey ? kUnder : source) << c.what << " " << x << "," << y;
            }
        EXPECT_EQ(ReadBitmap(bitmap, 4, 2), c.pixels) << c.what;
        DeleteObject(bitmap);
    }
}

TEST(Gdi, TransparentBitmapTakesItsPositionAsSigned16Bits)
{
    HBITMAP bitmap = MakeBitmap(2, 1, {0x0000FF, kKey});
    Canvas canvas(4, 1);
    canvas.Fill(kUnder, 4);
    // The low 16 bits of 0x10001 are 1, so the blue pixel lands at x = 1 and the key pixel at x =
    // 2, where the fill stays visible.
    DrawTransparentBitmap(canvas.Dc(), bitmap, 0x10001, 0, RGB(0, 255, 0));  // x = 1
    EXPECT_EQ(canvas.At(0, 0), kUnder);
    EXPECT_EQ(canvas.At(1, 0), 0x0000FFu);
    EXPECT_EQ(canvas.At(2, 0), kUnder);
    DeleteObject(bitmap);
}

TEST(Gdi, ScaledFontHeightsAndWidths)
{
    HDC screen = GetDC(nullptr);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    HFONT font = CreateScaledFont(screen, "Arial", 80, 0, 0, 1);
    ASSERT_NE(font, nullptr);
    LOGFONTA lf = {};
    GetObjectA(font, sizeof lf, &lf);
    // The font's height must agree with the two scaling helpers at whatever resolution the screen
    // has. The literal -11 below is checked only at 96 dpi.
    EXPECT_EQ(lf.lfHeight, ScaledFontHeight(ScaledFontPoint(0, 80, float(dpiY), float(dpiY)).y));
    if (dpiY == 96) {
        EXPECT_EQ(lf.lfHeight, -11);
    }
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, 0);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    DeleteObject(font);

    // The four style bits are passed together, so this shows that they give bold, italic,
    // underline and strikeout as a set, not which bit gives which.
    font = CreateScaledFont(screen, "Arial", 80, 80, 1 | 2 | 4 | 8, 0);
    ASSERT_NE(font, nullptr);
    GetObjectA(font, sizeof lf, &lf);
    EXPECT_GT(lf.lfWidth, 0);
    // lfHeight is negative, as in the first font, so it is negated before the width is compared
    // with it.
    EXPECT_LT(lf.lfWidth, -lf.lfHeight);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_TRUE(lf.lfItalic && lf.lfUnderline && lf.lfStrikeOut);
    DeleteObject(font);
    // The caller's device context keeps its own state.
    EXPECT_EQ(GetGraphicsMode(screen), GM_COMPATIBLE);
    ReleaseDC(nullptr, screen);
}

}  // namespace
