// The settings dialog's cost of one stale repaint of the docked monitor in Fl-TWAdjust under the
// stand-in host (the preview render with statistics and masks, the drawn picture, the overlays
// and the scopes that follow a render; the source frame is already fetched), beside the engine's
// own preview render of the same frame in this process. Prints
// "WIDTH HEIGHT repaint-ms preview-ms ratio host-ms" with medians over the repeats; the repaint
// is the dialog's own time, less the host's pixel world services and DrawPixMap (host-ms), which
// the stand-in's strict heap makes far dearer than a host would (it moves every world's pixels
// at each NewPWorld and records every drawn pixel).
// With "analysis" and a BMP frame it times the engine alone in this (i686) process instead, the
// preview form against the plain one with the speed table's busy settings, and prints
// "preview-ms plain-ms ratio".
//
//   adjust_dialog_bench.exe WIDTH HEIGHT REPEAT
//   adjust_dialog_bench.exe analysis FRAME.bmp REPEAT
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "filters/adjust/AdjustDialogIds.h"
#include "filters/adjust/AdjustEngine.h"
#include "filters/adjust/AdjustParams.h"
#include "filters/adjust/CurveTables.h"
#include "standin/core/Frame.h"
#include "standin/host/SettingsSession.h"
#include "standin/preminfo/StandinControl.h"
#include "ui/Preferences.h"
#include "tests/wine/PluginPath.h"
#include "tests/wine/adjustdialog/DialogSession.h"

namespace {

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

adjust::AdjustParams BusyRecord()
{
    adjust::AdjustParams p;
    std::memset(&p, 0, sizeof p);
    adjust::InitParams(p);
    p.rgb.gamma = 130, p.rgb.kneeLevel = 90, p.red.gain = 110, p.luma.blackStretch = 140;
    p.saturation = 140, p.hue = 150;
    p.zebraEnable = 1, p.gamutWarnEnable = 1;
    return p;
}

void* Allocate(int32_t bytes) { return std::calloc(size_t(bytes), 1); }

// The engine's preview form on the frame: statistics, zebra and out-of-gamut masks of both frames.
double PreviewRenderMs(const Frame& source, adjust::AdjustParams p, int repeat, bool plain = false)
{
    adjust::BuildCurveTables(p, p.view.levelsWhite, p.view.levelsBlack, p.view.levelsBlackIre);
    Frame out(source.Width(), source.Height());
    const Rect32 r = {0, 0, source.Width(), source.Height()};
    BitmapBuffer* masks[4] = {};
    for (BitmapBuffer*& m : masks)
        NewBitmapBuffer(&m, 1, r, Allocate);
    const int32_t bytes = int32_t(sizeof(BitmapBuffer)) + BitmapRowBytes(1, r.right) * r.bottom;
    uint8_t zebraFound = 0, gamutFound = 0;
    adjust::AdjustAnalysis a;
    a.zebraEnable = a.gamutEnable = true;
    a.zebraDst = {masks[0], bytes}, a.zebraSrc = {masks[1], bytes};
    a.gamutDst = {masks[2], bytes}, a.gamutSrc = {masks[3], bytes};
    a.zebraFound = &zebraFound, a.gamutFound = &gamutFound;
    a.stats = &p.stats;
    std::vector<double> ms;
    for (int i = 0; i <= repeat; ++i) {
        LARGE_INTEGER start;
        QueryPerformanceCounter(&start);
        adjust::AdjustFrame(source.View(), out.View(), p, plain ? nullptr : &a, p.view.levelsWhite,
                            p.view.levelsBlack, p.view.levelsBlackIre);
        if (i > 0)
            ms.push_back(SecondsSince(start) * 1000);
    }
    for (BitmapBuffer* m : masks)
        std::free(m);
    return Median(ms);
}

}  // namespace

// The speed table's busy settings (every pixel step) at the default levels.
adjust::AdjustParams TableBusyRecord()
{
    adjust::AdjustParams p;
    std::memset(&p, 0, sizeof p);
    adjust::InitParams(p);
    p.rgb.gamma = 130, p.rgb.kneeLevel = 90, p.rgb.kneeSlope = 50, p.red.gain = 110, p.blue.pedestal = -4;
    p.luma.blackStretch = 140, p.chroma.gain = 125, p.saturation = 140, p.hue = 150;
    p.view.levelsWhite = 255, p.view.levelsBlack = 0, p.view.levelsBlackIre = 0;
    return p;
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "analysis") == 0) {
        Frame frame;
        std::string error;
        if (!ReadBmp(argv[2], frame, error)) {
            std::fprintf(stderr, "adjust_dialog_bench: %s\n", error.c_str());
            return 1;
        }
        const int repeat = std::max(1, std::atoi(argv[3]));
        // Interleaved runs, the best median of three of each, so that both see the same machine.
        double preview = 1e30, plain = 1e30;
        for (int k = 0; k < 3; ++k) {
            preview = std::min(preview, PreviewRenderMs(frame, TableBusyRecord(), repeat));
            plain = std::min(plain, PreviewRenderMs(frame, TableBusyRecord(), repeat, true));
        }
        std::printf("%.3f %.3f %.2f\n", preview, plain, plain > 0 ? preview / plain : 0.0);
        return 0;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: adjust_dialog_bench WIDTH HEIGHT REPEAT\n");
        return 2;
    }
    const int w = std::atoi(argv[1]), h = std::atoi(argv[2]), repeat = std::max(1, std::atoi(argv[3]));
    ClipHost host;
    std::string error;
    if (!host.Load(PluginFilePath("Fl-TWAdjust"), error)) {
        std::fprintf(stderr, "adjust_dialog_bench: %s\n", error.c_str());
        return 1;
    }
    const Frame frame = MakeTestFrame(w, h, 1);
    host.SetProjectSize(w, h);
    host.SetFrames({frame});
    const adjust::AdjustParams record = BusyRecord();
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    host.SetParamBytes(bytes);
    const HostMainWindow mainWindow("Stand-in host - dialog repaint bench");

    std::vector<double> repaints, hostTimes;
    RunAdjustDialog(host, mainWindow.Handle(), [&](DialogSession& s) {
        s.Do([&] {
            HWND monitor = s.Item(IDC_ADJ_MONITOR);
            HWND gain = s.Item(IDC_ADJ_GAIN);
            for (int i = 0; i <= repeat; ++i) {
                // The change (and the curve graph it redraws) is not timed: only the repaint it asks for.
                const int position = 120 + (i & 1) * 10;
                SendMessageA(gain, TBM_SETPOS, TRUE, position);
                SendMessageA(s.dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position), LPARAM(gain));
                TakeDraws();
                StandinTakeWorldSeconds();
                LARGE_INTEGER start;
                QueryPerformanceCounter(&start);
                RedrawWindow(monitor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                const double ms = SecondsSince(start) * 1000;
                const double hostMs = StandinTakeWorldSeconds() * 1000;
                if (i > 0) {
                    repaints.push_back(ms - hostMs);
                    hostTimes.push_back(hostMs);
                }
            }
            TakeDraws();
        });
        s.Cancel();
    });
    adjust::AdjustParams levels = record;
    Preferences prefs;
    LoadPreferences(&prefs);
    levels.view.levelsWhite = prefs.levelsWhite, levels.view.levelsBlack = prefs.levelsBlack;
    levels.view.levelsBlackIre = prefs.levelsBlackIre;
    const double repaint = Median(repaints);
    const double preview = PreviewRenderMs(frame, levels, repeat);
    std::printf("%d %d %.3f %.3f %.2f %.3f\n", w, h, repaint, preview, preview > 0 ? repaint / preview : 0.0,
                Median(hostTimes));
    return repaints.empty() ? 3 : 0;
}
