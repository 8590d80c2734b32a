// The plug-ins carry the framework's dialogs and pictures where they use them, and their about
// box shows the texts of their own version resource.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/win32/PluginEntry.h"
#include "tests/wine/PluginPath.h"
#include "tests/wine/controls/DialogDriver.h"
#include "tests/wine/controls/GdiCounter.h"
#include "tests/wine/controls/Pixels.h"
#include "ui/AboutText.h"
#include "ui/DialogFrame.h"
#include "ui/win32/AboutBox.h"
#include "ui/win32/ControlIds.h"

namespace {

// One row per plug-in. knob says whether the file must carry the angle dialog and the knob bitmap
// or must lack both, and internalName has to match the version resource exactly.
const struct PlugIn {
    const char* file;
    const char* internalName;
    bool knob;
} kPlugIns[] = {
    {"Fl-TWAdjust", "Video Adjustment", true},  {"Fl-TWGamut", "Gamut Limit", false},
    {"Fl-TWSkinDetail", "Skin Detail", true},   {"Fl-TWGaussianBlur", "Gaussian Blur", false},
    {"Fl-TWBandwidth", "Bandwidth Limit", false}, {"Fl-TWSharpen", "Sharpen", false},
    {"Fl-TWSoften", "Soften", false},           {"Fl-TWNoiseReduction", "Noise Reduction", false},
    {"Fl-TWDropout", "Dropout", false},
};

// Asks for the US English copy by name instead of going by the thread's language. The resource is
// only looked up, not loaded, so there is nothing to release.
bool Has(HMODULE module, LPCSTR type, int id)
{
    return FindResourceExA(module, type, MAKEINTRESOURCEA(id), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)) !=
           nullptr;
}

TEST(AboutBox, EveryPlugInCarriesItsDialogsPicturesAndVersionTexts)
{
    for (const PlugIn& p : kPlugIns) {
        HMODULE module = LoadLibraryA(PluginFilePath(p.file).c_str());
        // A null module would make the lookups below search the test program itself, so a failed
        // load ends the test. The later checks are EXPECTs, so one mismatch still reaches
        // FreeLibrary and the remaining plug-ins.
        ASSERT_NE(module, nullptr) << p.file;
        EXPECT_TRUE(Has(module, RT_DIALOG, TW_IDD_NUMBER_ENTRY)) << p.file;
        EXPECT_TRUE(Has(module, RT_DIALOG, TW_IDD_ABOUT)) << p.file;
        EXPECT_TRUE(Has(module, RT_BITMAP, TW_IDB_ABOUT_BACKGROUND)) << p.file;
        EXPECT_TRUE(Has(module, RT_BITMAP, TW_IDB_ABOUT_STRIP)) << p.file;
        // Comparing with knob tests both directions: a plug-in without a knob fails here if it
        // carries the resource after all.
        EXPECT_EQ(Has(module, RT_DIALOG, TW_IDD_ANGLE_ENTRY), p.knob) << p.file;
        EXPECT_EQ(Has(module, RT_BITMAP, TW_IDB_KNOB), p.knob) << p.file;

        AboutVersionTexts texts;
        EXPECT_TRUE(ReadAboutVersionTexts(module, &texts)) << p.file;
        EXPECT_STREQ(texts.productVersion, "2.0.2") << p.file;
        EXPECT_STREQ(texts.internalName, p.internalName) << p.file;
        FreeLibrary(module);
    }
    // A module without a version resource: no texts.
    AboutVersionTexts texts;
    EXPECT_FALSE(ReadAboutVersionTexts(GetModuleHandleA(nullptr), &texts));
    // After a failed read both texts must be empty strings, so they can still be shown or
    // compared.
    EXPECT_STREQ(texts.productVersion, "");
    EXPECT_STREQ(texts.internalName, "");
}

// The rectangle of a hidden layout text in the box's client coordinates.
RECT ItemClientRect(HWND box, int id)
{
    RECT r;
    GetWindowRect(GetDlgItem(box, id), &r);
    // GetWindowRect answers in screen coordinates. A RECT lies in memory as two POINTs, so a count
    // of 2 converts both corners.
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Counts the pixels whose red is below 128: 127 counts, 128 does not. The right and bottom edges
// are exclusive and are cut to the picture; left and top are not, so r must start inside the
// client area.
int DarkPixels(const ClientPixels& pixels, const RECT& r)
{
    int n = 0;
    for (int y = r.top; y < r.bottom && y < pixels.Height(); ++y)
        for (int x = r.left; x < r.right && x < pixels.Width(); ++x)
            n += GetRValue(pixels.At(x, y)) < 128;
    return n;
}

TEST(AboutBox, PaintsItsPictureAndTextsReleasesItsObjectsAndClosesOnAClick)
{
    HMODULE module = LoadLibraryA(PluginFilePath("Fl-TWAdjust").c_str());
    ASSERT_NE(module, nullptr);
    // ShowAboutBox takes no arguments, so both globals must be set before the thread starts. They
    // are reset only after the box has closed, before the module is unloaded and frame goes out of
    // scope.
    ghInstance = module;
    DialogFrame frame;
    gDialogFrame = &frame;
    DialogThread run([] { ShowAboutBox(); });
    HWND box = run.WaitForDialog();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(HWND(frame.hwndModal), box);
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so finding WS_BORDER alone means a thin
    // border without a title bar.
    EXPECT_EQ(GetWindowLongA(box, GWL_STYLE) & WS_CAPTION, WS_BORDER);

    // RDW_UPDATENOW has the window painted before the call returns, so the pixels are read from a
    // finished picture.
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ClientPixels pixels(box);
    // The background picture at the top left: its first colour bar is 75 % white.
    EXPECT_EQ(pixels.At(30, 100), RGB(191, 191, 191));
    // The version is drawn at the right of its rectangle; the left of it stays white.
    RECT version = ItemClientRect(box, TW_ID_ABOUT_VERSION);
    RECT versionLeft = version, versionRight = version;
    // Both halves share the middle edge. With left 100 and right 201 it is 201 - 101 / 2 = 151, so
    // an odd column goes to the left half.
    versionLeft.right = versionRight.left = version.right - (version.right - version.left) / 2;
    EXPECT_EQ(DarkPixels(pixels, versionLeft), 0);
    EXPECT_GT(DarkPixels(pixels, versionRight), 0);
    // The description runs over two lines.
    RECT description = ItemClientRect(box, TW_ID_ABOUT_DESCRIPTION);
    RECT firstLine = description, secondLine = description;
    firstLine.bottom = secondLine.top = description.top + (description.bottom - description.top) / 2;
    EXPECT_GT(DarkPixels(pixels, firstLine), 0);
    EXPECT_GT(DarkPixels(pixels, secondLine), 0);

    // Every paint gives its bitmap and font back.
    {
        // Counting starts with the box already open and ends before the click, so only objects
        // made during the twenty paints are counted, not those the box makes on opening.
        GdiCounter counter;
        ASSERT_TRUE(counter.Installed());
        for (int i = 0; i < 20; ++i)
            RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // One object lost per paint would show as 20 here.
        EXPECT_EQ(counter.Live(), 0);
    }

    // Posted, so the box's own message loop takes the click while this thread goes on to wait for
    // the end.
    PostMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    EXPECT_TRUE(run.WaitForEnd());
    EXPECT_EQ(frame.hwndModal, nullptr);
    gDialogFrame = nullptr;
    ghInstance = GetModuleHandleA(nullptr);
    FreeLibrary(module);
}

}  // namespace
