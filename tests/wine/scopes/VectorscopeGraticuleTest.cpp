// The window system's part of the vectorscope graticule: the stored picture at 160 x 120 read
// from a plug-in's resources, and the labels and calibration text drawn at a larger size, each
// under a full RenderVectorscope.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scopes/Vectorscope.h"
#include "scopes/win32/VectorscopeGraticule.h"
#include "tests/wine/PluginPath.h"

namespace {

struct Picture {
    int32_t width, height;
    std::vector<uint32_t> words;
    explicit Picture(int32_t w, int32_t h) : width(w), height(h), words(size_t(w) * size_t(h), 0x12345678u) {}
    PixelMap View()
    {
        return PixelMap{width, height, width * 4, reinterpret_cast<uint8_t*>(words.data())};
    }
    uint32_t At(int32_t x, int32_t y) { return View().Row(y)[x]; }
};

// Amber text pixels (anti-aliased text keeps red above green above blue) inside a rectangle.
int AmberIn(Picture& p, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int n = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) {
            const uint32_t v = p.At(x, y);
            const uint32_t r = v >> 16 & 0xFF, g = v >> 8 & 0xFF, b = v & 0xFF;
            n += r > 0x40 && r >= g && g >= b;
        }
    return n;
}

TEST(VectorscopeGraticule, StoredPictureFromThePlugin)
{
    HMODULE module = LoadLibraryExA(PluginFilePath("Fl-TWSkinDetail").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HDC dc = GetDC(nullptr);
    Picture p(160, 120);
    EXPECT_TRUE(PaintVectorscopeGraticule(dc, module, 1, p.View()));
    int lit = 0;
    for (uint32_t v : p.words) {
        EXPECT_EQ(v >> 24, 0u);
        lit += (v & 0xFFFFFF) != 0;
    }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(p.At(0, 0), 0u);  // black corner

    // The render takes it over as the whole graticule.
    Picture scope(160, 120);
    VectorscopeRequest req;
    req.traceEnable = false;
    req.graticule = p.View();
    RenderVectorscope(PixelMap{}, scope.View(), req);
    EXPECT_EQ(scope.words, p.words);
    ReleaseDC(nullptr, dc);
    FreeLibrary(module);
}

// At 320 x 240 the labels lie where the layout puts them; the two calibrations differ in the
// calibration text at the bottom right only.
TEST(VectorscopeGraticule, DrawnTextsAt320)
{
    HDC dc = GetDC(nullptr);
    Picture full(320, 240), seventyFive(320, 240);
    ASSERT_TRUE(PaintVectorscopeGraticule(dc, nullptr, 0, full.View()));
    ASSERT_TRUE(PaintVectorscopeGraticule(dc, nullptr, 1, seventyFive.View()));
    ReleaseDC(nullptr, dc);

    EXPECT_GT(AmberIn(full, 272, 80, 320, 118), 10);   // "B-Y" right of the circle, above the axis
    EXPECT_GT(AmberIn(full, 166, 0, 220, 14), 3);      // "R-Y" above the circle
    EXPECT_GT(AmberIn(full, 200, 200, 320, 240), 10);  // "Target = 100%"
    EXPECT_EQ(AmberIn(full, 0, 0, 40, 40), 0);         // nothing in the top-left corner
    EXPECT_EQ(full.At(160, 120), 0u);                  // the centre is the render's (axes)
    for (int32_t y = 0; y < 240; ++y)
        for (int32_t x = 0; x < 320; ++x)
            if (full.At(x, y) != seventyFive.At(x, y)) {
                ASSERT_GE(x, 160) << x << "," << y;
                ASSERT_GE(y, 200) << x << "," << y;
            }
    EXPECT_NE(full.words, seventyFive.words);

    // Under the render: texts kept, axes and circle drawn over.
    Picture scope(320, 240);
    VectorscopeRequest req;
    req.calibration = 0;
    req.traceEnable = false;
    req.graticule = full.View();
    RenderVectorscope(PixelMap{}, scope.View(), req);
    EXPECT_EQ(scope.At(160, 120), 0x00CD9219u);
    EXPECT_EQ(AmberIn(scope, 200, 225, 320, 240), AmberIn(full, 200, 225, 320, 240));
}

}  // namespace
