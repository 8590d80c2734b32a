// The gamut limit and skin detail settings dialogs of the real plug-ins, opened by selector 1 in
// the stand-in host on a thread of their own and driven by messages from the test's thread: what
// the controls show for a new and for each older record, the ranges and typed entries, the skin
// detail knob and threshold rule, the gamut dialog's timer overlay, the bytes OK and Cancel leave
// in the clip's handle, and that the host's next render uses exactly what was set.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "filters/gamut/GamutDialogIds.h"
#include "filters/gamut/GamutParams.h"
#include "filters/skindetail/SkinDetailDialogIds.h"
#include "filters/skindetail/SkinDetailParams.h"
#include "standin/host/SettingsSession.h"
#include "standin/preminfo/StandinControl.h"
#include "tests/wine/HostChecks.h"
#include "tests/wine/PluginPath.h"
#include "tests/wine/controls/DialogDriver.h"
#include "ui/win32/ControlIds.h"

namespace {

constexpr int32_t kWidth = 64, kHeight = 48;

// Any visible dialog of the thread other than `except`, within 20 s.
struct NestedSearch {
    HWND except;
    HWND found;
};

BOOL CALLBACK FindOtherDialog(HWND window, LPARAM context)
{
    NestedSearch& s = *reinterpret_cast<NestedSearch*>(context);
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (window != s.except && lstrcmpA(name, "#32770") == 0 && IsWindowVisible(window)) {
        s.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND WaitForNested(DWORD thread, HWND settings)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        NestedSearch s = {settings, nullptr};
        EnumThreadWindows(thread, FindOtherDialog, reinterpret_cast<LPARAM>(&s));
        if (s.found != nullptr)
            return s.found;
        Sleep(10);
    }
    return nullptr;
}

void WaitGone(HWND window)
{
    for (int i = 0; i < 2000 && IsWindow(window); ++i)
        Sleep(10);
}

// A click on a notifying value text: posted, since it opens a nested modal dialog.
void ClickText(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, STN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool Checked(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }

int32_t TrackbarPos(HWND dialog, int id) { return int32_t(SendDlgItemMessageA(dialog, id, TBM_GETPOS, 0, 0)); }

// The thumb dragged to `pos` and let go there, as the trackbar notifies its parent.
void Slide(HWND dialog, int id, int32_t pos)
{
    HWND bar = GetDlgItem(dialog, id);
    SendMessageA(bar, TBM_SETPOS, TRUE, pos);
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, pos), LPARAM(bar));
}

// Types `text` into the number entry opened from value text `id`; OK when it is enabled, Cancel
// otherwise. Returns whether OK was enabled.
bool EnterNumber(DWORD thread, HWND settings, int id, const std::string& text, std::string* maximumText = nullptr,
                 std::string* minimumText = nullptr)
{
    ClickText(settings, id);
    HWND entry = WaitForNested(thread, settings);
    EXPECT_NE(entry, nullptr);
    if (entry == nullptr)
        return false;
    if (maximumText != nullptr)
        *maximumText = ItemText(entry, TW_ID_NUMBER_MAXIMUM);
    if (minimumText != nullptr)
        *minimumText = ItemText(entry, TW_ID_NUMBER_MINIMUM);
    TypeInto(GetDlgItem(entry, TW_ID_NUMBER_VALUE), text);
    const bool ok = IsWindowEnabled(GetDlgItem(entry, IDOK)) != FALSE;
    PostMessageA(entry, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    WaitGone(entry);
    return ok;
}

// The last picture of the frame's size that the monitor handed to DrawPixMap (the filtered frame,
// top row first), after a fresh paint of the monitor.
// The window's thread may paint after RedrawWindow returns: the draws are awaited (up to 1 s).
std::vector<StandinDrawCall> DrawsOfFreshPaint(HWND window, int32_t width, int32_t height)
{
    StandinHeapInstance()->ClearDraws();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    std::vector<StandinDrawCall> found;
    for (int i = 0; i < 100 && found.empty(); ++i) {
        SendMessageA(window, WM_NULL, 0, 0);  // the window's thread has handled what came before
        for (const StandinDrawCall& d : StandinHeapInstance()->Draws())
            if (d.width == width && d.height == height)
                found.push_back(d);
        if (found.empty())
            Sleep(10);
    }
    return found;
}

std::vector<uint32_t> MonitorPicture(HWND dialog)
{
    const std::vector<StandinDrawCall> draws = DrawsOfFreshPaint(GetDlgItem(dialog, 3), kWidth, kHeight);
    return draws.empty() ? std::vector<uint32_t>{} : draws.back().pixels;
}

std::vector<uint32_t> TopDown(const Frame& f)
{
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < f.Height(); ++y)
        for (int32_t x = 0; x < f.Width(); ++x)
            pixels.push_back(f.At(x, y));
    return pixels;
}

template <class Record>
std::vector<uint8_t> Bytes(const Record& r, size_t size)
{
    std::vector<uint8_t> b(size, 0);
    std::memcpy(b.data(), &r, size);
    return b;
}

template <class Record>
Record StoredAs(const std::vector<uint8_t>& bytes)
{
    Record r;
    std::memset(&r, 0, sizeof r);
    EXPECT_EQ(bytes.size(), sizeof r);
    std::memcpy(&r, bytes.data(), bytes.size() < sizeof r ? bytes.size() : sizeof r);
    return r;
}

// One plug-in in the stand-in host, its settings dialog on a thread of its own.
class SettingsDialog : public testing::Test {
protected:
    void Load(const char* plugin, const Frame& frame)
    {
        std::string error;
        ASSERT_TRUE(host_.Load(PluginFilePath(plugin), error)) << error;
        host_.SetProjectSize(kWidth, kHeight);
        frame_ = frame;
        host_.SetFrames({frame});
    }
    void TearDown() override { EXPECT_TRUE(CallsLeftNothing(host_)); }

    // Opens the dialog; the test then drives it and closes it with Close. The dialog writes its
    // values at its first paint once shown: Open returns after that paint (value text 12 written).
    HWND Open()
    {
        thread_.reset(new DialogThread([this] {
            HostMainWindow main("Stand-in host - dialog test");
            SettingsOptions options;
            outcome_ = RunSettings(host_, main.Handle(), options);
        }));
        HWND dialog = thread_->WaitForDialog();
        for (int i = 0; dialog != nullptr && i < 200 && ItemText(dialog, 12) == "0"; ++i) {
            RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            Sleep(10);
        }
        return dialog;
    }
    // OK or Cancel; returns what selector 1 returned.
    int16_t Close(HWND dialog, int button)
    {
        PostMessageA(dialog, WM_COMMAND, button, 0);
        EXPECT_TRUE(thread_->WaitForEnd());
        thread_.reset();
        return outcome_.result;
    }
    DWORD Thread() const { return thread_->ThreadId(); }

    ClipHost host_;
    Frame frame_;
    std::unique_ptr<DialogThread> thread_;
    SettingsOutcome outcome_;
};

// ---- Gamut limit ----

using gamut::GamutParams;

class GamutDialog : public SettingsDialog {
protected:
    void SetUp() override { Load("Fl-TWGamut", MakeTestFrame(kWidth, kHeight, 0)); }
    Frame Native(GamutParams p) const
    {
        Frame out(kWidth, kHeight);
        gamut::RenderHook(p, frame_.View(), out.View(), false, nullptr);
        return out;
    }
};

TEST_F(GamutDialog, NewRecordShowsTheDefaultsAndCancelStoresNothing)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    char caption[64] = {};
    GetWindowTextA(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "TW Gamut Settings");
    EXPECT_EQ(ItemText(d, IDC_GAM_LEVEL_TEXT), "110");
    EXPECT_EQ(TrackbarPos(d, IDC_GAM_LEVEL), 110);
    EXPECT_EQ(SendDlgItemMessageA(d, IDC_GAM_LEVEL, TBM_GETRANGEMIN, 0, 0), 90);
    EXPECT_EQ(SendDlgItemMessageA(d, IDC_GAM_LEVEL, TBM_GETRANGEMAX, 0, 0), 130);
    EXPECT_TRUE(Checked(d, IDC_GAM_REDUCE_LUMA));
    EXPECT_FALSE(Checked(d, IDC_GAM_REDUCE_SATURATION));
    EXPECT_TRUE(Checked(d, IDC_GAM_NTSC));
    EXPECT_FALSE(Checked(d, IDC_GAM_PAL));
    EXPECT_FALSE(Checked(d, IDC_GAM_PEDESTAL));
    EXPECT_TRUE(Checked(d, IDC_GAM_WFM_ENABLE));
    EXPECT_TRUE(Checked(d, IDC_GAM_VS_ENABLE));
    EXPECT_EQ(Close(d, IDCANCEL), 1);
    EXPECT_EQ(host_.Params(), nullptr) << "Cancel on a clip without a record makes none";
}

TEST_F(GamutDialog, Version257RecordIsShownAndItsStampedUpgradeOutlivesCancel)
{
    GamutParams old;
    std::memset(&old, 0, sizeof old);
    old.version = gamut::kVersion257;
    old.maxChromaLevel = 95;
    old.videoSystem = 1;
    old.limitMethod = 1;
    old.allowPedestal = 1;
    old.wfmEnable = 1;
    old.sampleEnable = 1;
    old.reserved38 = 0x11223344;
    const std::vector<uint8_t> before = Bytes(old, gamut::kRecordSize257);
    ASSERT_TRUE(host_.SetParamBytes(before));

    HWND d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ItemText(d, IDC_GAM_LEVEL_TEXT), "95");
    EXPECT_EQ(TrackbarPos(d, IDC_GAM_LEVEL), 95);
    EXPECT_TRUE(Checked(d, IDC_GAM_REDUCE_SATURATION));
    EXPECT_TRUE(Checked(d, IDC_GAM_PAL));
    EXPECT_TRUE(Checked(d, IDC_GAM_PEDESTAL));
    EXPECT_FALSE(Checked(d, IDC_GAM_VS_ENABLE));
    EXPECT_TRUE(Checked(d, IDC_GAM_MARK_SAMPLE));
    Slide(d, IDC_GAM_LEVEL, 120);
    EXPECT_EQ(Close(d, IDCANCEL), 1);

    const std::vector<uint8_t> after = host_.ParamBytes();
    ASSERT_EQ(after.size(), size_t(gamut::kRecordSize));
    const GamutParams p = StoredAs<GamutParams>(after);
    EXPECT_EQ(p.version, gamut::kVersion);
    EXPECT_TRUE(std::equal(before.begin() + 4, before.end(), after.begin() + 4)) << "the old bytes are kept";
    EXPECT_EQ(p.maxChromaLevel, 95) << "Cancel drops the dialog's change";
    EXPECT_EQ(p.view.levelsWhite, 255);
    EXPECT_EQ(p.view.levelsBlack, 0);
    EXPECT_EQ(p.view.levelsBlackIre, 0);
    EXPECT_EQ(p.view.previewRect.left, -1);
    EXPECT_EQ(p.view.wfmRect.left, -1);
    EXPECT_EQ(p.view.vsRect.left, -1);
}

TEST_F(GamutDialog, TypedLevelMethodSystemAndPedestalAreRenderedAndStoredAtOk)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    std::string maximum, minimum;
    EXPECT_FALSE(EnterNumber(Thread(), d, IDC_GAM_LEVEL_TEXT, "150", &maximum, &minimum)) << "outside 90..130";
    EXPECT_EQ(maximum, "Maximum Value: 130");
    EXPECT_EQ(minimum, "Minimum Value: 90");
    EXPECT_EQ(ItemText(d, IDC_GAM_LEVEL_TEXT), "110") << "a cancelled entry keeps the value";
    EXPECT_FALSE(EnterNumber(Thread(), d, IDC_GAM_LEVEL_TEXT, "89"));
    EXPECT_TRUE(EnterNumber(Thread(), d, IDC_GAM_LEVEL_TEXT, "95"));
    EXPECT_EQ(ItemText(d, IDC_GAM_LEVEL_TEXT), "95");
    EXPECT_EQ(TrackbarPos(d, IDC_GAM_LEVEL), 95);

    Click(d, IDC_GAM_REDUCE_SATURATION);
    Click(d, IDC_GAM_PAL);
    Click(d, IDC_GAM_PEDESTAL);
    EXPECT_TRUE(Checked(d, IDC_GAM_REDUCE_SATURATION));
    EXPECT_FALSE(Checked(d, IDC_GAM_REDUCE_LUMA));

    // The monitor shows the frame limited with what was set (the preview's levels are the
    // dialog's; the record stored at OK carries them too).
    const std::vector<uint32_t> shown = MonitorPicture(d);
    EXPECT_EQ(Close(d, IDOK), 0);
    const GamutParams p = StoredAs<GamutParams>(host_.ParamBytes());
    EXPECT_EQ(p.version, gamut::kVersion);
    EXPECT_EQ(p.maxChromaLevel, 95);
    EXPECT_EQ(p.limitMethod, 1);
    EXPECT_EQ(p.videoSystem, 1);
    EXPECT_EQ(p.allowPedestal, 1);
    EXPECT_EQ(p.reserved38, 0);
    EXPECT_EQ(p.reserved54, 0);
    EXPECT_EQ(p.reserved61, 0);
    EXPECT_EQ(p.spare65, 0);
    const Frame expected = Native(p);
    EXPECT_EQ(shown, TopDown(expected));

    Frame out;
    ASSERT_EQ(host_.Render(0, out), 0);
    EXPECT_EQ(TopDown(out), TopDown(expected));
}

TEST_F(GamutDialog, SliderAtItsEndsAndResetKeepsTheViewSwitches)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    Slide(d, IDC_GAM_LEVEL, 130);
    EXPECT_EQ(ItemText(d, IDC_GAM_LEVEL_TEXT), "130");
    Slide(d, IDC_GAM_LEVEL, 90);
    EXPECT_EQ(ItemText(d, IDC_GAM_LEVEL_TEXT), "90");
    Click(d, IDC_GAM_REDUCE_SATURATION);
    Click(d, IDC_GAM_PAL);
    Click(d, IDC_GAM_PEDESTAL);
    Click(d, IDC_GAM_MARK_SAMPLE);
    Click(d, IDC_GAM_VS_ENABLE);
    Click(d, IDC_GAM_RESET);
    EXPECT_EQ(ItemText(d, IDC_GAM_LEVEL_TEXT), "110");
    EXPECT_EQ(TrackbarPos(d, IDC_GAM_LEVEL), 110);
    EXPECT_TRUE(Checked(d, IDC_GAM_REDUCE_LUMA));
    EXPECT_TRUE(Checked(d, IDC_GAM_NTSC));
    EXPECT_FALSE(Checked(d, IDC_GAM_PEDESTAL));
    EXPECT_TRUE(Checked(d, IDC_GAM_MARK_SAMPLE));
    EXPECT_FALSE(Checked(d, IDC_GAM_VS_ENABLE));
    EXPECT_EQ(Close(d, IDOK), 0);
    const GamutParams p = StoredAs<GamutParams>(host_.ParamBytes());
    EXPECT_EQ(p.maxChromaLevel, 110);
    EXPECT_EQ(p.limitMethod, 0);
    EXPECT_EQ(p.videoSystem, 0);
    EXPECT_EQ(p.allowPedestal, 0);
    EXPECT_EQ(p.sampleEnable, 1);
    EXPECT_EQ(p.vsEnable, 0);
}

// The out-of-gamut display on a frame that is all out of gamut: the timer paints the warning
// colour over the picture again and again, also when nothing else repaints it.
class GamutOverlay : public GamutDialog {
protected:
    void SetUp() override { Load("Fl-TWGamut", Frame(kWidth, kHeight, 0xFFFFFF00u)); }  // yellow
};

COLORREF MonitorPixelAfterWhiteFill(HWND dialog, int waitMs)
{
    HWND monitor = GetDlgItem(dialog, 3);
    RECT c;
    GetClientRect(monitor, &c);
    HDC dc = GetDC(monitor);
    InflateRect(&c, -1, -1);
    FillRect(dc, &c, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    GdiFlush();
    Sleep(waitMs);
    const COLORREF pixel = GetPixel(dc, c.right / 2, c.bottom / 2);
    ReleaseDC(monitor, dc);
    return pixel;
}

TEST_F(GamutOverlay, TheTimerRedrawsTheOutOfGamutPixels)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    // Once the opening's paints are through, the monitor is not painted again by itself.
    for (int i = 0; i < 3; ++i) {
        RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Sleep(200);
    }
    EXPECT_EQ(MonitorPixelAfterWhiteFill(d, 300), RGB(255, 255, 255)) << "display off: the timer leaves the picture";

    SendDlgItemMessageA(d, 200, TB_CHECKBUTTON, IDC_GAM_TOOL_GAMUT, MAKELPARAM(1, 0));
    SendMessageA(d, WM_COMMAND, IDC_GAM_TOOL_GAMUT, 0);
    for (int round = 0; round < 2; ++round)
        EXPECT_NE(MonitorPixelAfterWhiteFill(d, 300), RGB(255, 255, 255)) << "round " << round;

    SendDlgItemMessageA(d, 200, TB_CHECKBUTTON, IDC_GAM_TOOL_GAMUT, MAKELPARAM(0, 0));
    SendMessageA(d, WM_COMMAND, IDC_GAM_TOOL_GAMUT, 0);
    RedrawWindow(GetDlgItem(d, 3), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(MonitorPixelAfterWhiteFill(d, 300), RGB(255, 255, 255)) << "display off again";
    EXPECT_EQ(Close(d, IDOK), 0);
    EXPECT_EQ(StoredAs<GamutParams>(host_.ParamBytes()).gamutWarnEnable, 0);
}

// ---- Skin detail ----

using skindetail::SkinDetailParams;

class SkinDialog : public SettingsDialog {
protected:
    void SetUp() override { Load("Fl-TWSkinDetail", MakeTestFrame(kWidth, kHeight, 0)); }
    Frame Native(SkinDetailParams p) const
    {
        Frame out(kWidth, kHeight);
        skindetail::RenderHook(p, frame_.View(), out.View(), false);
        return out;
    }
};

TEST_F(SkinDialog, NewRecordShowsTheDefaultsAndTheReadoutsOfThePreview)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    char caption[64] = {};
    GetWindowTextA(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "TW Skin Detail Settings");
    const struct {
        int bar;
        int32_t value, minimum, maximum;
    } rows[] = {
        {IDC_SKIN_WIDTH, 40, 0, 359},
        {IDC_SKIN_LOWER, 10, 0, 120},
        {IDC_SKIN_UPPER, 70, 1, 120},
        {IDC_SKIN_DETAIL, 50, 0, 100},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ItemText(d, r.bar + 1), std::to_string(r.value)) << r.bar;
        EXPECT_EQ(TrackbarPos(d, r.bar), r.value) << r.bar;
        EXPECT_EQ(SendDlgItemMessageA(d, r.bar, TBM_GETRANGEMIN, 0, 0), r.minimum) << r.bar;
        EXPECT_EQ(SendDlgItemMessageA(d, r.bar, TBM_GETRANGEMAX, 0, 0), r.maximum) << r.bar;
    }
    EXPECT_EQ(ItemText(d, IDC_SKIN_ANGLE_TEXT), "123.0\xB0");
    RECT knob;
    GetClientRect(GetDlgItem(d, IDC_SKIN_ANGLE), &knob);
    EXPECT_EQ(knob.right, 31);
    EXPECT_EQ(knob.bottom, 31);
    std::vector<std::string> readouts;
    for (int id = IDC_SKIN_STAT_FIRST; id <= IDC_SKIN_STAT_LAST; ++id)
        readouts.push_back(ItemText(d, id));
    EXPECT_EQ(Close(d, IDOK), 0);

    const std::vector<uint8_t> bytes = host_.ParamBytes();
    ASSERT_EQ(bytes.size(), size_t(skindetail::kRecordSize));
    const SkinDetailParams p = StoredAs<SkinDetailParams>(bytes);
    EXPECT_EQ(p.version, skindetail::kVersion);
    EXPECT_EQ(p.width, 40);
    EXPECT_EQ(p.lowerSatThreshold, 10);
    EXPECT_EQ(p.upperSatThreshold, 70);
    EXPECT_EQ(p.detail, 50);
    EXPECT_EQ(p.centerAngle, -1230);
    EXPECT_EQ(p.wfmEnable, 1);
    EXPECT_EQ(p.vsEnable, 1);
    EXPECT_EQ(p.stats.sampleX, -1);

    // The readouts are the figures of the preview render, which the stored record carries: the
    // Max, Avg, Min and Sample rows of R, G, B and IRE.
    const SampleStatistics& s = p.stats;
    const uint8_t* const colours[4] = {s.maxColor, s.avgColor, s.minColor, s.sampleResult};
    const int8_t ires[4] = {s.maxIre, s.avgIre, s.minIre, s.sampleIre};
    std::vector<std::string> expected;
    for (int row = 0; row < 4; ++row) {
        for (int channel = 1; channel <= 3; ++channel)
            expected.push_back(std::to_string(colours[row][channel]));
        expected.push_back(std::to_string(ires[row]));
    }
    EXPECT_EQ(readouts, expected);
    EXPECT_GT(s.maxColor[1], s.minColor[1]) << "the test clip is not flat";

    Frame out;
    ASSERT_EQ(host_.Render(0, out), 0);
    EXPECT_EQ(TopDown(out), TopDown(Native(p)));
}

TEST_F(SkinDialog, OlderRecordsAreShownAndTheirStampedUpgradeOutlivesCancel)
{
    for (const int32_t version : {int32_t(skindetail::kVersion257), int32_t(skindetail::kVersion258)}) {
        SCOPED_TRACE(version);
        SkinDetailParams old;
        std::memset(&old, 0, sizeof old);
        old.version = version;
        old.width = 60;
        old.lowerSatThreshold = 20;
        old.upperSatThreshold = 80;
        old.detail = 30;
        old.centerAngle = -900;
        old.previewSelection = 1;
        old.view.levelsWhite = 235;
        old.view.levelsBlack = 16;
        const size_t size =
            version == skindetail::kVersion257 ? skindetail::kRecordSize257 : skindetail::kRecordSize258;
        const std::vector<uint8_t> before = Bytes(old, size);
        ASSERT_TRUE(host_.SetParamBytes(before));

        HWND d = Open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(ItemText(d, IDC_SKIN_WIDTH_TEXT), "60");
        EXPECT_EQ(ItemText(d, IDC_SKIN_LOWER_TEXT), "20");
        EXPECT_EQ(ItemText(d, IDC_SKIN_UPPER_TEXT), "80");
        EXPECT_EQ(ItemText(d, IDC_SKIN_DETAIL_TEXT), "30");
        EXPECT_EQ(ItemText(d, IDC_SKIN_ANGLE_TEXT), "90.0\xB0");
        EXPECT_TRUE(Checked(d, IDC_SKIN_PREVIEW_SELECTION));
        Slide(d, IDC_SKIN_WIDTH, 200);
        EXPECT_EQ(Close(d, IDCANCEL), 1);

        const std::vector<uint8_t> after = host_.ParamBytes();
        ASSERT_EQ(after.size(), size_t(skindetail::kRecordSize));
        const SkinDetailParams p = StoredAs<SkinDetailParams>(after);
        EXPECT_EQ(p.version, skindetail::kVersion);
        EXPECT_TRUE(std::equal(before.begin() + 4, before.end(), after.begin() + 4));
        EXPECT_EQ(p.width, 60);
        EXPECT_EQ(p.view.levelsWhite, version == skindetail::kVersion257 ? 255 : 235);
        EXPECT_EQ(p.view.levelsBlack, version == skindetail::kVersion257 ? 0 : 16);
        EXPECT_EQ(p.view.previewRect.left, -1);
        EXPECT_EQ(p.view.vsRect.left, -1);
        EXPECT_EQ(p.invertSelection, 0);
    }
}

TEST_F(SkinDialog, ThresholdRuleKnobAndTypedEntriesAreRenderedAndStoredAtOk)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    // Lower dragged up to the upper threshold (70) stops one below it; upper dragged down to the
    // lower one stops one above.
    Slide(d, IDC_SKIN_LOWER, 70);
    EXPECT_EQ(ItemText(d, IDC_SKIN_LOWER_TEXT), "69");
    EXPECT_EQ(TrackbarPos(d, IDC_SKIN_LOWER), 69);
    Slide(d, IDC_SKIN_UPPER, 50);
    EXPECT_EQ(ItemText(d, IDC_SKIN_UPPER_TEXT), "70");
    EXPECT_EQ(TrackbarPos(d, IDC_SKIN_UPPER), 70);
    Slide(d, IDC_SKIN_LOWER, 0);
    EXPECT_EQ(ItemText(d, IDC_SKIN_LOWER_TEXT), "0");

    // Typed: the lower threshold's range ends one below the upper one, the upper one's starts one
    // above the lower one.
    std::string maximum, minimum;
    EXPECT_FALSE(EnterNumber(Thread(), d, IDC_SKIN_LOWER_TEXT, "70", &maximum));
    EXPECT_EQ(maximum, "Maximum Value: 69");
    EXPECT_TRUE(EnterNumber(Thread(), d, IDC_SKIN_LOWER_TEXT, "25"));
    EXPECT_EQ(ItemText(d, IDC_SKIN_LOWER_TEXT), "25");
    EXPECT_EQ(TrackbarPos(d, IDC_SKIN_LOWER), 25);
    EXPECT_FALSE(EnterNumber(Thread(), d, IDC_SKIN_UPPER_TEXT, "25", nullptr, &minimum));
    EXPECT_EQ(minimum, "Minimum Value: 26");
    EXPECT_TRUE(EnterNumber(Thread(), d, IDC_SKIN_UPPER_TEXT, "90"));
    EXPECT_FALSE(EnterNumber(Thread(), d, IDC_SKIN_WIDTH_TEXT, "360"));
    EXPECT_TRUE(EnterNumber(Thread(), d, IDC_SKIN_WIDTH_TEXT, "359"));
    EXPECT_TRUE(EnterNumber(Thread(), d, IDC_SKIN_DETAIL_TEXT, "0"));
    EXPECT_EQ(TrackbarPos(d, IDC_SKIN_DETAIL), 0);

    // The knob while dragged reports its position; one more turn shows the turn count.
    SendMessageA(d, WM_COMMAND, IDC_SKIN_ANGLE, LPARAM(-4830));
    EXPECT_EQ(ItemText(d, IDC_SKIN_ANGLE_TEXT), "1:123.0\xB0");
    // The typed angle: the dialog shows the knob's angle and stores its negative.
    ClickText(d, IDC_SKIN_ANGLE_TEXT);
    HWND angle = WaitForNested(Thread(), d);
    ASSERT_NE(angle, nullptr);
    EXPECT_EQ(ItemText(angle, TW_ID_ANGLE_TURNS), "1");
    EXPECT_EQ(ItemText(angle, TW_ID_ANGLE_DEGREES), "123.0");
    TypeInto(GetDlgItem(angle, TW_ID_ANGLE_TURNS), "0");
    TypeInto(GetDlgItem(angle, TW_ID_ANGLE_DEGREES), "45.5");
    PostMessageA(angle, WM_COMMAND, IDOK, 0);
    WaitGone(angle);
    EXPECT_EQ(ItemText(d, IDC_SKIN_ANGLE_TEXT), "45.5\xB0");

    Click(d, IDC_SKIN_INVERT);
    const std::vector<uint32_t> shown = MonitorPicture(d);
    EXPECT_EQ(Close(d, IDOK), 0);
    const SkinDetailParams p = StoredAs<SkinDetailParams>(host_.ParamBytes());
    EXPECT_EQ(p.lowerSatThreshold, 25);
    EXPECT_EQ(p.upperSatThreshold, 90);
    EXPECT_EQ(p.width, 359);
    EXPECT_EQ(p.detail, 0);
    EXPECT_EQ(p.centerAngle, -455);
    EXPECT_EQ(p.invertSelection, 1);
    EXPECT_FALSE(shown.empty());

    Frame out;
    ASSERT_EQ(host_.Render(0, out), 0);
    EXPECT_EQ(TopDown(out), TopDown(Native(p)));
}

TEST_F(SkinDialog, ResetRestoresTheFilterSettingsOnly)
{
    HWND d = Open();
    ASSERT_NE(d, nullptr);
    Slide(d, IDC_SKIN_WIDTH, 100);
    Slide(d, IDC_SKIN_DETAIL, 90);
    SendMessageA(d, WM_COMMAND, IDC_SKIN_ANGLE, LPARAM(-200));
    Click(d, IDC_SKIN_INVERT);
    Click(d, IDC_SKIN_PREVIEW_SELECTION);
    Click(d, IDC_SKIN_MARK_SAMPLE);
    Click(d, IDC_SKIN_WFM_ENABLE);
    Click(d, IDC_SKIN_RESET);
    EXPECT_EQ(ItemText(d, IDC_SKIN_WIDTH_TEXT), "40");
    EXPECT_EQ(ItemText(d, IDC_SKIN_DETAIL_TEXT), "50");
    EXPECT_EQ(ItemText(d, IDC_SKIN_ANGLE_TEXT), "123.0\xB0");
    EXPECT_FALSE(Checked(d, IDC_SKIN_INVERT));
    EXPECT_TRUE(Checked(d, IDC_SKIN_PREVIEW_SELECTION));
    EXPECT_TRUE(Checked(d, IDC_SKIN_MARK_SAMPLE));
    EXPECT_FALSE(Checked(d, IDC_SKIN_WFM_ENABLE));
    EXPECT_EQ(Close(d, IDOK), 0);
    const SkinDetailParams p = StoredAs<SkinDetailParams>(host_.ParamBytes());
    EXPECT_EQ(p.centerAngle, -1230);
    EXPECT_EQ(p.invertSelection, 0);
    EXPECT_EQ(p.previewSelection, 1);
    EXPECT_EQ(p.sampleEnable, 1);
    EXPECT_EQ(p.wfmEnable, 0);
}

// The number of DrawPixMap calls of a width x height picture in a fresh paint of `window` (0 after
// a second of waiting for one).
int32_t PicturesDrawn(HWND window, int32_t width, int32_t height)
{
    return int32_t(DrawsOfFreshPaint(window, width, height).size());
}

RECT ClientOnScreen(HWND window)
{
    RECT c;
    GetClientRect(window, &c);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&c), 2);
    return c;
}

// The floating preview of the dialog without masks: it opens at the record's client rectangle
// with the frame rendered at its size, follows a resize, docks back to the frame size, and OK
// stores where it was; a record stored floating opens floating there.
TEST_F(SkinDialog, FloatingPreviewOpensResizesDocksAndIsStored)
{
    SkinDetailParams r;
    std::memset(&r, 0, sizeof r);
    skindetail::InitParams(r);
    r.view.previewRect = Rect32{100, 120, 400, 345};  // 300 x 225
    ASSERT_TRUE(host_.SetParamBytes(Bytes(r, sizeof r)));

    HWND d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(FindWindowA(nullptr, "TW Skin Detail Preview"), nullptr);
    SendDlgItemMessageA(d, 200, TB_CHECKBUTTON, 6, MAKELPARAM(1, 0));
    SendMessageA(d, WM_COMMAND, 6, 0);
    HWND preview = FindWindowA(nullptr, "TW Skin Detail Preview");
    ASSERT_NE(preview, nullptr);
    const RECT at = ClientOnScreen(preview);
    EXPECT_EQ(at.left, 100);
    EXPECT_EQ(at.top, 120);
    EXPECT_EQ(at.right, 400);
    EXPECT_EQ(at.bottom, 345);
    EXPECT_GT(PicturesDrawn(preview, 300, 225), 0) << "the frame rendered at the window's size";
    EXPECT_EQ(PicturesDrawn(GetDlgItem(d, 3), kWidth, kHeight), 0) << "the docked monitor shows its hatch";

    // A resize: the next paint draws the frame at the new client size.
    RECT w;
    GetWindowRect(preview, &w);
    SetWindowPos(preview, nullptr, 0, 0, (w.right - w.left) - 100, (w.bottom - w.top) - 75,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_GT(PicturesDrawn(preview, 200, 150), 0);
    // Collapsed to a sliver 10 pixels wide: nothing is made or rendered at that size.
    SetWindowPos(preview, nullptr, 0, 0, (w.right - w.left) - 290, (w.bottom - w.top) - 75,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(PicturesDrawn(preview, 10, 150), 0);
    SetWindowPos(preview, nullptr, 0, 0, (w.right - w.left) - 100, (w.bottom - w.top) - 75,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Docking: the window goes, the monitor shows the frame at its size again.
    SendDlgItemMessageA(d, 200, TB_CHECKBUTTON, 6, MAKELPARAM(0, 0));
    SendMessageA(d, WM_COMMAND, 6, 0);
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_GT(PicturesDrawn(GetDlgItem(d, 3), kWidth, kHeight), 0);

    // Floating again opens at the place docking saved; OK stores it floating there.
    SendDlgItemMessageA(d, 200, TB_CHECKBUTTON, 6, MAKELPARAM(1, 0));
    SendMessageA(d, WM_COMMAND, 6, 0);
    preview = FindWindowA(nullptr, "TW Skin Detail Preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(PicturesDrawn(preview, 200, 150), 0);
    EXPECT_EQ(Close(d, IDOK), 0);
    EXPECT_EQ(FindWindowA(nullptr, "TW Skin Detail Preview"), nullptr) << "the window goes with the dialog";
    SkinDetailParams p = StoredAs<SkinDetailParams>(host_.ParamBytes());
    EXPECT_EQ(p.view.previewFloating, 1);
    EXPECT_EQ(p.view.previewRect.left, 100);
    EXPECT_EQ(p.view.previewRect.top, 120);
    EXPECT_EQ(p.view.previewRect.right, 300);
    EXPECT_EQ(p.view.previewRect.bottom, 270);

    // Reopened: floating at once at the stored place; closing the window docks the preview.
    d = Open();
    ASSERT_NE(d, nullptr);
    preview = FindWindowA(nullptr, "TW Skin Detail Preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(ClientOnScreen(preview).right, 300);
    SendMessageA(preview, WM_CLOSE, 0, 0);
    for (int i = 0; i < 200 && IsWindow(preview); ++i)
        Sleep(10);
    EXPECT_FALSE(IsWindow(preview));
    EXPECT_GT(PicturesDrawn(GetDlgItem(d, 3), kWidth, kHeight), 0);
    EXPECT_EQ(Close(d, IDOK), 0);
    p = StoredAs<SkinDetailParams>(host_.ParamBytes());
    EXPECT_EQ(p.view.previewFloating, 0);
}

// Worlds that cannot be made again when the preview floats or docks: a message box for each,
// nothing drawn from them, and the next change of size makes them.
TEST_F(SkinDialog, FailedWorldsOfTheFloatingPreviewAreReportedAndNotDrawnFrom)
{
    SkinDetailParams r;
    std::memset(&r, 0, sizeof r);
    skindetail::InitParams(r);
    r.view.previewRect = Rect32{100, 120, 400, 345};
    ASSERT_TRUE(host_.SetParamBytes(Bytes(r, sizeof r)));
    HWND d = Open();
    ASSERT_NE(d, nullptr);

    // The message boxes come from the dialog's thread (the floating window is no dialog).
    const auto answerBoxes = [&](int count) {
        std::vector<std::string> texts;
        for (int i = 0; i < count; ++i) {
            HWND box = WaitForNested(Thread(), d);
            ASSERT_NE(box, nullptr);
            char text[128] = {};
            GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
            texts.push_back(text);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            WaitGone(box);
        }
        std::vector<std::string> expected;
        for (int i = 0; i < count; i += 2) {
            expected.push_back("NewPWorld failed for pwSrc realloc");
            expected.push_back("NewPWorld failed for pwDst realloc");
        }
        EXPECT_EQ(texts, expected);
    };
    // Floating tries twice: at the window's first size, inside its creation, and after it.
    StandinHeapInstance()->FailNext(StandinFailure::kNewPWorld, 4);
    SendDlgItemMessageA(d, 200, TB_CHECKBUTTON, 6, MAKELPARAM(1, 0));
    PostMessageA(d, WM_COMMAND, 6, 0);
    answerBoxes(4);
    HWND preview = nullptr;
    for (int i = 0; i < 200 && preview == nullptr; ++i, Sleep(10))
        preview = FindWindowA(nullptr, "TW Skin Detail Preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(PicturesDrawn(preview, 300, 225), 0);

    // A resize makes both worlds at the new size, and the frame shows again.
    RECT w;
    GetWindowRect(preview, &w);
    SetWindowPos(preview, nullptr, 0, 0, (w.right - w.left) - 100, (w.bottom - w.top) - 75,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_GT(PicturesDrawn(preview, 200, 150), 0);

    StandinHeapInstance()->FailNext(StandinFailure::kNewPWorld, 2);
    SendDlgItemMessageA(d, 200, TB_CHECKBUTTON, 6, MAKELPARAM(0, 0));
    PostMessageA(d, WM_COMMAND, 6, 0);
    answerBoxes(2);
    EXPECT_EQ(PicturesDrawn(GetDlgItem(d, 3), kWidth, kHeight), 0);
    EXPECT_EQ(Close(d, IDCANCEL), 1);
}

// The dialog without masks where the host fails it: the picture worlds cannot be made (a message
// box for each, then a dialog that draws nothing from the missing worlds), the record cannot be
// stored at OK (reported as Cancel, nothing kept), and the monitor class after the dialog is gone.
TEST_F(SkinDialog, FailedWorldsAndAFailedStoreAreNeitherUsedNorReportedAsDone)
{
    StandinHeapInstance()->FailNext(StandinFailure::kNewPWorld, 2);
    thread_.reset(new DialogThread([this] {
        HostMainWindow main("Stand-in host - dialog test");
        outcome_ = RunSettings(host_, main.Handle(), SettingsOptions());
    }));
    std::vector<std::string> messages;
    for (int i = 0; i < 2; ++i) {
        HWND box = WaitForNested(Thread(), nullptr);
        ASSERT_NE(box, nullptr);
        char text[128] = {};
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        messages.push_back(text);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        WaitGone(box);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"NewPWorld failed for pwSrc", "NewPWorld failed for pwDst"}));
    HWND d = thread_->WaitForDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(MonitorPicture(d).empty()) << "no picture drawn from a world that was never made";
    Slide(d, IDC_SKIN_DETAIL, 20);
    RedrawWindow(GetDlgItem(d, 3), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    StandinHeapInstance()->FailNext(StandinFailure::kNewMemHandle);
    EXPECT_EQ(Close(d, IDOK), 1) << "OK without a stored record is reported as Cancel";
    EXPECT_EQ(host_.Params(), nullptr);

    // After the dialog's end the monitor class finds no dialog: it only paints its background.
    HWND monitor = CreateWindowExA(0, "SampleMonitor", "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(monitor, nullptr);
    SendMessageA(monitor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(monitor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(9, 9));
    SendMessageA(monitor, WM_LBUTTONUP, 0, MAKELPARAM(9, 9));
    RedrawWindow(monitor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    DestroyWindow(monitor);
}

}  // namespace
