// Fl-TWAdjust's settings dialog in a real window under Wine, opened through the stand-in host's
// clip and driven by messages: what it stores at OK and Cancel, what the picture monitor draws
// (the stand-in heap's recorded DrawPixMap calls), the render count of a change, the typed entry,
// the host's failures, messages after the dialog's end, GDI objects over many repaints, the
// window classes and one labelled screenshot region.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "filters/adjust/AdjustDialogIds.h"
#include "filters/adjust/AdjustEngine.h"
#include "filters/adjust/AdjustParams.h"
#include "filters/adjust/CurveTables.h"
#include "standin/host/SettingsSession.h"
#include "standin/preminfo/StandinControl.h"
#include "tests/wine/HostChecks.h"
#include "tests/wine/PluginPath.h"
#include "tests/wine/adjustdialog/DialogSession.h"
#include "tests/wine/controls/GdiCounter.h"
#include "ui/Preferences.h"

namespace {

using adjust::AdjustParams;

constexpr int32_t kW = 720, kH = 486;
constexpr int32_t kStatsAt = int32_t(offsetof(AdjustParams, stats));
constexpr int32_t kStatsEnd = kStatsAt + int32_t(sizeof(SampleStatistics));

// Eight vertical bars over the top half, their halves in the bottom half: blocks wide enough that
// every monitor pixel inside a bar shows that bar's colour, whatever the stretch picks.
uint32_t BarColour(int32_t x, int32_t y)
{
    static const uint32_t kBars[8] = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                      0xFFC000C0, 0xFFC00000, 0xFF0000C0, 0xFF101010};
    const uint32_t c = kBars[x / 90];
    return y < kH / 2 ? c : 0xFF000000u | ((c >> 1) & 0x7F7F7F);
}

Frame BarFrame()
{
    Frame f(kW, kH);
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x)
            f.At(x, y) = BarColour(x, y);
    return f;
}

Preferences TestPreferences()
{
    Preferences p;
    LoadPreferences(&p);
    p.levelsWhite = 235;
    p.levelsBlack = 16;
    p.levelsBlackIre = 200;
    p.zebraLevel = 50;  // the bars' brighter half shows zebra stripes
    p.previewRect = {100, 110, 420, 350};
    p.wfmRect = {500, 110, 820, 350};
    p.vsRect = {500, 400, 820, 640};
    return p;
}

AdjustParams NewRecord()
{
    AdjustParams p;
    std::memset(&p, 0, sizeof p);
    adjust::InitParams(p);
    return p;
}

std::vector<uint8_t> Bytes(const AdjustParams& p, size_t size = sizeof(AdjustParams))
{
    std::vector<uint8_t> b(size, 0);
    std::memcpy(b.data(), &p, size < sizeof p ? size : sizeof p);
    return b;
}

AdjustParams RecordOf(const std::vector<uint8_t>& bytes)
{
    AdjustParams p;
    std::memset(&p, 0, sizeof p);
    std::memcpy(&p, bytes.data(), bytes.size() < sizeof p ? bytes.size() : sizeof p);
    return p;
}

// The record as the dialog stores it after an OK that changed nothing: the levels and the
// default rectangles of the preferences, and the statistics of the preview render left out.
std::vector<uint8_t> WithoutStats(std::vector<uint8_t> b)
{
    if (b.size() >= size_t(kStatsEnd))
        std::fill(b.begin() + kStatsAt, b.begin() + kStatsEnd, 0);
    return b;
}

bool AtMonitor(const StandinDrawCall& c)
{
    return c.destination.left >= 1 && c.destination.top >= 1 && c.destination.right <= 161 &&
           c.destination.bottom <= 121;
}
// A docked scope world drawn into its static: the scopes follow every render of the monitor.
bool IsScope(const StandinDrawCall& c)
{
    return !AtMonitor(c) && c.width == 160 && c.height == 120;
}
bool IsCurve(const StandinDrawCall& c) { return !AtMonitor(c) && c.width == 160 && c.height == 136; }

std::vector<StandinDrawCall> MonitorDraws(const std::vector<StandinDrawCall>& all)
{
    std::vector<StandinDrawCall> out;
    for (const StandinDrawCall& c : all)
        if (AtMonitor(c))
            out.push_back(c);
    return out;
}

int Count(const std::vector<StandinDrawCall>& all, bool (*kind)(const StandinDrawCall&))
{
    int n = 0;
    for (const StandinDrawCall& c : all)
        n += kind(c);
    return n;
}

std::string RectText(const Rect32& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::string Text(HWND dialog, int id)
{
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Repaints the monitor alone, now, and returns what that paint drew.
std::vector<StandinDrawCall> RepaintMonitor(const DialogSession& s)
{
    std::vector<StandinDrawCall> draws;
    s.Do([&] {
        TakeDraws();
        RedrawWindow(s.Item(IDC_ADJ_MONITOR), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        draws = TakeDraws();
    });
    return draws;
}

// A press (and with `to` a drag and release) of the left button on the monitor, then its repaint.
std::vector<StandinDrawCall> Press(const DialogSession& s, int x, int y, WPARAM keys = 0)
{
    s.Do([&] {
        HWND m = s.Item(IDC_ADJ_MONITOR);
        SendMessageA(m, WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(m, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    });
    return RepaintMonitor(s);
}

void MoveTrackbar(const DialogSession& s, int id, int position)
{
    s.Do([&] {
        HWND bar = s.Item(id);
        SendMessageA(bar, TBM_SETPOS, TRUE, position);
        SendMessageA(s.dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(bar));
    });
}

void Command(const DialogSession& s, int id, int code = 0)
{
    s.Do([&] { SendMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(s.Item(id))); });
}

class AdjustDialog : public testing::Test {
protected:
    void SetUp() override
    {
        LoadPreferences(&saved_);
        prefs_ = TestPreferences();
        SavePreferences(&prefs_);
        std::string error;
        ASSERT_TRUE(host_.Load(PluginFilePath("Fl-TWAdjust"), error)) << error;
        host_.SetProjectSize(kW, kH);
        host_.SetFrames({BarFrame()});
        TakeMessageBoxes();
        StandinHeapInstance()->ClearDraws();
    }
    void TearDown() override
    {
        EXPECT_TRUE(CallsLeftNothing(host_));
        StandinHeapInstance()->ClearDraws();
        SavePreferences(&saved_);
    }

    int16_t Open(const std::function<void(DialogSession&)>& drive, bool* shown = nullptr)
    {
        return RunAdjustDialog(host_, main_.Handle(), drive, shown);
    }

    // The new record the dialog starts from on a clip without one, as OK stores it unchanged.
    std::vector<uint8_t> DefaultsAsStored() const
    {
        AdjustParams p = NewRecord();
        p.view.levelsWhite = prefs_.levelsWhite;
        p.view.levelsBlack = prefs_.levelsBlack;
        p.view.levelsBlackIre = prefs_.levelsBlackIre;
        p.view.previewRect = prefs_.previewRect;
        p.view.wfmRect = prefs_.wfmRect;
        p.view.vsRect = prefs_.vsRect;
        adjust::BuildCurveTables(p, p.view.levelsWhite, p.view.levelsBlack, p.view.levelsBlackIre);
        adjust::SnapshotAdjustParams(p);
        return WithoutStats(Bytes(p));
    }

    Preferences saved_;  // the user's, put back after the test
    Preferences prefs_;
    HostMainWindow main_{"Stand-in host - adjustment dialog test"};
    ClipHost host_;
};

TEST_F(AdjustDialog, NoRecordOpensWithTheDefaultsAndOkStoresANewRecord)
{
    std::string levels;
    EXPECT_EQ(Open([&](DialogSession& s) {
                  levels = Text(s.dialog, IDC_ADJ_GAMMA_TEXT) + " " + Text(s.dialog, IDC_ADJ_SATURATION_TEXT) +
                           " " + Text(s.dialog, IDC_ADJ_PEDESTAL_LABEL);
                  s.Ok();
              }),
              0);
    EXPECT_EQ(levels, "1.00 1.00 Black Pedestal");
    ASSERT_NE(host_.Params(), nullptr);
    const std::vector<uint8_t> stored = host_.ParamBytes();
    EXPECT_EQ(stored.size(), 4622u);
    EXPECT_EQ(WithoutStats(stored), DefaultsAsStored());
    // The preview render filled the statistics: the bars' brightest channel is 0xC0.
    EXPECT_EQ(RecordOf(stored).stats.maxColor[1], 0xC0);
}

TEST_F(AdjustDialog, StoredRecordsAtOpeningCancelAndOk)
{
    // A current record with levels that the preferences replace and rectangles that are unset
    // (left -1) or empty, which take the preferences' defaults; a valid one is kept.
    AdjustParams p = NewRecord();
    p.rgb.gain = 120;
    p.view.levelsWhite = 255, p.view.levelsBlack = 0, p.view.levelsBlackIre = 0;
    p.view.previewRect = {10, 20, 330, 260};
    p.view.wfmRect = {-1, 0, 0, 0};
    p.view.vsRect = {30, 40, 30, 200};
    adjust::BuildCurveTables(p, 255, 0, 0);
    adjust::SnapshotAdjustParams(p);
    ASSERT_TRUE(host_.SetParamBytes(Bytes(p)));
    EXPECT_EQ(Open([](DialogSession& s) { s.Cancel(); }), 1);
    EXPECT_EQ(host_.ParamBytes(), Bytes(p)) << "Cancel leaves the handle as it was";

    EXPECT_EQ(Open([](DialogSession& s) { s.Ok(); }), 0);
    AdjustParams expected = p;
    expected.view.levelsWhite = 235, expected.view.levelsBlack = 16, expected.view.levelsBlackIre = 200;
    expected.view.wfmRect = prefs_.wfmRect;
    expected.view.vsRect = prefs_.vsRect;
    adjust::BuildCurveTables(expected, 235, 16, 200);
    adjust::SnapshotAdjustParams(expected);
    EXPECT_EQ(WithoutStats(host_.ParamBytes()), WithoutStats(Bytes(expected)));

    // A record of version 261 (4568 bytes) is upgraded and stamped in the handle at opening, and
    // Cancel leaves the upgraded record there.
    AdjustParams old = p;
    old.version = 261;
    ASSERT_TRUE(host_.SetParamBytes(Bytes(old, 4568)));
    std::vector<uint8_t> atOpening;
    EXPECT_EQ(Open([&](DialogSession& s) {
                  s.Do([&] { atOpening = host_.ParamBytes(); });
                  s.Cancel();
              }),
              1);
    std::vector<uint8_t> upgraded(sizeof(AdjustParams));
    ReadUpgraded(adjust::kAdjustLayout, Bytes(old, 4568).data(), 4568, upgraded.data());
    const int32_t stamp = 262;
    std::memcpy(upgraded.data(), &stamp, 4);
    EXPECT_EQ(atOpening, upgraded);
    EXPECT_EQ(host_.ParamBytes(), upgraded);

    // A stored block larger than the record is read as the record's size and trimmed to it at OK.
    std::vector<uint8_t> large = Bytes(p);
    large.resize(5000, 0xAB);
    ASSERT_TRUE(host_.SetParamBytes(large));
    EXPECT_EQ(Open([](DialogSession& s) { s.Ok(); }), 0);
    EXPECT_EQ(WithoutStats(host_.ParamBytes()), WithoutStats(Bytes(expected)));
}

TEST_F(AdjustDialog, ARenderAfterOkUsesExactlyWhatWasSet)
{
    EXPECT_EQ(Open([](DialogSession& s) {
                  MoveTrackbar(s, IDC_ADJ_GAIN, 150);
                  MoveTrackbar(s, IDC_ADJ_SATURATION, 140);
                  // The knob reports its position in lParam while it is turned.
                  s.Do([&] { SendMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(IDC_ADJ_HUE, 0), 300); });
                  s.Do([&] {
                      SendMessageA(s.Item(IDC_ADJ_TABS), TCM_SETCURSEL, 1, 0);
                      NMHDR n = {s.Item(IDC_ADJ_TABS), IDC_ADJ_TABS, UINT(TCN_SELCHANGE)};
                      SendMessageA(s.dialog, WM_NOTIFY, IDC_ADJ_TABS, reinterpret_cast<LPARAM>(&n));
                  });
                  MoveTrackbar(s, IDC_ADJ_PEDESTAL, 10);
                  s.Ok();
              }),
              0);
    const AdjustParams stored = RecordOf(host_.ParamBytes());
    EXPECT_EQ(stored.rgb.gain, 150);
    EXPECT_EQ(stored.saturation, 140);
    EXPECT_EQ(stored.hue, 300);
    EXPECT_EQ(stored.red.pedestal, 10);
    EXPECT_EQ(stored.rgb.pedestal, 0);
    EXPECT_FALSE(adjust::CurveValuesChanged(stored)) << "the stored tables are those of the stored values";

    Frame out;
    ASSERT_EQ(host_.Render(0, out), 0);
    AdjustParams built = stored;
    adjust::BuildCurveTables(built, built.view.levelsWhite, built.view.levelsBlack, built.view.levelsBlackIre);
    Frame native(kW, kH, 0);
    adjust::AdjustFrame(BarFrame().View(), native.View(), built, nullptr, built.view.levelsWhite,
                        built.view.levelsBlack, built.view.levelsBlackIre);
    EXPECT_TRUE(out == native);
    EXPECT_FALSE(out == BarFrame());
}

TEST_F(AdjustDialog, ZoomClicksAndTheHandDragMoveTheDrawnFramePart)
{
    Open([](DialogSession& s) {
        std::vector<StandinDrawCall> d = MonitorDraws(RepaintMonitor(s));
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(RectText(d[0].source), "0,0,720,486") << "fitted";
        EXPECT_EQ(RectText(d[0].destination), "1,1,161,121");

        // Zoom out at the fitted index changes nothing.
        d = MonitorDraws(Press(s, 81, 61, MK_CONTROL));
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(RectText(d[0].source), "0,0,720,486");

        // The first zoom factor is 0.25 (the first that overfills 160 x 120 with 720 x 486). The
        // client point (81, 61) maps to frame point (364, 247) (x 4.5 and x 4.05, rounded with
        // 0x7FFF); its pan 0.25 x 364 - 80 = 11 and 0.25 x 247 - 60 = 1 (held to the limit 1)
        // shows the 640 x 480 part from (44, 4).
        d = MonitorDraws(Press(s, 81, 61));
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(RectText(d[0].source), "44,4,684,484");
        EXPECT_EQ(RectText(d[0].destination), "1,1,161,121");

        // A Ctrl-click zooms back out to the fitted frame.
        d = MonitorDraws(Press(s, 81, 61, MK_CONTROL));
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(RectText(d[0].source), "0,0,720,486");

        // Six clicks on the centre reach factor 1.0: 160 x 120 frame pixels inside the frame.
        for (int i = 0; i < 6; ++i)
            d = MonitorDraws(Press(s, 81, 61));
        ASSERT_EQ(d.size(), 1u);
        const Rect32 at100 = d[0].source;
        EXPECT_EQ(at100.right - at100.left, 160);
        EXPECT_EQ(at100.bottom - at100.top, 120);
        EXPECT_GT(at100.left, 100);
        EXPECT_LE(at100.right, kW);
        EXPECT_LE(at100.bottom, kH);

        // The hand: a drag right past the left edge stops the picture at it; dragging back
        // moves nothing until the mouse is back where the edge was reached.
        Command(s, 8);
        const int x0 = 20, edge = x0 + at100.left;
        std::vector<Rect32> seen;
        s.Do([&] {
            HWND m = s.Item(IDC_ADJ_MONITOR);
            auto drag = [&](int x) {
                SendMessageA(m, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 60));
                TakeDraws();
                RedrawWindow(m, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                const std::vector<StandinDrawCall> drawn = MonitorDraws(TakeDraws());
                seen.push_back(drawn.empty() ? Rect32{-1, -1, -1, -1} : drawn[0].source);
            };
            SendMessageA(m, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x0, 60));
            drag(x0 + 10);       // 10 to the right: the picture follows
            drag(edge + 50);     // 50 past the edge
            drag(edge + 20);     // back, still past it
            drag(edge - 30);     // 30 short of it: the picture follows again
            SendMessageA(m, WM_LBUTTONUP, 0, MAKELPARAM(edge - 30, 60));
        });
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_EQ(seen[0].left, at100.left - 10);
        EXPECT_EQ(seen[1].left, 0);
        EXPECT_EQ(seen[2].left, 0);
        EXPECT_EQ(seen[3].left, 30);
        EXPECT_EQ(seen[3].top, at100.top) << "no vertical move";
        s.Cancel();
    });
}

TEST_F(AdjustDialog, SplitClicksDrawTwoPartsAndTheSampleToolReadsTheSourcePixel)
{
    std::string readout;
    EXPECT_EQ(Open([&](DialogSession& s) {
                  Command(s, 72);
                  std::vector<StandinDrawCall> d = MonitorDraws(Press(s, 81, 60));
                  ASSERT_EQ(d.size(), 2u);
                  EXPECT_EQ(RectText(d[0].source), "0,0,360,486") << "the source frame on the left";
                  EXPECT_EQ(RectText(d[0].destination), "1,1,81,121");
                  EXPECT_EQ(d[0].pixels[0], BarColour(0, 0));
                  EXPECT_EQ(RectText(d[1].source), "360,0,720,486");
                  EXPECT_EQ(RectText(d[1].destination), "81,1,161,121");

                  // With Ctrl held the line runs across: a quarter of the height.
                  s.Do([] {
                      BYTE keys[256];
                      GetKeyboardState(keys);
                      keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
                      SetKeyboardState(keys);
                  });
                  d = MonitorDraws(Press(s, 81, 31, MK_CONTROL));
                  s.Do([] {
                      BYTE keys[256];
                      GetKeyboardState(keys);
                      keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
                      SetKeyboardState(keys);
                  });
                  ASSERT_EQ(d.size(), 2u);
                  EXPECT_EQ(RectText(d[0].destination), "1,1,161,31");
                  EXPECT_EQ(d[0].source.top, 0);
                  EXPECT_NEAR(d[0].source.bottom, 121, 1);
                  EXPECT_EQ(d[1].source.top, d[0].source.bottom);
                  EXPECT_EQ(RectText(d[1].destination), "1,31,161,121");

                  // At the left edge the split goes; then the middle again for OK.
                  EXPECT_EQ(MonitorDraws(Press(s, 1, 60)).size(), 1u);
                  EXPECT_EQ(MonitorDraws(Press(s, 81, 60)).size(), 2u);

                  // The sample tool: client point (41, 31) is frame pixel (184, 126) (x 4.5 and
                  // x 4.05, rounded with 0x7FFF).
                  Command(s, 61);
                  Press(s, 41, 31);
                  for (int id = 57; id <= 59; ++id)
                      readout += Text(s.dialog, id) + " ";
                  s.Ok();
              }),
              0);
    const AdjustParams stored = RecordOf(host_.ParamBytes());
    EXPECT_EQ(stored.view.splitPos, 32768);
    EXPECT_EQ(stored.view.splitHorizontal, 0);
    EXPECT_EQ(stored.stats.sampleX, 184);
    EXPECT_EQ(stored.stats.sampleY, 126);
    const uint32_t c = BarColour(184, 126);
    EXPECT_EQ(stored.stats.sampleColor[1], (c >> 16) & 0xFF);
    EXPECT_EQ(stored.stats.sampleColor[2], (c >> 8) & 0xFF);
    EXPECT_EQ(stored.stats.sampleColor[3], c & 0xFF);
    EXPECT_EQ(readout, std::to_string(stored.stats.sampleResult[1]) + " " +
                           std::to_string(stored.stats.sampleResult[2]) + " " +
                           std::to_string(stored.stats.sampleResult[3]) + " ");
}

TEST_F(AdjustDialog, AChangeRendersOnceAtTheNextPaintAndTabsAndTheCurveSwitchDoNot)
{
    AdjustParams p = NewRecord();
    p.green.gain = 150;
    ASSERT_TRUE(host_.SetParamBytes(Bytes(p)));
    Open([](DialogSession& s) {
        // Two moves, one render at the next paint (the scopes follow every render), none after. The
        // moves and the paint run in one step on the dialog's thread, so that its own loop does not
        // paint in between.
        std::vector<StandinDrawCall> d;
        s.Do([&] {
            TakeDraws();
            for (int position : {120, 130}) {
                HWND bar = s.Item(IDC_ADJ_GAIN);
                SendMessageA(bar, TBM_SETPOS, TRUE, position);
                SendMessageA(s.dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(bar));
            }
            RedrawWindow(s.Item(IDC_ADJ_MONITOR), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            d = TakeDraws();
        });
        EXPECT_EQ(Count(d, AtMonitor), 1);
        EXPECT_EQ(Count(d, IsScope), 2) << "one render";
        d = RepaintMonitor(s);
        EXPECT_EQ(Count(d, AtMonitor), 1);
        EXPECT_EQ(Count(d, IsScope), 0) << "a plain repaint renders nothing";

        // The Green tab: its labels and values, no render.
        s.Do([&] {
            SendMessageA(s.Item(IDC_ADJ_TABS), TCM_SETCURSEL, 2, 0);
            NMHDR n = {s.Item(IDC_ADJ_TABS), IDC_ADJ_TABS, UINT(TCN_SELCHANGE)};
            SendMessageA(s.dialog, WM_NOTIFY, IDC_ADJ_TABS, reinterpret_cast<LPARAM>(&n));
        });
        EXPECT_EQ(Text(s.dialog, IDC_ADJ_PEDESTAL_LABEL), "Green Pedestal");
        EXPECT_EQ(Text(s.dialog, IDC_ADJ_KNEE_SLOPE_LABEL), "Green Knee Slope");
        EXPECT_EQ(Text(s.dialog, IDC_ADJ_GAIN_TEXT), "1.50");
        EXPECT_EQ(SendMessageA(s.Item(IDC_ADJ_GAIN), TBM_GETPOS, 0, 0), 150);
        d = RepaintMonitor(s);
        EXPECT_EQ(Count(d, IsScope), 0) << "a tab switch does not re-render";

        // The curve switch redraws the graph only.
        s.Do([&] {
            TakeDraws();
            SendMessageA(s.Item(IDC_ADJ_CURVE_ENABLE), BM_SETCHECK, BST_CHECKED, 0);
            SendMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(IDC_ADJ_CURVE_ENABLE, BN_CLICKED),
                         reinterpret_cast<LPARAM>(s.Item(IDC_ADJ_CURVE_ENABLE)));
            d = TakeDraws();
        });
        EXPECT_GE(Count(d, IsCurve), 1);
        EXPECT_EQ(Count(d, AtMonitor), 0);
        d = RepaintMonitor(s);
        EXPECT_EQ(Count(d, IsScope), 0);
        s.Cancel();
    });
}

TEST_F(AdjustDialog, TypedValuesAndNotificationsThatAreNotClicks)
{
    EXPECT_EQ(Open([](DialogSession& s) {
                  PostMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(IDC_ADJ_PEDESTAL_TEXT, STN_CLICKED),
                               reinterpret_cast<LPARAM>(s.Item(IDC_ADJ_PEDESTAL_TEXT)));
                  HWND entry = s.WaitForNested();
                  ASSERT_NE(entry, nullptr);
                  HWND edit = GetDlgItem(entry, 7);
                  auto type = [&](const char* text) {
                      SendMessageA(edit, EM_SETSEL, 0, -1);
                      for (const char* c = text; *c; ++c)
                          SendMessageA(edit, WM_CHAR, WPARAM(*c), 1);
                  };
                  type("150");  // outside -100 ... 100
                  SendMessageA(entry, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                  EXPECT_TRUE(IsWindowVisible(entry)) << "refused: the entry stays open";
                  GUITHREADINFO info = {sizeof info};
                  GetGUIThreadInfo(s.thread, &info);
                  EXPECT_EQ(info.hwndFocus, edit) << "on the bad field";
                  type("80");  // outside the slider's -50 ... 50, inside the typed range
                  SendMessageA(entry, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                  for (int i = 0; i < 100 && IsWindow(entry); ++i)
                      Sleep(20);
                  EXPECT_FALSE(IsWindow(entry));
                  s.Do([] {});  // the settings dialog has finished the command
                  EXPECT_EQ(Text(s.dialog, IDC_ADJ_PEDESTAL_TEXT), "80");
                  EXPECT_EQ(SendMessageA(s.Item(IDC_ADJ_PEDESTAL), TBM_GETPOS, 0, 0), 50);

                  // A notification that is not a click opens nothing and changes nothing.
                  PostMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(IDC_ADJ_GAMMA_TEXT, STN_ENABLE),
                               reinterpret_cast<LPARAM>(s.Item(IDC_ADJ_GAMMA_TEXT)));
                  PostMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(IDC_ADJ_HUE_TEXT, STN_DISABLE),
                               reinterpret_cast<LPARAM>(s.Item(IDC_ADJ_HUE_TEXT)));
                  EXPECT_EQ(s.WaitForNested(300), nullptr);
                  s.Do([&] {
                      SendMessageA(s.Item(IDC_ADJ_CURVE_ENABLE), BM_SETCHECK, BST_UNCHECKED, 0);
                      SendMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(IDC_ADJ_CURVE_ENABLE, BN_SETFOCUS),
                                   reinterpret_cast<LPARAM>(s.Item(IDC_ADJ_CURVE_ENABLE)));
                  });
                  s.Ok();
              }),
              0);
    const AdjustParams stored = RecordOf(host_.ParamBytes());
    EXPECT_EQ(stored.rgb.pedestal, 80);
    EXPECT_EQ(stored.rgb.gamma, 100);
    ASSERT_EQ(NewRecord().curveEnable, 1);
    EXPECT_EQ(stored.curveEnable, 1) << "BN_SETFOCUS is not a click";
}

TEST_F(AdjustDialog, HostFailures)
{
    StandinHeap& heap = *StandinHeapInstance();
    // The dialog's block cannot be had: the dialog ends as Cancel before it shows.
    heap.FailNext(StandinFailure::kNewMemHandle);
    bool shown = true;
    EXPECT_EQ(Open([](DialogSession& s) { s.Ok(); }, &shown), 1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(host_.Params(), nullptr);
    EXPECT_TRUE(CallsLeftNothing(host_));

    // pwSrc cannot be made: reported, a black picture, no fetch, no render, no sample.
    heap.FailNext(StandinFailure::kNewPWorld);
    uint32_t centre = 1;
    EXPECT_EQ(Open([&](DialogSession& s) {
                  std::vector<StandinDrawCall> d = RepaintMonitor(s);
                  EXPECT_EQ(Count(d, AtMonitor), 0);
                  EXPECT_EQ(Count(d, IsScope), 0);
                  Command(s, 61);
                  Press(s, 41, 31);
                  s.Do([&] {
                      HDC dc = GetDC(s.Item(IDC_ADJ_MONITOR));
                      centre = GetPixel(dc, 80, 60);
                      ReleaseDC(s.Item(IDC_ADJ_MONITOR), dc);
                  });
                  s.Ok();
              }),
              0);
    EXPECT_EQ(TakeMessageBoxes(), std::vector<std::string>{"Debug: NewPWorld failed for pwSrc"});
    EXPECT_EQ(centre, 0u) << "black";
    EXPECT_TRUE(host_.FetchedPositions().empty());
    const AdjustParams stored = RecordOf(host_.ParamBytes());
    const AdjustParams fresh = NewRecord();
    EXPECT_EQ(std::memcmp(&stored.stats, &fresh.stats, sizeof fresh.stats), 0) << "no render, no sample";
    EXPECT_TRUE(CallsLeftNothing(host_));

    // OK with no handle to be had ends as Cancel, storing nothing.
    host_.SetParams(nullptr);
    EXPECT_EQ(Open([&](DialogSession& s) {
                  s.Do([&] { heap.FailNext(StandinFailure::kNewMemHandle); });
                  s.Ok();
              }),
              1);
    EXPECT_EQ(host_.Params(), nullptr);
    EXPECT_TRUE(CallsLeftNothing(host_));

    // An old record whose handle cannot be resized (neither by the upgrade nor at OK): Cancel,
    // and the handle keeps what it had.
    AdjustParams old = NewRecord();
    old.version = 261;
    ASSERT_TRUE(host_.SetParamBytes(Bytes(old, 4568)));
    heap.FailNext(StandinFailure::kSetMemHandleSize);
    std::vector<uint8_t> atOpening;
    EXPECT_EQ(Open([&](DialogSession& s) {
                  s.Do([&] {
                      atOpening = host_.ParamBytes();
                      heap.FailNext(StandinFailure::kSetMemHandleSize);
                  });
                  s.Ok();
              }),
              1);
    EXPECT_EQ(atOpening.size(), 4568u);
    EXPECT_EQ(host_.ParamBytes(), atOpening);
}

// Messages that reach the monitor, the dialog and its controls after the dialog's WM_DESTROY has
// released its block.
HWND gClosingDialog = nullptr;
LRESULT CALLBACK AfterDestroyHook(int code, WPARAM wp, LPARAM lp)
{
    const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_DESTROY && m->hwnd == gClosingDialog) {
        HWND monitor = GetDlgItem(m->hwnd, IDC_ADJ_MONITOR);
        RedrawWindow(monitor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        SendMessageA(monitor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(81, 61));
        SendMessageA(monitor, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 70));
        SendMessageA(monitor, WM_LBUTTONUP, 0, MAKELPARAM(90, 70));
        SendMessageA(m->hwnd, WM_TIMER, 1, 0);
        SendMessageA(m->hwnd, WM_PAINT, 0, 0);
        HWND gain = GetDlgItem(m->hwnd, IDC_ADJ_GAIN);
        SendMessageA(m->hwnd, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 10), reinterpret_cast<LPARAM>(gain));
        SendMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(IDC_ADJ_PEDESTAL_TEXT, STN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(m->hwnd, IDC_ADJ_PEDESTAL_TEXT)));
        SendMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(7, 0), 0);
        SendMessageA(m->hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        SendMessageA(GetDlgItem(m->hwnd, IDC_ADJ_HUE), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(GetDlgItem(m->hwnd, IDC_ADJ_HUE), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(AdjustDialog, RepaintsReleaseTheirGdiObjectsAndClosingWithMessagesQueuedIsSafe)
{
    GdiCounter counter(GetModuleHandleA("Fl-TWAdjust.prm"));
    ASSERT_TRUE(counter.Installed());
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterDestroyHook, nullptr, GetCurrentThreadId());
    int before = -1, after = -1;
    EXPECT_EQ(Open([&](DialogSession& s) {
                  gClosingDialog = s.dialog;
                  s.Do([&] {
                      // Zebra and out-of-gamut displays on, a split picture: every overlay path.
                      for (int id : {31, 67}) {
                          SendDlgItemMessageA(s.dialog, 200, TB_CHECKBUTTON, id, TRUE);
                          SendMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(id, 0), 0);
                      }
                      SendMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(72, 0), 0);
                      SendMessageA(s.Item(IDC_ADJ_MONITOR), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 60));
                      RedrawWindow(s.dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                      TakeDraws();
                      before = counter.Live();
                      for (int i = 0; i < 1000; ++i) {
                          RedrawWindow(s.Item(IDC_ADJ_MONITOR), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                          SendMessageA(s.dialog, WM_TIMER, 1, 0);
                          if (i % 100 == 0) {
                              MoveTrackbar(s, IDC_ADJ_GAMMA, 100 + i / 10);
                              RedrawWindow(s.dialog, nullptr, nullptr,
                                           RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                          }
                          if (i % 50 == 0)
                              TakeDraws();
                      }
                      TakeDraws();
                      after = counter.Live();
                      // Messages still queued for the monitor when OK closes the dialog.
                      HWND m = s.Item(IDC_ADJ_MONITOR);
                      InvalidateRect(m, nullptr, FALSE);
                      PostMessageA(m, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(81, 61));
                      PostMessageA(m, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(85, 65));
                      PostMessageA(s.dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                      PostMessageA(m, WM_PAINT, 0, 0);
                      PostMessageA(m, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(95, 75));
                  });
                  s.closed = true;
              }),
              0);
    if (hook != nullptr)
        UnhookWindowsHookEx(hook);
    gClosingDialog = nullptr;
    EXPECT_EQ(after, before) << "a thousand repaints leave the GDI objects where they were";
    EXPECT_EQ(counter.Live(), 0) << "the closed dialog leaves no GDI object";
    EXPECT_TRUE(TakeMessageBoxes().empty());
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

TEST_F(AdjustDialog, LabelledScreenshotOfTheMonitorShowsTheRenderedBars)
{
    Frame shot;
    std::vector<StandinDrawCall> drawn;
    Open([&](DialogSession& s) {
        s.Do([&] {
            HWND m = s.Item(IDC_ADJ_MONITOR);
            TakeDraws();
            RedrawWindow(m, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            drawn = MonitorDraws(TakeDraws());
            HDC dc = GetDC(m);
            Frame f(162, 122);
            for (int y = 0; y < 122; ++y)
                for (int x = 0; x < 162; ++x) {
                    const COLORREF c = GetPixel(dc, x, y);
                    f.At(x, y) = 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
                }
            ReleaseDC(m, dc);
            shot = f;
            Frame whole;
            std::string error;
            if (CaptureProcessWindows(nullptr, whole, error)) {
                const std::string path = PluginFilePath("x");
                WriteBmp(path.substr(0, path.find_last_of("\\/") + 1) + "adjust_dialog_opened.bmp", whole, error);
            }
        });
        s.Cancel();
    });
    ASSERT_EQ(drawn.size(), 1u);
    const StandinDrawCall& d = drawn[0];
    ASSERT_EQ(d.width, kW);
    EXPECT_EQ(shot.At(0, 0), 0xFF000000u) << "the black frame";
    EXPECT_EQ(shot.At(161, 121), 0xFF000000u);
    for (int bar = 0; bar < 8; ++bar) {
        for (int half = 0; half < 2; ++half) {
            const int x = 10 + 20 * bar, y = 30 + 60 * half;  // picture point inside the block
            const int fx = 45 + 90 * bar, fy = half == 0 ? 121 : 364;
            EXPECT_EQ(shot.At(1 + x, 1 + y), d.pixels[size_t(fy) * size_t(d.width) + size_t(fx)] | 0xFF000000u)
                << "bar " << bar << " half " << half;
        }
    }
}

TEST(AdjustPluginClasses, RegisteredAtAttachAndGoneAfterFreeLibrary)
{
    const char* const kAll[] = {"SampleMonitor", "OVPreview", "OVWFM", "OVVS", "RotaryKnob"};
    auto registered = [&](HMODULE module) {
        std::string names;
        for (const char* name : kAll) {
            WNDCLASSEXA wc = {};
            wc.cbSize = sizeof wc;
            if (GetClassInfoExA(module, name, &wc))
                names += std::string(names.empty() ? "" : " ") + name;
        }
        return names;
    };
    const struct {
        const char* plugin;
        const char* loaded;
        const char* freed;
    } cases[] = {
        {"Fl-TWAdjust", "SampleMonitor OVPreview OVWFM OVVS RotaryKnob", "RotaryKnob"},
        {"Fl-TWGaussianBlur", "SampleMonitor OVPreview", ""},
    };
    for (const auto& c : cases) {
        HMODULE module = LoadLibraryA(PluginFilePath(c.plugin).c_str());
        ASSERT_NE(module, nullptr) << c.plugin;
        EXPECT_EQ(registered(module), c.loaded) << c.plugin;
        FreeLibrary(module);
        EXPECT_EQ(registered(module), c.freed) << c.plugin;
    }
}

}  // namespace
