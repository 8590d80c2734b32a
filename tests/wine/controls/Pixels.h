// A window's client area read back as it is on the screen, through a 32-bit DIB section.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// The constructor takes one copy of the screen. Later painting does not show in it, so a test
// makes a new object after each change.
class ClientPixels {
public:
    explicit ClientPixels(HWND window)
    {
        RECT r;
        GetClientRect(window, &r);
        // A client rectangle starts at (0, 0), so right and bottom are the width and height.
        w_ = r.right;
        h_ = r.bottom;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w_;
        bi.bmiHeader.biHeight = -h_;  // top-down
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC screen = GetDC(window);
        HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ previous = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, w_, h_, screen, 0, 0, SRCCOPY);
        GdiFlush();
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        // The pixels are copied out before the DIB is deleted, because its memory goes with it.
        pixels_.assign(p, p + size_t(w_) * size_t(h_));
        SelectObject(memory, previous);
        DeleteDC(memory);
        DeleteObject(dib);
        ReleaseDC(window, screen);
    }

    // The pixel as a COLORREF (0x00BBGGRR).
    COLORREF At(int x, int y) const
    {
        // There is no range check: x and y must lie inside Width() and Height(). The DIB's
        // 0x00FF8000 comes back as RGB(255, 128, 0), which is 0x000080FF.
        const uint32_t v = pixels_[size_t(y) * size_t(w_) + size_t(x)];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    int Width() const { return w_; }
    int Height() const { return h_; }

private:
    int w_ = 0, h_ = 0;
    std::vector<uint32_t> pixels_;
};
