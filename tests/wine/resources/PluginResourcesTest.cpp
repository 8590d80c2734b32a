// The pictures, cursors, strings and the video adjustment dialog template that the plug-ins
// carry, read from each .prm loaded as a data file (no DllMain, no host).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "filters/adjust/AdjustDialogIds.h"
#include "resources/shared/ResourceIds.h"
#include "tests/wine/PluginPath.h"
#include "tools/PluginCatalog.h"

namespace {

// Which of the shared picture sets each plug-in carries besides the ones all nine carry.
struct ArtSet {
    // Compared by content with the key of the plug-in catalogue, so the order of the rows below
    // does not matter.
    const char* key;
    bool scopes;  // vectorscope graticule and out-of-gamut mark
    bool knob;    // rotary knob picture
    bool curve;   // curve graph background
};
// A plug-in whose key has no row here fails the bitmap test by name, so a new plug-in needs a row
// even if all three flags are false.
const ArtSet kArtSets[] = {
    {"adjust", true, true, true},      {"gamut", true, false, false},  {"skindetail", true, true, false},
    {"blur", false, false, false},     {"bandwidth", false, false, false}, {"sharpen", false, false, false},
    {"soften", false, false, false},   {"noise", false, false, false}, {"dropout", false, false, false},
};

// Returns null for an unknown key; the caller must check before it dereferences the result.
const ArtSet* FindArtSet(const char* key)
{
    for (const ArtSet& a : kArtSets)
        if (std::strcmp(a.key, key) == 0)
            return &a;
    return nullptr;
}

// Owns one library handle for the length of a scope. Resource pointers taken from the handle, such
// as the one BitmapHeader returns, are valid only while the object lives.
class DataModule {
public:
    // A failed load leaves the handle null instead of throwing, so each test asserts get() before
    // it reads resources.
    explicit DataModule(const std::string& path)
        : h_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~DataModule()
    {
        if (h_ != nullptr)
            FreeLibrary(h_);
    }
    // A copy would hold the same handle and free it a second time.
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;
    HMODULE get() const { return h_; }

private:
    HMODULE h_;
};

// The stored header of a bitmap resource, or null when the module has no such bitmap.
const BITMAPINFOHEADER* BitmapHeader(HMODULE m, int id)
{
    // The type is written as a number because RT_BITMAP changes between narrow and wide with the
    // UNICODE setting, while this call is the narrow one.
    HRSRC r = FindResourceA(m, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (r == nullptr || SizeofResource(m, r) < sizeof(BITMAPINFOHEADER))
        return nullptr;
    // A bitmap resource is stored without the BITMAPFILEHEADER of a .bmp file, so its data begins
    // directly with the info header. Nothing is copied or needs freeing.
    return static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(m, r)));
}

// The bitmap as GDI loads it, read back as top-down 0x00RRGGBB pixels.
struct Pixels {
    // Both stay 0 when loading fails, which the size assertions of the bitmap test turn into a
    // failure.
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    // Row-major and without a bounds check: in a picture 14 wide, At(3, 2) reads element 2 * 14 +
    // 3 = 31.
    uint32_t At(int x, int y) const { return px[size_t(y) * width + x]; }
};

// Loads through GDI and converts to one common format, so that pictures of 4, 8 and 24 bits can be
// checked by the same code. Any failure gives an empty Pixels.
Pixels LoadPixels(HMODULE m, int id)
{
    Pixels p;
    // A DIB section keeps the colours of the resource; without the flag GDI may convert them to
    // the display's format and the key comparisons could miss. Width and height 0 without
    // LR_DEFAULTSIZE mean the stored size.
    HBITMAP bmp = static_cast<HBITMAP>(LoadImageA(m, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bmp == nullptr)
        return p;
    BITMAP info{};
    GetObjectA(bmp, sizeof info, &info);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GetDIBits for top-down rows, so that row 0 of px is the top of the
    // picture.
    bi.bmiHeader.biHeight = -info.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    // At 32 bits a row needs no padding, so width * height elements hold the picture exactly.
    bi.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> px(size_t(info.bmWidth) * info.bmHeight);
    HDC dc = GetDC(nullptr);
    // GetDIBits returns the number of rows copied. The result is filled in only when all arrived,
    // so a partial picture is never compared.
    if (GetDIBits(dc, bmp, 0, UINT(info.bmHeight), px.data(), &bi, DIB_RGB_COLORS) == info.bmHeight) {
        p.width = info.bmWidth;
        p.height = info.bmHeight;
        p.px = std::move(px);
    }
    ReleaseDC(nullptr, dc);
    DeleteObject(bmp);
    return p;
}

struct ExpectedBitmap {
    int id;
    int width, height, bits;
    // Also the number of different pictures the strip must hold; 0 skips the checks made cell by
    // cell.
    int cells;         // tool strips: 14 x 14 cells side by side; else 0
    uint32_t key;      // colour of the top-left pixel, the transparent or background key; or none
};
// Pixels are 0x00RRGGBB, so a value with the top byte set cannot be a real colour. Zero would not
// do as the mark, since black is the graticule's key.
constexpr uint32_t kNoKey = 0xFFFFFFFF;

// Five bitmaps are common to all plug-ins and the flags add up to four more: "blur" expects 5,
// "gamut" 7, "skindetail" 8 and "adjust" 9.
std::vector<ExpectedBitmap> BitmapsOf(const ArtSet& a)
{
    std::vector<ExpectedBitmap> bitmaps = {
        {IDB_LOGO, TW_LOGO_WIDTH, TW_LOGO_HEIGHT, 24, 0, TW_KEY_GREY},
        {IDB_TOOLS_COMPACT, TW_TOOL_CELL * TW_TOOLS_COMPACT_CELLS, TW_TOOL_CELL, 4, TW_TOOLS_COMPACT_CELLS, TW_KEY_GREY},
        {IDB_TOOLS_MONITOR, TW_TOOL_CELL * TW_TOOLS_MONITOR_CELLS, TW_TOOL_CELL, 4, TW_TOOLS_MONITOR_CELLS, TW_KEY_GREY},
        {IDB_TOOLS_WAVEFORM, TW_TOOL_CELL * TW_TOOLS_WAVEFORM_CELLS, TW_TOOL_CELL, 4, TW_TOOLS_WAVEFORM_CELLS, TW_KEY_GREY},
        {IDB_TOOLS_VECTORSCOPE, TW_TOOL_CELL * TW_TOOLS_VECTORSCOPE_CELLS, TW_TOOL_CELL, 4, TW_TOOLS_VECTORSCOPE_CELLS,
         TW_KEY_GREY},
    };
    if (a.scopes) {
        bitmaps.push_back({IDB_VS_GRATICULE, TW_GRATICULE_WIDTH, TW_GRATICULE_HEIGHT, 24, 0, 0x000000});
        bitmaps.push_back({IDB_GAMUT_MARK, TW_GAMUT_MARK_WIDTH, TW_GAMUT_MARK_HEIGHT, 24, 0, TW_KEY_GREY});
    }
    if (a.knob)
        bitmaps.push_back({IDB_KNOB, TW_KNOB_SIZE, TW_KNOB_SIZE, 8, 0, TW_KEY_GREEN});
    // The background has no key colour, so both the corner checks and the picture area check are
    // passed over for it.
    if (a.curve)
        bitmaps.push_back({IDB_CURVE_BACKGROUND, TW_CURVE_WIDTH, TW_CURVE_HEIGHT, 24, 0, kNoKey});
    return bitmaps;
}

// Pixels of a rectangle that differ from the key: the amount of picture drawn there.
int PictureArea(const Pixels& p, int x0, int w, uint32_t key)
{
    // Scans the full height of columns x0 to x0 + w - 1. The caller must keep that range inside
    // the picture, because At does not check it.
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += p.At(x, y) != key;
    return n;
}

// The parameter is an index into the plug-in catalogue, so each test of this suite runs once per
// plug-in and reports them separately.
class EachPlugin : public testing::TestWithParam<int> {
protected:
    const PluginInfo& Plugin() const
    {
        int n = 0;
        // The index is not compared with the count, so the range given to INSTANTIATE_TEST_SUITE_P
        // must stay within the catalogue.
        return *AllPlugins(&n)[GetParam()];
    }
};

TEST_P(EachPlugin, CarriesItsBitmapsAtTheirSizesDepthsAndKeys)
{
    const ArtSet* art = FindArtSet(Plugin().key);
    ASSERT_NE(art, nullptr) << Plugin().key << " has no entry in the table of picture sets";
    DataModule m(PluginFilePath(Plugin().fileName));
    ASSERT_NE(m.get(), nullptr);
    for (const ExpectedBitmap& s : BitmapsOf(*art)) {
        SCOPED_TRACE("bitmap " + std::to_string(s.id));
        // Depth, compression and palette size are read from the stored header, because LoadPixels
        // converts everything to 32 bits and loses them.
        const BITMAPINFOHEADER* h = BitmapHeader(m.get(), s.id);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->biWidth, s.width);
        EXPECT_EQ(h->biHeight, s.height) << "stored bottom-up";
        EXPECT_EQ(h->biBitCount, s.bits);
        EXPECT_EQ(h->biCompression, DWORD(BI_RGB));
        if (s.id == IDB_KNOB) {
            EXPECT_EQ(h->biClrUsed, DWORD(TW_KNOB_COLORS));
        }

        const Pixels p = LoadPixels(m.get(), s.id);
        // These must stop the test on a mismatch: after a failed load px is empty and the At calls
        // below would read outside it.
        ASSERT_EQ(p.width, s.width);
        ASSERT_EQ(p.height, s.height);
        if (s.key != kNoKey) {
            EXPECT_EQ(p.At(0, 0), s.key);
            EXPECT_EQ(p.At(s.width - 1, 0), s.key);
        }
        // Every tool cell holds a picture of its own, framed by the background.
        std::set<std::vector<uint32_t>> cells;
        for (int c = 0; c < s.cells; ++c) {
            EXPECT_EQ(p.At(c * TW_TOOL_CELL, 0), s.key) << "cell " << c;
            // The top-left pixel alone would also pass for an empty cell. With cells of 14 x 14 =
            // 196 pixels, at least 31 must differ from the key.
            EXPECT_GT(PictureArea(p, c * TW_TOOL_CELL, TW_TOOL_CELL, s.key), 30) << "cell " << c;
            std::vector<uint32_t> cell;
            for (int y = 0; y < TW_TOOL_CELL; ++y)
                for (int x = 0; x < TW_TOOL_CELL; ++x)
                    cell.push_back(p.At(c * TW_TOOL_CELL + x, y));
            // The set compares whole cells by content, so two equal pictures collapse into one
            // entry and the size falls below the cell count. For a bitmap without cells both sides
            // are 0.
            cells.insert(cell);
        }
        EXPECT_EQ(int(cells.size()), s.cells) << "two cells show the same picture";
        if (s.cells == 0 && s.key != kNoKey) {
            // More than a twentieth must be drawn: a picture of 100 x 40 pixels needs over 200
            // that are not the key colour.
            EXPECT_GT(PictureArea(p, 0, s.width, s.key), s.width * s.height / 20) << "mostly key colour";
        }
    }
}

TEST_P(EachPlugin, CarriesNineDistinctToolCursors)
{
    DataModule m(PluginFilePath(Plugin().fileName));
    ASSERT_NE(m.get(), nullptr);
    std::set<std::vector<uint8_t>> masks;
    // Relies on the cursor ids being consecutive from the first to the last; a gap fails at the
    // load, and an id added inside the range changes the expected nine.
    for (int id = IDCUR_ZOOM_IN; id <= IDCUR_SPLIT_CTRL; ++id) {
        SCOPED_TRACE("cursor " + std::to_string(id));
        // LR_MONOCHROME makes the whole image, AND and XOR parts, end up in hbmMask, so comparing
        // that one bitmap is enough to tell cursors apart.
        HCURSOR cur = static_cast<HCURSOR>(LoadImageA(m.get(), MAKEINTRESOURCEA(id), IMAGE_CURSOR,
                                                      TW_CURSOR_SIZE, TW_CURSOR_SIZE, LR_MONOCHROME));
        ASSERT_NE(cur, nullptr);
        ICONINFO info{};
        // GetIconInfo creates new bitmaps that the caller must delete, separately from the cursor
        // itself.
        ASSERT_TRUE(GetIconInfo(cur, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_LT(info.xHotspot, DWORD(TW_CURSOR_SIZE));
        EXPECT_LT(info.yHotspot, DWORD(TW_CURSOR_SIZE));
        BITMAP mask{};
        GetObjectA(info.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, TW_CURSOR_SIZE);
        EXPECT_EQ(mask.bmHeight, 2 * TW_CURSOR_SIZE) << "a monochrome cursor: AND and XOR masks";
        // bmWidthBytes includes the row padding. A cursor of 32 x 32 would give 4 bytes by 64
        // rows, 256 bytes in all.
        std::vector<uint8_t> bits(size_t(mask.bmWidthBytes) * mask.bmHeight);
        GetBitmapBits(info.hbmMask, LONG(bits.size()), bits.data());
        masks.insert(bits);
        DeleteObject(info.hbmMask);
        if (info.hbmColor != nullptr)
            DeleteObject(info.hbmColor);
        DestroyCursor(cur);
    }
    EXPECT_EQ(masks.size(), 9u) << "two tools show the same cursor";
}

// The end of Range is exclusive: the indices are 0 to 8, one for each of the nine plug-ins.
INSTANTIATE_TEST_SUITE_P(Plugins, EachPlugin, testing::Range(0, 9));

// ---- The video adjustment dialog's template and strings ----------------------------------------

LRESULT CALLBACK PlaceholderProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, msg, wp, lp); }
// Handles no message, not even WM_INITDIALOG, so texts and styles are still those of the template
// when the test reads them.
INT_PTR CALLBACK InertDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The plug-in registers its own control classes at attach; loaded as data, the test stands in.
void RegisterPlaceholderClass(const char* name)
{
    WNDCLASSA wc{};
    // The dialog is created with the plug-in's module as its instance, while the class belongs to
    // the test program. A class that is not global would not be found across that difference.
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = PlaceholderProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    // The result is ignored: if the name is already registered in this process, the call fails and
    // the earlier class serves as well.
    RegisterClassA(&wc);
}

enum Kind { kDefButton, kButton, kCheck, kLabel, kCentre, kRight, kValue, kSunken, kHidden, kBitmap,
            kBitmapNotify, kSlider, kPlainSlider, kTabs, kScroll, kMonitor, kKnob };

// Bits outside the mask are ignored. Bits in the mask but not in the value must be clear, which is
// how a kind forbids a style.
struct KindInfo {
    const char* cls;
    DWORD mask, value;  // (style & mask) == value
};

KindInfo Describe(Kind k)
{
    // SS_NOTIFY and SS_SUNKEN are in the mask for every static kind, so a plain label that gained
    // either one fails, just as a kValue that lost SS_NOTIFY does.
    const DWORD vis = WS_VISIBLE | WS_CHILD, sType = SS_TYPEMASK | SS_NOTIFY | SS_SUNKEN | vis;
    switch (k) {
    case kDefButton: return {"Button", BS_TYPEMASK | vis, BS_DEFPUSHBUTTON | vis};
    case kButton: return {"Button", BS_TYPEMASK | vis, BS_PUSHBUTTON | vis};
    case kCheck: return {"Button", BS_TYPEMASK | vis, BS_AUTOCHECKBOX | vis};
    case kLabel: return {"Static", sType, SS_LEFT | vis};
    case kCentre: return {"Static", sType, SS_CENTER | vis};
    case kRight: return {"Static", sType, SS_RIGHT | vis};
    case kValue: return {"Static", sType, SS_LEFTNOWORDWRAP | SS_NOTIFY | vis};
    // A picture static: a sunken frame whose inside the dialog draws (a frame type never fills it).
    case kSunken: return {"Static", sType, SS_BLACKFRAME | SS_SUNKEN | vis};
    // WS_VISIBLE is in the mask but not in the value: this control must start hidden.
    case kHidden: return {"Static", sType, SS_SUNKEN | WS_CHILD};
    case kBitmap: return {"Static", sType, SS_BITMAP | vis};
    case kBitmapNotify: return {"Static", sType, SS_BITMAP | SS_NOTIFY | vis};
    // TBS_VERT is masked and absent from the value, so the slider must be horizontal. The plain
    // kind below also forbids TBS_BOTH and TBS_NOTICKS.
    case kSlider: return {TRACKBAR_CLASSA, TBS_VERT | TBS_BOTH | TBS_NOTICKS | vis, TBS_BOTH | TBS_NOTICKS | vis};
    case kPlainSlider: return {TRACKBAR_CLASSA, TBS_VERT | TBS_BOTH | TBS_NOTICKS | vis, vis};
    case kTabs: return {WC_TABCONTROLA, vis, vis};
    case kScroll: return {"ScrollBar", SBS_VERT | vis, SBS_HORZ | vis};
    case kMonitor: return {"SampleMonitor", vis, vis};
    case kKnob: return {"RotaryKnob", vis, vis};
    }
    // Reached only for a value outside the enum; every listed kind returns from the switch.
    return {};
}

// Position and size are in dialog units, as in the template; the test converts them to pixels with
// the dialog's own font.
struct ExpectedControl {
    int id;
    Kind kind;
    std::string text;
    int x, y, w, h;
};

// The full list of the dialog's children: 31 fixed controls, 6 channel rows of 3 and 4 statistics
// columns of 5, 69 in all. The test compares this total with the real child count, so a control
// added to the template needs an entry here.
std::vector<ExpectedControl> AdjustControls()
{
    std::vector<ExpectedControl> c = {
        {IDOK, kDefButton, "OK", 305, 248, 50, 12},
        {IDCANCEL, kButton, "Cancel", 363, 248, 50, 12},
        {IDC_ADJ_MONITOR, kMonitor, "", 285, 14, 93, 75},
        {IDC_ADJ_MONITOR_LABEL, kLabel, "Monitor", 298, 5, 37, 8},
        {IDC_ADJ_LOGO, kBitmapNotify, "", 7, 246, 104, 14},
        {IDC_ADJ_FRAME_SCROLL, kScroll, "", 285, 89, 93, 9},
        {IDC_ADJ_TABS, kTabs, "", 8, 4, 129, 160},
        {IDC_ADJ_HUE_LABEL, kLabel, "Hue", 16, 169, 80, 9},
        {IDC_ADJ_HUE, kKnob, "", 16, 179, 29, 21},
        {IDC_ADJ_HUE_TEXT, kValue, "0", 45, 184, 33, 9},
        {IDC_ADJ_SATURATION_LABEL, kLabel, "Saturation", 16, 201, 80, 9},
        {IDC_ADJ_SATURATION, kPlainSlider, "", 13, 210, 100, 10},
        {IDC_ADJ_SATURATION_TEXT, kValue, "0", 115, 210, 19, 9},
        {IDC_ADJ_RESET, kButton, "&Reset", 10, 228, 39, 12},
        {IDC_ADJ_LOAD, kButton, "&Load", 53, 228, 39, 12},
        {IDC_ADJ_SAVE, kButton, "&Save", 96, 228, 39, 12},
        {IDC_ADJ_PREFERENCES, kButton, "&Preferences", 201, 248, 62, 12},
        {IDC_ADJ_CURVE_ENABLE, kCheck, "&Curve", 151, 5, 78, 9},
        {IDC_ADJ_CURVE, kSunken, "", 151, 14, 93, 75},
        {IDC_ADJ_WFM_ENABLE, kCheck, "&Waveform Monitor", 151, 101, 78, 9},
        {IDC_ADJ_WFM, kSunken, "", 151, 111, 93, 75},
        {IDC_ADJ_VS_ENABLE, kCheck, "&Vectorscope", 286, 101, 78, 9},
        {IDC_ADJ_VS, kSunken, "", 286, 111, 93, 75},
        {IDC_ADJ_MARK_SAMPLE, kCheck, "Mar&k Sample", 286, 191, 78, 9},
        {41, kRight, "Max:", 156, 196, 20, 8},
        {42, kRight, "Avg:", 152, 203, 24, 8},
        {43, kRight, "Min:", 152, 210, 24, 8},
        {44, kRight, "Sample:", 145, 217, 31, 8},
        {IDC_ADJ_SWATCH, kSunken, "", 179, 226, 26, 10},
        {IDC_ADJ_GAMUT_MARK, kBitmap, "", 208, 227, 13, 11},
        {IDC_ADJ_SCROLL_TEXT, kHidden, "", 251, 222, 144, 20},
    };
    const char* const rowLabels[6] = {"Black Pedestal", "Black Stretch", "Gamma", "Gain", "Knee Level", "Knee Slope"};
    const int labelY[6] = {32, 54, 74, 96, 118, 140}, sliderY[6] = {41, 63, 83, 105, 127, 149};
    for (int r = 0; r < 6; ++r) {
        // Each row takes three consecutive ids, label, slider and value, and rows lie
        // IDC_ADJ_ROW_STEP apart. The slider sits 9 units below its label, as in 32 and 41 for the
        // first row.
        const int id = IDC_ADJ_PEDESTAL_LABEL + IDC_ADJ_ROW_STEP * r;
        c.push_back({id, kLabel, rowLabels[r], 16, labelY[r], 80, 9});
        c.push_back({id + 1, kSlider, "", 13, sliderY[r], 100, 10});
        c.push_back({id + 2, kValue, "0", 115, sliderY[r], 19, 9});
    }
    const char* const heads[4] = {"R", "G", "B", "Y"};
    // The row positions repeat those of the Max, Avg, Min and Sample labels above, so the figures
    // line up with them.
    const int columnX[4] = {177, 194, 211, 228}, rowY[4] = {196, 203, 210, 217};
    for (int col = 0; col < 4; ++col) {
        // Ids of the figures run along a row first: Min (row 2) of B (column 2) is
        // IDC_ADJ_STAT_FIRST + 4 * 2 + 2, the first id plus 10.
        c.push_back({IDC_ADJ_HEAD_R + col, kCentre, heads[col], columnX[col] + 2, 189, 14, 8});
        for (int row = 0; row < 4; ++row)
            c.push_back({IDC_ADJ_STAT_FIRST + 4 * row + col, kRight, "000", columnX[col], rowY[row], 14, 8});
    }
    return c;
}

std::string ClassOf(HWND w)
{
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

std::string TextOf(HWND w)
{
    char text[256] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

class AdjustDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // The trackbars and the tab control come from the common controls library. All classes
        // must be registered before the dialog is created, since creation fails on a class it
        // cannot find.
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&icc);
        RegisterPlaceholderClass("SampleMonitor");
        RegisterPlaceholderClass("RotaryKnob");
    }
    // Runs even when an assertion ended the test early, and before module_ is destroyed, so the
    // window is gone before its module is freed.
    void TearDown() override
    {
        if (dialog_ != nullptr)
            DestroyWindow(dialog_);
    }
    DataModule module_{PluginFilePath("Fl-TWAdjust")};
    HWND dialog_ = nullptr;
};

TEST_F(AdjustDialog, TemplateCreatesEveryControlAtItsPlace)
{
    ASSERT_NE(module_.get(), nullptr);
    dialog_ = CreateDialogParamA(module_.get(), MAKEINTRESOURCEA(IDD_ADJUST_SETTINGS), nullptr, InertDialogProc, 0);
    ASSERT_NE(dialog_, nullptr) << "error " << GetLastError();

    EXPECT_EQ(TextOf(dialog_), "TW Video Adjustment Settings");
    const DWORD frame = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    EXPECT_EQ(DWORD(GetWindowLongA(dialog_, GWL_STYLE)) & frame, frame);
    // The template gives the size of the client area in dialog units. With the origin at 0, the
    // mapped right and bottom are directly its width and height in pixels.
    RECT size{0, 0, 420, 267}, client{};
    MapDialogRect(dialog_, &size);
    GetClientRect(dialog_, &client);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    LOGFONTA font{};
    // The font belongs to the dialog and is not deleted here. If none was set, lfFaceName stays
    // empty and the comparison fails.
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog_, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "Arial");

    const std::vector<ExpectedControl> controls = AdjustControls();
    for (const ExpectedControl& s : controls) {
        SCOPED_TRACE("control " + std::to_string(s.id));
        HWND item = GetDlgItem(dialog_, s.id);
        ASSERT_NE(item, nullptr);
        const KindInfo k = Describe(s.kind);
        // Window class names do not depend on case, so neither does the comparison.
        EXPECT_EQ(CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, ClassOf(item).c_str(), -1, k.cls, -1), CSTR_EQUAL)
            << ClassOf(item);
        EXPECT_EQ(TextOf(item), s.text);
        const DWORD style = DWORD(GetWindowLongA(item, GWL_STYLE));
        EXPECT_EQ(style & k.mask, k.value) << std::hex << style;
        // The dialog manager converts the position and the size each on its own.
        RECT want{s.x, s.y, s.w, s.h}, got{};
        // The width and height travel in right and bottom, so each is rounded alone. With a base
        // unit of 7, x = 3 and w = 3 give 5 + 5 = 10 pixels, while 6 mapped at once gives 11.
        MapDialogRect(dialog_, &want);
        GetWindowRect(item, &got);
        // GetWindowRect answers in screen coordinates; mapping both corners into the dialog's
        // client area makes them comparable with the template's.
        MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&got), 2);
        EXPECT_EQ(got.left, want.left);
        EXPECT_EQ(got.top, want.top);
        EXPECT_EQ(got.right - got.left, want.right);
        EXPECT_EQ(got.bottom - got.top, want.bottom);
    }

    // The logo and the out-of-gamut mark are painted at the top left of their controls and fit them.
    for (const auto& [id, w, h] : {std::tuple<int, int, int>{IDC_ADJ_LOGO, TW_LOGO_WIDTH, TW_LOGO_HEIGHT},
                                   {IDC_ADJ_GAMUT_MARK, TW_GAMUT_MARK_WIDTH, TW_GAMUT_MARK_HEIGHT}}) {
        RECT r{};
        // The pictures are sized in pixels but their controls in dialog units, so whether they fit
        // depends on the font and is measured on the real window.
        GetClientRect(GetDlgItem(dialog_, id), &r);
        EXPECT_LE(w, r.right) << id;
        EXPECT_LE(h, r.bottom) << id;
    }

    // The loop above finds each expected control in the dialog; equal counts show that there are
    // no others.
    int children = 0;
    for (HWND w = GetWindow(dialog_, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        ++children;
    EXPECT_EQ(children, int(controls.size())) << "the template holds controls the table does not know";

    // The channel rows lie over the tab control and must stay above it for the mouse.
    HWND tabs = GetDlgItem(dialog_, IDC_ADJ_TABS);
    // GW_HWNDPREV walks towards the top of the z-order. Meeting the pedestal control on the way
    // sets tabs to null as the sign of success; the handle was not null before, since every
    // control has been found above.
    for (HWND w = GetWindow(tabs, GW_HWNDPREV); w != nullptr; w = GetWindow(w, GW_HWNDPREV))
        if (GetDlgCtrlID(w) == IDC_ADJ_PEDESTAL)
            tabs = nullptr;
    EXPECT_EQ(tabs, nullptr) << "the tab control is above the channel rows";
}

TEST(AdjustStrings, RowLabelsOfEachTab)
{
    DataModule m(PluginFilePath("Fl-TWAdjust"));
    ASSERT_NE(m.get(), nullptr);
    const char* const tabs[6] = {"RGB", "Red", "Green", "Blue", "Luma", "Chroma"};
    const char* const rows[6] = {"Pedestal", "Stretch", "Gamma", "Gain", "Knee Level", "Knee Slope"};
    const char* const rgbRows[6] = {"Black Pedestal", "Black Stretch", "Gamma", "Gain", "Knee Level", "Knee Slope"};
    for (int tab = 0; tab < 6; ++tab)
        for (int row = 0; row < 6; ++row) {
            // The first tab has wording of its own; the others put the tab name in front. Tab 3,
            // row 2 is "Blue Gamma" at IDS_ADJ_ROW_LABELS + 20.
            const std::string want = tab == 0 ? rgbRows[row] : std::string(tabs[tab]) + " " + rows[row];
            char text[256] = {};
            const int id = IDS_ADJ_ROW_LABELS + 6 * tab + row;
            EXPECT_GT(LoadStringA(m.get(), UINT(id), text, sizeof text), 0) << id;
            EXPECT_EQ(text, want) << id;
        }
    char text[256] = {};
    // LoadStringA returns 0 for an id without a string. This fails when labels are added past
    // IDS_ADJ_ROW_LABELS_LAST without moving that constant.
    EXPECT_EQ(LoadStringA(m.get(), IDS_ADJ_ROW_LABELS_LAST + 1, text, sizeof text), 0);
}

}  // namespace
